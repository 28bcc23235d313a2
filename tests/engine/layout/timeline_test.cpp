// Timeline: frame stepping against game time, play-once and looping ends, go-to-frame, eased and
// stepped tracks, and binding by action tag when several timelines share one set.
#include "engine/layout/timeline.h"

#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "layout_fixture.h"

namespace engine {
namespace {

class TimelineTest : public LayoutFixture {
protected:
    // anim.csb: its root (action tag 1) moves linearly from (0, 0) at frame 0 to (120, 60) at 60.
    void SetUp() override {
        LayoutFixture::SetUp();
        m_star = addLayout("anim.csb");
        m_timeline = LayoutReader::createTimeline("anim.csb");
        m_star->runAction(m_timeline.get());
    }
    Node* m_star = nullptr;
    RefPtr<Timeline> m_timeline;
};

TEST_F(TimelineTest, SixtyFpsAtThirtyStepsASecondAdvancesTwoFramesAStep) {
    ASSERT_TRUE(m_timeline->play("move", false));
    EXPECT_EQ(m_timeline->getCurrentFrame(), 0);
    for (int step = 1; step <= 29; ++step) {
        frames(1);
        ASSERT_EQ(m_timeline->getCurrentFrame(), 2 * step);
    }
    EXPECT_FLOAT_EQ(m_star->getPositionX(), 116.0f);
    EXPECT_EQ(m_timeline->getBoundTrackCount(), 4u);  // the unknown "wobble" property is skipped
}

TEST_F(TimelineTest, PlayOnceStopsOnTheEndFrameAndStays) {
    int ends = 0;
    m_timeline->setLastFrameCallback([&] { ++ends; });
    m_timeline->play("short", false);  // frames 0..10
    frames(4);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 8);
    EXPECT_TRUE(m_timeline->isPlaying());
    frames(1);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 10);
    EXPECT_EQ(m_star->getPosition(), Vec2(20, 10));
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_EQ(ends, 1);
    frames(5);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 10);
    EXPECT_EQ(m_star->getPosition(), Vec2(20, 10));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(m_timeline->isDone());
}

TEST_F(TimelineTest, LoopingWrapsToTheStartKeepingTheRemainder) {
    m_timeline->play("short", true);
    frames(5);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 10);
    frames(1);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 2);
    EXPECT_EQ(m_star->getPosition(), Vec2(4, 2));
    EXPECT_TRUE(m_timeline->isPlaying());
    frames(10);  // two more laps of five steps
    EXPECT_EQ(m_timeline->getCurrentFrame(), 2);
}

TEST_F(TimelineTest, GotoFramePausesThereWithSteppedTracksHeld) {
    m_timeline->play("move", true);
    m_timeline->gotoFrameAndPause(30);
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_EQ(m_star->getPosition(), Vec2(60, 30));
    frames(3);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 30);
    EXPECT_EQ(m_star->getPosition(), Vec2(60, 30));

    // visible keys: 0 true, 4 false, 8 true; image keys: 0 star0.png (3 × 3), 6 star1.png (5 × 5)
    m_timeline->gotoFrameAndPause(5);
    EXPECT_FALSE(m_star->isVisible());
    EXPECT_EQ(m_star->getContentSize(), Size(3, 3));
    m_timeline->gotoFrameAndPause(8);
    EXPECT_TRUE(m_star->isVisible());
    EXPECT_EQ(m_star->getContentSize(), Size(5, 5));

    m_timeline->resume();  // a paused single frame has nowhere to go
    frames(1);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 8);
}

TEST_F(TimelineTest, EasedKeyInterpolatesAlongItsCurve) {
    m_timeline->gotoFrameAndPause(10);
    // rotation: 0 → 100 over frames 0..20 with cubicIn: halfway is 0.5³ of the way.
    EXPECT_NEAR(m_star->getRotation(), 12.5f, 1e-3f);
    EXPECT_EQ(m_star->getPosition(), Vec2(20, 10));  // linear
}

TEST_F(TimelineTest, AnimationLookup) {
    const AnimationInfo* info = m_timeline->getAnimationInfo("short");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->startFrame, 0);
    EXPECT_EQ(info->endFrame, 10);
    EXPECT_FALSE(m_timeline->hasAnimation("nope"));
    EXPECT_FALSE(m_timeline->play("nope", true));
    EXPECT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_timeline->getDuration(), 60);
    EXPECT_FLOAT_EQ(m_timeline->getFps(), 60.0f);
}

