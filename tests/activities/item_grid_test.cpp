// The item grid over a small set built in code: opening categories, paging (wrapping, the page kept
// across categories), which taps hit what (visible buttons only where the scene asks, nothing of the
// panel while it is hidden), and the shared moment of applying an item.
#include <gtest/gtest.h>

#include "activities/item_grid.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"
#include "test_support/activity_fixture.h"

namespace {

using activities::ItemGrid;
using Kind = ItemGrid::Touch::Kind;
using testing_support::ActivityFixture;
using testing_support::PlaySession;

// Drives an ItemGrid directly through touch() with world points, on a bare host screen whose
// panel, buttons and images are all made in code. SetUp writes the images, builds the nodes and
// attaches the grid before the host starts; the tests then read the returned hit, the visibility
// flags and the sounds. One page is shared by all categories, so a test's expected items follow
// from the taps before them. Each test runs twice, with and without the rule that a category
// button must be visible to answer.
class GridHost : public loadAd {
public:
    static constexpr const char* kScreenName = "GridHost";
    static engine::RefPtr<GridHost> create() { return framework::createScreen<GridHost>(); }
    bool init() override {
        // The base has to be set up first; if that fails, creation is abandoned before the
        // explosion is added to this screen.
        if (!loadAd::init()) return false;
        m_explosion = renderExplosion(this, 13);
        return true;
    }

private:
    // The constructor is private, so the factory needs this access and create() is the way to get
    // a host.
    friend struct framework::ScreenFactory;
    GridHost() = default;
};

// Panel at (700, 100), buttons column at (0, 100): thumbnails 60 × 60, buttons 80 × 80 stacked.
constexpr engine::Vec2 kGridAt{700, 100};
// Relative to the panel, so a tap needs kGridAt added: up is touched at (759, 500).
constexpr engine::Vec2 kUpAt{59, 400}, kDownAt{59, 20};

engine::Vec2 cellPoint(int cell) { return kGridAt + ItemGrid::kCellPositions[cell]; }
// Column offset plus the button's own place in it: button 2 is at y = 100 + 40 + 180 = 320. With
// 80-pixel buttons 90 apart, a tap on one centre cannot touch its neighbour.
engine::Vec2 buttonPoint(int c) { return {60.0f, 100.0f + 40.0f + 90.0f * c}; }

class ItemGridTest : public ActivityFixture<GridHost, ::testing::TestWithParam<bool>> {
protected:
    void SetUp() override {
        // The order matters: the session provides the harness that writes the files, and the
        // images must be there before sprites and grid ask for them.
        openSession();
        auto& h = s().harness();
        // Thumbnails are 60 × 60 and full images 100 × 40, so a test can tell from the width which
        // of the two was loaded.
        for (const char* category : {"0-a/", "1-b/", "2-c/"})
            for (int n = 0; n < 6; ++n) {
                h.writePng(std::string("sceneTest/") + category + "small/" + std::to_string(n) + ".png", 60, 60);
                h.writePng(std::string("sceneTest/") + category + std::to_string(n) + ".png", 100, 40);
            }
        h.writePng("btn.png", 80, 80);
        // A fatal failure inside makeScreen() would end only that function; the wrapper ends SetUp
        // too, before m_screen is used.
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        engine::RefPtr<engine::Node> set = engine::Node::create();
        m_screen->addChild(set);
        engine::RefPtr<engine::Node> grid = engine::Node::create();
        // attach() is handed nothing but the set node, so the names given here and below are how
        // the panel and the buttons are told apart.
        grid->setName("grid");
        grid->setPosition(kGridAt);
        set->addChild(grid);
        for (auto [name, at] : {std::pair{"up", kUpAt}, std::pair{"down", kDownAt}}) {
            engine::RefPtr<engine::Sprite> button = engine::Sprite::create("btn.png");
            button->setName(name);
            button->setPosition(at);
            grid->addChild(button);
        }
        engine::RefPtr<engine::Node> column = engine::Node::create();
        column->setName("grid_left");
        column->setPosition(0.0f, 100.0f);
        set->addChild(column);
        for (int c = 0; c < 3; ++c) {
            engine::RefPtr<engine::Sprite> button = engine::Sprite::create("btn.png");
            button->setName("btn" + std::to_string(c));
            button->setPosition(60.0f, 40.0f + 90.0f * c);
            column->addChild(button);
        }
        // A borrowed pointer: the screen owns the node as its child and keeps it alive after the
        // local reference goes.
        m_set = set.get();
        // Only the second category has a scale, 1.1, so the attach test can tell it from the
        // default of 1. The last value is the test parameter: whether invisible category buttons
        // are refused.
        m_grid = std::make_unique<ItemGrid>(
            *m_screen, activities::ItemGridConfig{"sceneTest/", {{"0-a/"}, {"1-b/", 1.1f}, {"2-c/"}}, GetParam()});
        ASSERT_TRUE(m_grid->attach(m_set));
        start();
    }
    void TearDown() override {
        m_grid.reset();  // before the host it refers to
        ActivityFixture::TearDown();
    }
    ItemGrid& grid() { return *m_grid; }
    // The items whose thumbnails are shown, over all categories.
    std::vector<std::pair<int, int>> shown() const {
        // Collected by category and then item, so the result can be compared with a plain list. It
        // reads each thumbnail's own flag, which can stay set while the panel around it is hidden.
        std::vector<std::pair<int, int>> items;
        for (int c = 0; c < 3; ++c)
            for (int n = 0; n < 6; ++n)
                if (m_grid->getThumbnail(c, n)->isVisible()) items.push_back({c, n});
        return items;
    }

