// The spa's edge cases, played headless over the real spa set: what a touch on the wrong thing
// does, a mask rubbed in two goes, the water-drop bottle's one contact, the girl change's pause and
// the bottle coming back for the second girl. (The whole visit is the e2e spa scenario.)
#include <gtest/gtest.h>

#include "activities/game_play_scene_spa.h"
#include "engine/render/particle_system.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;
using testing_support::PlaySession;

class SpaTest : public ActivityFixture<GamePlaySceneSpa> {
protected:
    // Nothing of the eating fixtures: the spa plays over the real assets.
    SpaTest() : ActivityFixture({.folder = "spa", .started = true, .settle = 0.9f}) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ActivityFixture::SetUp());
        ASSERT_TRUE(m_screen->isTouchEnabled());
    }
    engine::Node* tool(int i) const { return m_screen->getTool(i); }
    engine::Node* target(int k) const { return m_screen->getTarget(k); }
    void tapTool(int i) { s().tap(centre(tool(i))); }
    // Picks the current tool up and makes `moves` moves over the target, a move a frame.
    void rub(int step, engine::Node* over, int moves, bool lift = true) {
        s().down(centre(tool(step)));
        const engine::Vec2 c = centre(over);
        for (int k = 0; k < moves; ++k) s().move({c.x + static_cast<float>(k % 5) * 4.0f, c.y});
        if (lift) s().up(c);
    }
    // Girl 1's steps up to the water-drop bottle bobbing (step 4).
    void playToTheBottle() {
        tapTool(0);
        s().advance(0.7f);
        rub(1, target(1), 231);
        tapTool(2);
        s().advance(1.0f);
        tapTool(3);
        s().advance(1.0f);
        ASSERT_EQ(m_screen->getCurrentStep(), 4);
    }
};

TEST_F(SpaTest, ATouchOnAnotherToolOrOnAFaceOnlySparklesAndTurnsTheEyes) {
    const engine::Vec2 eyesRest = m_screen->getEyes(0)->getPosition();
    const uint64_t before = PlaySession::frame();
    for (const engine::Vec2 p : {centre(tool(2)), centre(tool(5)), m_screen->getTargetHome(1)}) {
        s().down(p);
        EXPECT_EQ(m_screen->getSparkle()->getPosition(), p);
        EXPECT_NE(m_screen->getEyes(0)->getPosition(), eyesRest);
        s().move({p.x + 30.0f, p.y});
        s().up({p.x + 30.0f, p.y});
        EXPECT_EQ(m_screen->getEyes(0)->getPosition(), eyesRest);
    }
    EXPECT_TRUE(s().effectsSince(before).empty());
    EXPECT_EQ(m_screen->getCurrentStep(), 0);
    EXPECT_EQ(target(1)->getOpacity(), 0);
    EXPECT_EQ(tool(2)->getPosition(), m_screen->getToolHome(2)) << "a tool that is not current stays put";
}

TEST_F(SpaTest, AMaskRubbedInTwoGoesKeepsWhatTheFirstBuiltAndEndsAboveTwoHundredThirty) {
    tapTool(0);
    s().advance(0.7f);
    ASSERT_EQ(m_screen->getCurrentStep(), 1);
    rub(1, target(1), 100);
    EXPECT_EQ(target(1)->getOpacity(), 100);
    EXPECT_FALSE(m_screen->isDragging(1));
    ASSERT_EQ(s().framesOf("spa/face-mask.mp3").size(), 1u);
    s().advance(0.6f);
    EXPECT_NEAR(tool(1)->getPositionX(), m_screen->getToolHome(1).x, 0.5f) << "home again";
    EXPECT_GT(tool(1)->getNumberOfRunningActions(), 0u) << "bobbing";
    EXPECT_EQ(target(1)->getOpacity(), 100) << "the lifted finger keeps the mask built so far";

    // The second go continues from 100: 130 moves reach 230, the next one finishes the mask.
    rub(1, target(1), 130, false);
    EXPECT_EQ(target(1)->getOpacity(), 230);
    EXPECT_EQ(m_screen->getCurrentStep(), 1);
    s().move(centre(target(1)));
    EXPECT_EQ(target(1)->getOpacity(), 255);
    EXPECT_EQ(m_screen->getCurrentStep(), 2);
    EXPECT_FALSE(m_screen->isDragging(1));
    s().move(centre(target(1)));
    s().up(centre(target(1)));
    EXPECT_EQ(target(1)->getOpacity(), 255);
    s().advance(0.6f);
    EXPECT_EQ(tool(1)->getPosition(), m_screen->getToolHome(1)) << "the finished jar rests at home";
    EXPECT_GT(tool(2)->getNumberOfRunningActions(), 0u) << "the cucumber slices bob";
}

