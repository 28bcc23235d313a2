// Dragging the strip (threshold, clamping, taking the touch from a child button) and gliding to an
// end over a given time.
#include "engine/widgets/scroll_view.h"

#include <vector>

#include "engine/widgets/button.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

using Phase = EventTouch::Phase;

// Sets up a view 400 wide over a strip 1000 wide, which limits the scroll position to the range
// from -600 (right end) to 0 (left end). The button sits on the strip and records the touch events
// it gets, so the tests can tell from events and getScrollX() whether the button or the view
// handled a touch.
class ScrollViewTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        strip = ScrollView::create();
        // With this anchor the view starts at the scene's origin, so touch points and view
        // coordinates are the same numbers while the strip is unscrolled.
        strip->setAnchorPoint({0.0f, 0.0f});
        strip->setContentSize({400.0f, 200.0f});
        strip->setInnerContainerSize({1000.0f, 200.0f});
        m_scene->addChild(strip);
        button = Button::create(image(50.0f, 50.0f), image(50.0f, 50.0f));
        button->setPosition(100.0f, 100.0f);  // covers 75..125
        button->addTouchEventListener([this](Ref*, TouchEventType type) { events.push_back(type); });
        strip->addChild(button, 6);
    }
    RefPtr<ScrollView> strip;
    RefPtr<Button> button;
    std::vector<TouchEventType> events;
};

TEST_F(ScrollViewTest, DragPastTheThresholdCancelsTheButtonAndScrollsClamped) {
    // Children added to the view end up in the inner container, which is why the button moves with
    // the strip.
    EXPECT_EQ(button->getParent(), strip->getInnerContainer());
    touch(Phase::Began, {100.0f, 100.0f});
    EXPECT_TRUE(button->isHighlighted());
    touch(Phase::Moved, {95.0f, 100.0f});  // within the threshold: still the button's
    EXPECT_EQ(strip->getScrollX(), 0.0f);
    touch(Phase::Moved, {60.0f, 100.0f});
    // Scrolling counts from the last touch point, 60 - 95 = -35; the 5 units moved within the
    // threshold are not made up.
    EXPECT_FLOAT_EQ(strip->getScrollX(), -35.0f);
    EXPECT_FALSE(button->isHighlighted());
    touch(Phase::Moved, {-2000.0f, 100.0f});
    EXPECT_FLOAT_EQ(strip->getScrollX(), -600.0f);  // right end: 400 - 1000
    touch(Phase::Moved, {3000.0f, 100.0f});
    EXPECT_FLOAT_EQ(strip->getScrollX(), 0.0f);
    touch(Phase::Ended, {3000.0f, 100.0f});
    // The button hears the small move, then one Cancelled when the view takes over, and nothing of
    // the later moves or the release.
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                    TouchEventType::Cancelled}));
}

TEST_F(ScrollViewTest, ButtonTapEndsAndATouchOnEmptyViewDragsToo) {
    touch(Phase::Began, {100.0f, 100.0f});
    // A shift of 2 units is within the threshold, so this still counts as a tap.
    touch(Phase::Ended, {102.0f, 100.0f});
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));

    touch(Phase::Began, {300.0f, 100.0f});  // no button here: the view claims the touch
    touch(Phase::Moved, {250.0f, 100.0f});
    touch(Phase::Moved, {200.0f, 100.0f});
    touch(Phase::Ended, {200.0f, 100.0f});
    // Both moves count in full, -50 each, and the button's events stay at the two from the tap.
    EXPECT_FLOAT_EQ(strip->getScrollX(), -100.0f);
    EXPECT_EQ(events.size(), 2u);
}

// The button covers 475..525 and is drawn past the view's edge, so clipping decides whether it can
// be touched. With clipping off, the same point reaches it.
TEST_F(ScrollViewTest, PartOfTheStripOutsideTheViewCannotBeTouched) {
    button->setPosition(500.0f, 100.0f);  // beyond the view's right edge at 400
    touch(Phase::Began, {500.0f, 100.0f});
    touch(Phase::Ended, {500.0f, 100.0f});
    EXPECT_TRUE(events.empty());
    strip->setClippingEnabled(false);
    touch(Phase::Began, {500.0f, 100.0f});
    EXPECT_EQ(events, std::vector<TouchEventType>{TouchEventType::Began});
}

TEST_F(ScrollViewTest, ScrollToLeftDeceleratesAndArrivesAtTheGivenTime) {
    strip->jumpToRight();
    strip->scrollToLeft(4.0f, true);
    // The glide runs from -600 to 0, so -300 is the halfway point that a constant speed would just
    // have reached.
    frames(60);  // half the time: well past half the way when decelerating
    EXPECT_GT(strip->getScrollX(), -300.0f);
    EXPECT_LT(strip->getScrollX(), 0.0f);
    frames(59);
    EXPECT_LT(strip->getScrollX(), 0.0f);
    EXPECT_TRUE(strip->isAutoScrolling());
    frames(1);  // frame 120 = 4 s
    // Compared exactly, since the last frame has to land on the end itself; one frame earlier the
    // strip was still short of it and gliding.
    EXPECT_EQ(strip->getScrollX(), 0.0f);
    EXPECT_FALSE(strip->isAutoScrolling());

    strip->scrollToRight(0.1f, true);
    // At 30 frames a second, 0.1 s is 3 frames.
    frames(3);
    EXPECT_FLOAT_EQ(strip->getScrollX(), -600.0f);
}

TEST_F(ScrollViewTest, TouchingTheStripStopsAGlide) {
    strip->scrollToRight(1.0f, false);
    frames(3);
    touch(Phase::Began, {300.0f, 100.0f});
    // Read after the touch because touch() itself runs a frame. The 30 frames that follow would be
    // enough to finish the one-second glide if it were still running.
    const float held = strip->getScrollX();
    frames(30);
    EXPECT_EQ(strip->getScrollX(), held);
}

}  // namespace
}  // namespace engine