    engine::Node* m_set = nullptr;
    std::unique_ptr<ItemGrid> m_grid;
};

TEST_P(ItemGridTest, AttachHidesThePanelAndAddsTaggedThumbnailsAtTheirCells) {
    EXPECT_FALSE(grid().getGrid()->isVisible());
    EXPECT_EQ(grid().getGrid()->getLocalZOrder(), 2);
    for (int n = 0; n < 6; ++n) {
        engine::Sprite* thumbnail = grid().getThumbnail(1, n);
        EXPECT_EQ(thumbnail->getTag(), n);
        EXPECT_EQ(thumbnail->getParent(), grid().getGrid());
        // Six items share three cells: items 0 and 3 lie on the first, 1 and 4 on the second, 2
        // and 5 on the third. Paging only changes which of the two is visible.
        EXPECT_EQ(thumbnail->getPosition(), ItemGrid::kCellPositions[n % 3]);
        EXPECT_FLOAT_EQ(thumbnail->getScale(), 1.1f);
        EXPECT_FLOAT_EQ(grid().getThumbnail(0, n)->getScale(), 1.0f);
    }
    EXPECT_EQ(grid().thumbnailImage(2, 4), "sceneTest/2-c/small/4.png");
    EXPECT_EQ(grid().fullImage(2, 4), "sceneTest/2-c/4.png");
}

TEST_P(ItemGridTest, PagingWrapsAndThePageIsKeptAcrossCategories) {
    auto hit = grid().touch(buttonPoint(0));
    EXPECT_EQ(hit.kind, Kind::Category);
    EXPECT_TRUE(grid().getGrid()->isVisible());
    // A page holds items 3 × page to 3 × page + 2, so page 0 shows 0 to 2 and page 1 shows 3 to 5.
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(grid().touch(kGridAt + kDownAt).kind, Kind::PageDown);  // 0 - 1 wraps to 1
    EXPECT_EQ(grid().getCurrentPage(), 1);
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{0, 3}, {0, 4}, {0, 5}}));
    EXPECT_EQ(grid().touch(buttonPoint(2)).category, 2);
    EXPECT_EQ(grid().getCurrentPage(), 1);
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{2, 3}, {2, 4}, {2, 5}}));
    EXPECT_EQ(grid().touch(kGridAt + kUpAt).kind, Kind::PageUp);  // 1 + 1 wraps to 0
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
}