// An image track on a button swaps its normal image (star0.png is 3 × 3, star1.png 5 × 5).
using ButtonImageTrackTest = LayoutFixture;

TEST_F(ButtonImageTrackTest, SwapsTheNormalImage) {
    auto* button = dynamic_cast<Button*>(addLayout("button_swap.csb"));
    ASSERT_NE(button, nullptr);
    RefPtr<Timeline> timeline = LayoutReader::createTimeline("button_swap.csb");
    button->runAction(timeline.get());
    timeline->gotoFrameAndPause(7);
    EXPECT_EQ(button->getContentSize(), Size(5, 5));
    ASSERT_NE(button->getNormalImage(), nullptr);
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_EQ(button->getShownImage(), button->getNormalImage());
    timeline->gotoFrameAndPause(2);
    EXPECT_EQ(button->getContentSize(), Size(3, 3));
    EXPECT_EQ(static_cast<Node*>(button)->getChildrenCount(), 1u);  // the old image is gone
}

// ---- several timelines on one set

using SharedSetTest = LayoutFixture;

TEST_F(SharedSetTest, EachCharacterTimelineDrivesOnlyItsOwnNodes) {
    Node* set = addLayout("set.csb");
    Node* bodyA = set->getChildByName("girl1")->getChildByName("body");
    Node* bodyB = set->getChildByName("girl2")->getChildByName("body");
    Node* headA = bodyA->getChildByName("head");
    Node* headB = bodyB->getChildByName("head");
    RefPtr<Timeline> girlA = LayoutReader::createTimeline("girl_a.csb");
    RefPtr<Timeline> girlB = LayoutReader::createTimeline("girl_b.csb");
    set->runAction(girlA.get());
    set->runAction(girlB.get());
    EXPECT_EQ(girlA->getBoundTrackCount(), 2u);
    EXPECT_EQ(girlB->getBoundTrackCount(), 2u);

    girlA->play("expression", false);
    frames(15);
    EXPECT_EQ(bodyA->getPosition(), Vec2(30, 0));
    EXPECT_FLOAT_EQ(headA->getRotation(), 90.0f);
    EXPECT_EQ(bodyB->getPosition(), Vec2(0, 0));
    EXPECT_EQ(headB->getOpacity(), 255);

    girlB->play("expression", false);
    frames(15);
    EXPECT_EQ(bodyB->getPosition(), Vec2(0, 60));
    EXPECT_EQ(headB->getOpacity(), 0);
    EXPECT_EQ(bodyA->getPosition(), Vec2(30, 0));
}

TEST_F(SharedSetTest, InstancesOfOneFilePlayingDifferentAnimationsLeaveEachOtherAlone) {
    Node* set = addLayout("set.csb");
    Node* wave1 = set->getChildByName("wave1");
    Node* wave2 = set->getChildByName("wave2");
    RefPtr<Timeline> w2 = LayoutReader::createTimeline("set.csb");
    RefPtr<Timeline> w1 = LayoutReader::createTimeline("set.csb");
    // w1 runs after w2 each frame: were it to touch wave2, it would undo w2's work.
    set->runAction(w2.get());
    set->runAction(w1.get());
    w2->play("w2", true);  // frames 20..40 move wave2
    w1->play("w1", true);  // frames 0..20 move wave1
    frames(5);
    EXPECT_EQ(w1->getCurrentFrame(), 10);
    EXPECT_EQ(w2->getCurrentFrame(), 30);
    EXPECT_EQ(wave1->getPosition(), Vec2(10, 0));
    EXPECT_EQ(wave2->getPosition(), Vec2(0, 20));
}

TEST_F(SharedSetTest, ATimelineRunOnANodeWithoutItsTagsDrivesNothing) {
    Node* set = addLayout("set.csb");
    RefPtr<Timeline> girlA = LayoutReader::createTimeline("girl_a.csb");
    Node* girl2 = set->getChildByName("girl2");
    girl2->runAction(girlA.get());
    EXPECT_EQ(girlA->getBoundTrackCount(), 0u);
    girlA->play("expression", true);
    frames(3);
    EXPECT_EQ(set->getChildByName("girl1")->getChildByName("body")->getPosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
