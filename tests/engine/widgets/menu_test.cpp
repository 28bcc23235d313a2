// Menu activation paths, the pressed look, and disabled or hidden menus and items.
#include "engine/widgets/menu.h"

#include <string>
#include <vector>

#include "engine/widgets/menu_item_sprite.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

using Phase = EventTouch::Phase;
constexpr Vec2 kOnA{100.0f, 100.0f};  // item a covers 75..125 on both axes
// The centre of item b, which is 50 wide and so covers 275..325 across; kOff below lies in neither
// item.
constexpr Vec2 kOnB{300.0f, 100.0f};
constexpr Vec2 kOff{500.0f, 500.0f};

// Puts a menu with two items into the running scene and sends it touches through the dispatcher.
// The item callbacks and the listener below the menu append to the same activated vector, so one
// comparison shows both which item fired and whether the menu let the touch through.
class MenuTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        a = makeItem("a", {100.0f, 100.0f});
        b = makeItem("b", {300.0f, 100.0f});
        menu = Menu::create({a, b});
        menu->setPosition(0.0f, 0.0f);
        m_scene->addChild(menu);
        // Below the menu: sees the touches the menu does not claim.
        below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            activated.push_back("below");
            // Returning false leaves the touch unclaimed, so this listener records only the start
            // of a touch and "below" appears once per touch, however many moves follow.
            return false;
        };
        // Priority 1 places the listener after the menu: a touch claimed by an item leaves no
        // "below" entry.
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);
    }
    RefPtr<MenuItemSprite> makeItem(const std::string& name, Vec2 position) {
        // Each state gets its own image node because all three become children of the item. The
        // name is captured by value, since the callback outlives the parameter.
        auto item = MenuItemSprite::create(image(50.0f, 50.0f), image(50.0f, 50.0f), image(50.0f, 50.0f),
                                           [this, name](Ref*) { activated.push_back(name); });
        item->setPosition(position);
        return item;
    }

    RefPtr<MenuItemSprite> a, b;
    RefPtr<Menu> menu;
    RefPtr<EventListenerTouchOneByOne> below;
    std::vector<std::string> activated;
};

struct PathCase {
    const char* name;
    std::vector<Vec2> path;  // began, moves..., ended
    std::vector<std::string> activated;
};

class MenuPathTest : public MenuTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(MenuPathTest, ActivatesOnlyOnReleaseOverTheItemTheTouchBeganOn) {
    const auto& path = GetParam().path;
    touch(Phase::Began, path.front());
    // The first and last points are sent as Began and Ended, so only those between them are moves.
    // A path of two points sends no move; three points send one, at index 1. A path needs at least
    // one point for front() and back().
    for (size_t i = 1; i + 1 < path.size(); ++i) touch(Phase::Moved, path[i]);
    touch(Phase::Ended, path.back());
    EXPECT_EQ(activated, GetParam().activated);
    // Whatever the path, the item must not stay pressed once the touch has ended.
    EXPECT_FALSE(a->isSelected());
}

// The item under the start of the touch is the only candidate: sliding onto b fires neither item,
// while leaving a and returning fires a. A touch that begins off the items is never claimed, so
// moving onto a later has no effect.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuPathTest,
    ::testing::Values(PathCase{"TapOnItem", {kOnA, kOnA}, {"a"}},
                      PathCase{"SlideOffItem", {kOnA, kOff, kOff}, {}},
                      PathCase{"SlideToOtherItem", {kOnA, kOnB, kOnB}, {}},
                      PathCase{"SlideOffAndBack", {kOnA, kOff, kOnA, kOnA}, {"a"}},
                      PathCase{"BeganOffItem", {kOff, kOnA, kOnA}, {"below"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, PressedItemShowsItsSelectedImageWhileTheTouchIsOverIt) {
    touch(Phase::Began, kOnA);
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    touch(Phase::Moved, kOff);
    EXPECT_FALSE(a->getSelectedImage()->isVisible());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    touch(Phase::Cancelled, kOff);
    // The touch began on a and was claimed by the menu, so not even "below" is recorded.
    EXPECT_TRUE(activated.empty());

    // Swapping the normal image keeps one image on show and adopts the new size.
    auto bigger = image(80.0f, 60.0f);
    a->setNormalImage(bigger);
    EXPECT_EQ(a->getNormalImage(), bigger.get());
    EXPECT_EQ(bigger->getParent(), a.get());
    EXPECT_EQ(a->getContentSize(), (Size{80.0f, 60.0f}));
    // Still normal, selected and disabled: the old normal image has been removed, not just hidden
    // behind the new one.
    EXPECT_EQ(a->getChildrenCount(), 3u);
}

struct DisabledCase {
    const char* name;
    bool disableItem;
    bool disableMenu;
    bool hideParent;
};

class MenuDisabledTest : public MenuTest, public ::testing::WithParamInterface<DisabledCase> {};

// Each case switches off one thing and expects the same result: the item stays silent and the menu
// does not claim the touch, so the listener below hears it.
TEST_P(MenuDisabledTest, DoesNothingAndLetsTheTouchThrough) {
    const auto& c = GetParam();
    auto holder = Node::create();
    // The menu already has a parent and must leave it before holder can take it; the fixture's
    // RefPtr keeps it alive in between.
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    m_scene->addChild(holder);
    if (c.disableItem) a->setEnabled(false);
    if (c.disableMenu) menu->setEnabled(false);
    // Only the parent is hidden and the menu's own visible flag is untouched, so the menu has to
    // take its ancestors into account.
    if (c.hideParent) holder->setVisible(false);
    touch(Phase::Began, kOnA);
    touch(Phase::Ended, kOnA);
    EXPECT_EQ(activated, std::vector<std::string>{"below"});
    if (c.disableItem) {
        EXPECT_TRUE(a->getDisabledImage()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuDisabledTest,
                         ::testing::Values(DisabledCase{"Item", true, false, false},
                                           DisabledCase{"Menu", false, true, false},
                                           DisabledCase{"HiddenAncestor", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Being enabled when the touch began is not enough; it counts again on release. The menu had
// already claimed the touch, so "below" is absent too.
TEST_F(MenuTest, ItemDisabledDuringTheTouchIsNotActivated) {
    touch(Phase::Began, kOnA);
    a->setEnabled(false);
    touch(Phase::Ended, kOnA);
    EXPECT_TRUE(activated.empty());
}

}  // namespace
}  // namespace engine