TEST_P(ItemGridTest, ACategoryClicksAfterTheGridStoppedEveryEffectOncePerCell) {
    using K = engine::AudioEvent::Kind;
    std::vector<std::pair<K, std::string>> heard;
    // The observer writes into a local vector by reference, so it is removed again right after the
    // touch, before the vector goes out of scope.
    engine::Services::audio().setObserver([&](const engine::AudioEvent& e) { heard.push_back({e.kind, e.file}); });
    grid().touch(buttonPoint(1));
    engine::Services::audio().setObserver({});
    // Three stops for the three cells, all ahead of the click: a stop after it would cut the click
    // off.
    EXPECT_EQ(heard, (std::vector<std::pair<K, std::string>>{
                         {K::EffectStopAll, ""}, {K::EffectStopAll, ""}, {K::EffectStopAll, ""}, {K::Effect, "selection.mp3"}}));
}

TEST_P(ItemGridTest, AShownThumbnailIsPickedByItsItemNumber) {
    grid().touch(buttonPoint(1));
    auto hit = grid().touch(cellPoint(2));
    EXPECT_EQ(hit.kind, Kind::Item);
    EXPECT_EQ(hit.category, 1);
    EXPECT_EQ(hit.item, 2);
    grid().touch(kGridAt + kUpAt);
    // Page up went from 0 to 1, so the first cell now stands for item 3 × 1 + 0 = 3. The hit
    // carries the item's number, not the cell's.
    EXPECT_EQ(grid().touch(cellPoint(0)).item, 3);
    // A point between the column and the panel hits nothing.
    EXPECT_FALSE(grid().touch({400, 300}).hit());
}

TEST_P(ItemGridTest, NothingOfTheHiddenPanelAnswers) {
    grid().touch(buttonPoint(0));
    // Hidden as a switch of girls or a photo hides it: the thumbnails keep their own flags.
    grid().getGrid()->setVisible(false);
    for (engine::Vec2 p : {cellPoint(0), kGridAt + kUpAt, kGridAt + kDownAt}) EXPECT_FALSE(grid().touch(p).hit());
    EXPECT_EQ(grid().getCurrentPage(), 0);
    grid().touch(buttonPoint(0));
    // Unlike plainly hiding the panel, this also clears the thumbnails' own flags, so shown()
    // comes back empty.
    grid().gridFunOut();
    EXPECT_FALSE(grid().getGrid()->isVisible());
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(grid().touch(cellPoint(0)).hit());
}

TEST_P(ItemGridTest, AnInvisibleCategoryButtonAnswersOnlyWhereVisibilityIsNotAsked) {
    grid().getButton(1)->setVisible(false);
    const bool needsVisible = GetParam();
    EXPECT_EQ(grid().touch(buttonPoint(1)).hit(), !needsVisible);
    // A refused button must not open the panel either, so both checks follow the same parameter.
    EXPECT_EQ(grid().getGrid()->isVisible(), !needsVisible);
}

TEST_P(ItemGridTest, ApplyingCelebratesTwiceAFrameApartShowsTheCameraAndPutsTheImageOn) {
    auto camera = engine::MenuItemImage::create("btn.png", "btn.png", nullptr);
    camera->setVisible(false);
    // The placeholder is never added to a tree: putOn() needs only the sprite itself.
    engine::RefPtr<engine::Sprite> placeholder = engine::Sprite::create();
    placeholder->setVisible(false);
    const uint64_t at = PlaySession::frame();
    grid().celebrateItem(camera.get());
    grid().putOn(placeholder.get(), 2, 5);
    // The second celebration comes a frame after the first, so one step would not be enough to
    // hear both.
    m_session->step(2);
    EXPECT_EQ(m_session->effectsSince(at), (std::vector<std::string>{"selection.mp3", "completion.mp3", "completion.mp3"}));
    const auto completions = m_session->framesOf("completion.mp3");
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1], completions[0] + 1);
    EXPECT_TRUE(camera->isVisible());
    EXPECT_TRUE(placeholder->isVisible());
    // 100 pixels wide means the full image was put on, not the 60-pixel thumbnail.
    EXPECT_FLOAT_EQ(placeholder->getContentSize().width, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(ButtonsVisibility, ItemGridTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "VisibleButtonsOnly" : "AnyButton"; });

}  // namespace