TEST_F(SpaTest, TheBottleNeedsOneContactAndThenIgnoresTheFingerForTheWholeTreatment) {
    playToTheBottle();
    engine::Node* bottle = tool(4);
    s().down(centre(bottle));
    EXPECT_TRUE(m_screen->isDragging(4));
    s().move(m_screen->getTargetHome(1));
    EXPECT_FALSE(m_screen->isDragging(4));
    EXPECT_FALSE(m_screen->isTouchEnabled());
    s().advance(0.3f);
    EXPECT_NEAR(bottle->getPositionX(), 482.0f, 5.0f) << "at its first working point (a frame of sweep at most)";
    EXPECT_FLOAT_EQ(bottle->getRotation(), -13.0f);
    EXPECT_TRUE(m_screen->getWaterDrops()->isActive());
    // The finger wanders off and lets go; the bottle keeps to its course over the face.
    for (int k = 0; k < 20; ++k) s().move({900.0f, 600.0f - static_cast<float>(k)});
    s().up({900.0f, 580.0f});
    EXPECT_GT(bottle->getPositionX(), 330.0f);
    EXPECT_LT(bottle->getPositionX(), 490.0f);
    s().tap(centre(bottle));  // taps on it change nothing either
    s().advance(6.0f);
    EXPECT_EQ(target(1)->getOpacity(), 0);
    EXPECT_EQ(target(4)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bottle->getChildByName("c1")->getScale(), 0.0f);
    EXPECT_FALSE(m_screen->getWaterDrops()->isActive());
    EXPECT_EQ(m_screen->getCurrentStep(), 4);
    s().advance(1.5f);
    EXPECT_EQ(m_screen->getCurrentStep(), 5);
    EXPECT_TRUE(m_screen->isTouchEnabled());
    EXPECT_GE(bottle->getPositionX(), 960.0f) << "gone right with its table";
    EXPECT_GE(target(3)->getPositionX(), 960.0f);
    EXPECT_EQ(s().framesOf("spa/s-towel.mp3").size(), 1u);
}

TEST_F(SpaTest, TheGirlChangeHoldsEveryToolThenTheBottleComesBackFullForGirlTwo) {
    playToTheBottle();
    rub(4, target(1), 1);
    s().advance(7.8f);
    ASSERT_EQ(m_screen->getCurrentStep(), 5);
    rub(5, target(4), 236, false);
    ASSERT_EQ(target(4)->getOpacity(), 0);
    s().up(centre(target(4)));
    EXPECT_EQ(m_screen->getCurrentStep(), 5);
    EXPECT_FALSE(m_screen->isTouchEnabled());

    // 1.7 s in which no tool answers, even the sponge once it is home.
    const uint64_t changed = PlaySession::frame();
    const engine::Vec2 sponge = m_screen->getToolHome(6);
    while (PlaySession::frame() < changed + PlaySession::frames(1.7f) - 2) s().tap(sponge);
    EXPECT_TRUE(s().framesOf("selection.mp3").empty() || s().framesOf("selection.mp3").back() < changed);
    EXPECT_EQ(m_screen->getCurrentStep(), 6);
    s().advance(0.1f);
    EXPECT_TRUE(m_screen->isTouchEnabled());
    EXPECT_EQ(m_screen->getGirl(1)->getPosition(), m_screen->getGirlHome(1));
    EXPECT_GE(m_screen->getGirl(0)->getPositionX(), 960.0f);

    // Slot 9 is the bottle: it comes back with its table after the cucumber, full again.
    EXPECT_EQ(tool(9), tool(4));
    tapTool(6);
    s().advance(0.7f);
    rub(7, target(2), 231);
    tapTool(8);
    s().advance(1.0f);
    EXPECT_EQ(m_screen->getCurrentStep(), 9);
    EXPECT_NEAR(tool(9)->getPositionX(), m_screen->getToolHome(9).x, 0.5f);
    EXPECT_NEAR(tool(9)->getPositionY(), m_screen->getToolHome(9).y, 10.5f) << "home, bobbing";
    EXPECT_EQ(target(3)->getPosition(), m_screen->getTargetHome(3));
    EXPECT_FLOAT_EQ(tool(9)->getChildByName("c1")->getScale(), 1.0f);
    EXPECT_EQ(s().framesOf("spa/s-water-drop.mp3").size(), 2u);
}

}  // namespace
