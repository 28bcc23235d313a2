// The tutorial hand: hidden at construction, fades in while it swings, hidden at once by a zero fade.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

// Checks the tutorial hand by showing and hiding it on a running screen and sampling its opacity
// and position as the clock advances. The images are written before any hand is constructed,
// because construction creates the sprites. Showing starts a fade-in and an endless swing
// together, and hiding must end both, either at once or after a fade.
class IndicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.writePng("indication/hand-XS.png", 20, 30);
        harness.writePng("indication/circle.png", 10, 10);
    }
    GameHarness harness;
};

TEST_F(IndicationTest, StartsHiddenThenSwingsWithAPeriodOfTwiceTheHalfPeriod) {
    RunningScreen running(harness);
    // Declared after the running screen, so it is destroyed while its parent still exists.
    Indication hand(running.screen, 5);
    engine::Sprite* sprite = hand.getHand();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), running.screen);
    EXPECT_EQ(sprite->getLocalZOrder(), 5);
    EXPECT_EQ(hand.getCircle()->getLocalZOrder(), 5);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(hand.getCircle()->getOpacity(), 0);
    EXPECT_EQ(sprite->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.6f);

    const engine::Vec2 start{200.0f, 300.0f};
    hand.showIndication(start, 10, 0, 0.3f);
    EXPECT_EQ(sprite->getPosition(), start);
    harness.advance(0.1f);
    EXPECT_GT(sprite->getOpacity(), 0);  // fading in from transparent, already swinging
    EXPECT_LT(sprite->getOpacity(), 255);
    EXPECT_GT(sprite->getPositionX(), start.x);
    harness.advance(0.2f);
    EXPECT_EQ(sprite->getOpacity(), 255);
    // The half period is 0.3 s, so the hand is now at the far end of its swing, 10 to the right of
    // the start.
    EXPECT_NEAR(sprite->getPositionX(), start.x + 10.0f, 1e-3);
    for (int period = 1; period <= 3; ++period) {
        // The first period already has 0.3 s behind it and needs only the other half; later ones
        // take the full 0.6 s.
        harness.advance(period == 1 ? 0.3f : 0.6f);
        EXPECT_NEAR(sprite->getPositionX(), start.x, 1e-3) << "period " << period;
        EXPECT_FLOAT_EQ(sprite->getPositionY(), start.y);
    }
}

TEST_F(IndicationTest, ZeroFadeHidesInTheSameFrameAndEndsTheSwing) {
    RunningScreen running(harness);
    Indication hand(running.screen, 9);
    hand.showIndication({100.0f, 100.0f}, 0, 10, 0.3f);
    // At 0.4 s the hand is on its way back, so a swing that went on would show as a changed
    // position.
    harness.advance(0.4f);
    hand.hideIndication(0.0f);
    EXPECT_EQ(hand.getHand()->getOpacity(), 0);
    EXPECT_EQ(hand.getCircle()->getOpacity(), 0);
    harness.step();  // the swing takes its step of this frame, then the hide ends it
    // Sampled after that last step, since the hand may still move during it.
    const engine::Vec2 where = hand.getHand()->getPosition();
    harness.advance(1.0f);
    EXPECT_EQ(hand.getHand()->getOpacity(), 0);
    EXPECT_EQ(hand.getHand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand.getHand()->getPosition(), where);
}

TEST_F(IndicationTest, TimedFadeEndsHidden) {
    RunningScreen running(harness);
    Indication hand(running.screen, 1);
    hand.showIndication({100.0f, 100.0f}, 10, 0, 0.3f);
    harness.advance(0.6f);
    hand.hideIndication(0.3f);
    harness.advance(0.1f);
    // A third of the way through the fade the hand must still be visible, which tells a timed hide
    // from an immediate one.
    EXPECT_GT(hand.getHand()->getOpacity(), 0);
    harness.advance(0.3f);
    EXPECT_EQ(hand.getHand()->getOpacity(), 0);
    EXPECT_EQ(hand.getHand()->getNumberOfRunningActions(), 0u);
}

TEST(IndicationWithoutParent, IsInert) {
    // Without a parent no hand sprite is made, so both calls have to do nothing with the null
    // pointer.
    Indication hand(nullptr, 0);
    hand.showIndication({1.0f, 1.0f}, 1, 1, 0.1f);
    hand.hideIndication(0.0f);
    EXPECT_EQ(hand.getHand(), nullptr);
}

}  // namespace
}  // namespace framework_test
