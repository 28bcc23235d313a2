// The repairing activity played as a child plays it, headless, over the real generated set: the
// tool bar between the phases, the prompts at their frames, the three drags (home again when let go
// away from the target, a hit as soon as the boxes touch), the pours, the smoothing, the painting
// and the completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "activities/game_play_scene_repairing.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "framework/indication.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;
using testing_support::PlaySession;
using engine::Vec2;

class RepairingTest : public ActivityFixture<GamePlaySceneRepairing> {
protected:
    RepairingTest() : ActivityFixture({.folder = "repairing", .started = true}) {}
    engine::Node* tool(int i) const { return m_screen->getTool(i); }
    engine::Node* object(int i) const { return m_screen->getObject(i); }
    int step() const { return m_screen->getStep(); }
    // Steps frames until the gate opens (a step's sequence ends with it); fails after `limit` s.
    void waitForTouch(float limit = 12.0f) {
        for (int f = 0; f < PlaySession::frames(limit) && !m_screen->isTouchEnabled(); ++f) s().step();
        ASSERT_TRUE(m_screen->isTouchEnabled()) << "step " << step();
    }
    // The target a dragged tool is aimed at.
    engine::Node* target(int s) const { return object(s == 2 ? 6 : s == 4 ? 9 : 12); }
    // Does the current step as a child would: a tap on the tool, or a drag onto its target.
    // A child taps the bobbing tool once it is in its place (it may still be sliding in).
    void doStep() {
        waitForTouch();
        const int s0 = step();
        const Vec2 home = m_screen->getToolHome(s0);
        for (int f = 0; f < PlaySession::frames(2.0f) && tool(s0)->getPosition().distance(home) > 10.5f; ++f) s().step();
        const Vec2 at = centre(tool(s0));
        if (GamePlaySceneRepairing::isDragStep(s0)) {
            s().down(at);
            s().move(centre(target(s0)));
            s().up(centre(target(s0)));
        } else {
            s().tap(at);
        }
    }
    void playUntil(int wanted) {
        while (step() < wanted) {
            doStep();
            if (HasFatalFailure()) return;
            // Wait for the step to be counted (each sequence adds one before its hint).
            for (int f = 0; f < PlaySession::frames(15.0f) && !m_screen->isTouchEnabled(); ++f) s().step();
        }
    }
    // The tutorial hand: the screen's sprite of the hand image.
    engine::Node* handSprite() const {
        for (const auto& child : m_screen->getChildren())
            if (imageOf(child.get()).ends_with(Indication::kHandImage)) return child.get();
        return nullptr;
    }
    uint64_t frameOf(const std::string& file) const {
        const auto at = m_session->framesOf(file);
        return at.empty() ? 0 : at.front();
    }
};

TEST_F(RepairingTest, ThirteenStepsFromTheToolBarToTheLevelUp) {
    // Everything waits off screen; the bar opens at once and the screwdriver bobs after 0.9 s.
    EXPECT_EQ(tool(2)->getPositionX(), tool(2)->getContentSize().width + 1010.0f);
    EXPECT_LT(tool(8)->getPositionY(), 0.0f);
    EXPECT_LT(object(6)->getPositionX(), 0.0f);
    EXPECT_FALSE(m_screen->isTouchEnabled());
    s().advance(0.8f);
    EXPECT_FALSE(m_screen->isTouchEnabled());
    s().advance(0.1f);
    EXPECT_TRUE(m_screen->isTouchEnabled());
    EXPECT_TRUE(m_screen->isToolBarOpen());
    s().advance(0.4f);
    for (int t : {3, 5, 7, 12}) EXPECT_EQ(tool(t)->getPosition(), m_screen->getToolHome(t)) << t;
    EXPECT_EQ(object(0)->getPosition(), m_screen->getObjectHome(0));
    EXPECT_GT(tool(0)->getNumberOfRunningActions(), 0u) << "the screwdriver bobs";
    EXPECT_EQ(s().effects().front().what, "repairing/s-start.mp3");

    // The music system: the bar slides out, the battery comes and goes in, the notes start.
    playUntil(1);
    EXPECT_FALSE(m_screen->isToolBarOpen());
    EXPECT_EQ(object(5)->getOpacity(), 255);
    playUntil(3);
    // Asked for 2.2 s after the start sound, it is spoken when that has ended (one voice at a time).
    const double startSound = engine::Services::audio().clipInfo("repairing/s-start.mp3").seconds;
    ASSERT_GT(startSound, 2.2);
    EXPECT_EQ(frameOf("repairing/s-musicSyatem.mp3") - frameOf("repairing/s-start.mp3"),
              uint64_t(std::ceil(startSound * 30.0 - 1e-6)));
    EXPECT_TRUE(m_screen->isToolBarOpen());
    EXPECT_TRUE(m_screen->getEmitter(0)->isActive());
    EXPECT_EQ(object(7)->getPosition(), Vec2(454, 300));
    EXPECT_EQ(tool(2)->getPosition(), Vec2(592, 345));
    for (int o : {5, 6, 7, 8}) EXPECT_EQ(object(o)->getOpacity(), 0) << o;

    // The chairs: the crooked pieces are straight after two knocks each; the mended chairs show.
    const uint64_t chairs = PlaySession::frame();
    playUntil(5);
    s().advance(0.3f);
    EXPECT_NEAR(object(10)->getRotation(), 0.0f, 0.01f);
    EXPECT_EQ(object(19)->getOpacity(), 255);
    EXPECT_TRUE(m_screen->isToolBarOpen());
    playUntil(7);
    EXPECT_NEAR(object(12)->getChildByName("c1")->getRotation(), 0.0f, 0.01f);
    EXPECT_TRUE(imageOf(object(11)).ends_with(GamePlaySceneRepairing::kFixedChairImage));
    EXPECT_EQ(s().framesOf("repairing/s-hammer.mp3").size(), 2u);
    EXPECT_EQ(s().framesOf("repairing/s-chair-fine.mp3").size(), 1u);
    EXPECT_GE(s().framesOf("repairing/hammer.mp3").size(), 2u);
    EXPECT_GT(frameOf("repairing/s-hammer.mp3"), chairs);

    // The floor: three pours raise the cement's opacity 8 s each, each bucket back home upright.
    playUntil(8);
    EXPECT_FALSE(m_screen->isToolBarOpen());
    for (int t : {9, 10, 11}) EXPECT_EQ(tool(t)->getPosition(), m_screen->getToolHome(t)) << t;
    const uint8_t after[] = {60, 120, 180};
    for (int pour = 8; pour <= 10; ++pour) {
        SCOPED_TRACE("pour " + std::to_string(pour));
        const GamePlaySceneRepairing::PourRow& row = GamePlaySceneRepairing::kPours[pour - 8];
        doStep();
        s().advance(1.0f);
        EXPECT_LT(tool(pour)->getPosition().distance(row.target), 5.0f);
        EXPECT_FLOAT_EQ(tool(pour)->getRotation(), row.tilt);
        EXPECT_TRUE(m_screen->getEmitter(row.emitter)->isActive());
        ASSERT_FALSE(s().effects().empty());
        EXPECT_EQ(s().effects().back().what, row.loopSound);
        EXPECT_TRUE(s().effects().back().loop);
        s().advance(8.1f);
        EXPECT_EQ(object(16)->getOpacity(), after[pour - 8]);
        EXPECT_FALSE(m_screen->getEmitter(row.emitter)->isActive());
        waitForTouch();
        EXPECT_EQ(step(), pour + 1);
        EXPECT_EQ(tool(pour)->getRotation(), 0.0f);
        EXPECT_LT(tool(pour)->getPosition().distance(m_screen->getToolHome(pour)), 0.01f);
    }
    EXPECT_EQ(s().framesOf("repairing/s-water.mp3").size(), 1u);
    EXPECT_EQ(s().framesOf("repairing/s-put-it-in-crack.mp3").size(), 1u);

    // Smoothing fills the crack, then the close-up goes, the patch shows and the bar comes back.
    doStep();
    s().advance(1.0f + 8.4f);
    EXPECT_EQ(object(16)->getOpacity(), 255);
    waitForTouch();
    EXPECT_EQ(step(), 12);
    EXPECT_TRUE(m_screen->isToolBarOpen());
    for (int o : {5, 13, 14, 15, 16}) EXPECT_EQ(object(o)->getOpacity(), 0) << o;
    EXPECT_EQ(object(18)->getOpacity(), 255);
    EXPECT_EQ(s().framesOf("repairing/s-paint-brush.mp3").size(), 1u);

    // Painting: the floor is tinted by (-180, 0, 0) over 9 s while the crack and the patch fade.
    doStep();
    s().advance(0.5f);
    EXPECT_FALSE(m_screen->isToolBarOpen()) << "the brush leaves with the bar and comes back to paint";
    s().advance(0.4f + 0.5f + 9.1f);
    EXPECT_EQ(m_screen->getFloor()->getColor(), (engine::Color3B{75, 255, 255}));
    EXPECT_EQ(object(17)->getOpacity(), 0);
    EXPECT_EQ(object(18)->getOpacity(), 0);
    s().advance(1.0f);
    EXPECT_EQ(step(), GamePlaySceneRepairing::kStepCount);
    EXPECT_EQ(s().framesOf("congrats.mp3").size(), 1u);
    s().advance(3.0f);
    EXPECT_EQ(engine::Services::settings().getInt("totalCoins", 0), 30);
    // Done: no tool answers any more.
    const uint64_t late = PlaySession::frame();
    s().tap(centre(tool(0)));
    std::vector<std::string> heard = s().effectsSince(late);
    std::erase_if(heard, [](const std::string& f) { return f.rfind("expression/", 0) == 0; });
    EXPECT_TRUE(heard.empty());
}

TEST_F(RepairingTest, ToolBarOpensStaggeredAndClosesInHalfASecond) {
    // Opening: the background in 0.3 s, then the tools 0.15 s apart; each takes 0.3 s.
    const float start12 = tool(12)->getPositionX();
    s().advance(0.3f);
    EXPECT_EQ(object(0)->getPosition(), m_screen->getObjectHome(0));
    s().advance(0.45f);
    EXPECT_EQ(tool(0)->getPosition(), m_screen->getToolHome(0));
    EXPECT_EQ(tool(3)->getPosition(), m_screen->getToolHome(3));
    EXPECT_EQ(tool(12)->getPositionX(), start12) << "the brush has not left yet";
    s().advance(0.45f);
    EXPECT_EQ(tool(12)->getPosition(), m_screen->getToolHome(12));
    // Closing answers 0.5 and is over after it.
    EXPECT_FLOAT_EQ(m_screen->toggleLeftBtns(), GamePlaySceneRepairing::kBarCloseTime);
    s().advance(0.5f);
    EXPECT_FALSE(m_screen->isToolBarOpen());
    for (int t : {0, 3, 5, 7, 12}) EXPECT_LT(tool(t)->getPositionX(), 0.0f) << t;
    EXPECT_FLOAT_EQ(m_screen->toggleLeftBtns(), GamePlaySceneRepairing::kBarOpenTime);
}

TEST_F(RepairingTest, TouchesOnOtherToolsOrDuringTheWorkGiveOnlyFingerFeedback) {
    waitForTouch();
    const uint64_t before = PlaySession::frame();
    s().tap(centre(tool(3)));  // not the current tool
    s().tap({700, 600});
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(s().effectsSince(before).empty());
    EXPECT_TRUE(m_screen->isToolBarOpen());
    playUntil(8);
    doStep();  // the first pour
    s().step(10);
    const uint64_t working = PlaySession::frame();
    s().tap(centre(tool(8)));
    s().tap(centre(tool(9)));
    EXPECT_TRUE(s().effectsSince(working).empty());
    EXPECT_EQ(step(), 8);
    EXPECT_TRUE(m_screen->getSparkle()->getPosition() == centre(tool(9)));
}

// The three drags: let go away from the target, the tool slides home in 0.5 s and bobs (0.4 s
// half-cycles), a hammer back at 0.35; picked up again, it hits as soon as the boxes meet, with the
// finger still down.
class RepairingDragTest : public RepairingTest, public ::testing::WithParamInterface<int> {};

TEST_P(RepairingDragTest, LetGoAwayGoesHomeAndTouchingTheTargetHitsAtOnce) {
    const int drag = GetParam();
    playUntil(drag);
    waitForTouch();
    ASSERT_EQ(step(), drag);
    engine::Node* t = tool(drag);
    const Vec2 home = m_screen->getToolHome(drag);
    const bool hammer = drag != 2;
    s().down(centre(t));
    EXPECT_TRUE(m_screen->isDragging(drag));
    EXPECT_EQ(t->getLocalZOrder(), 5);
    // The hand shows where to: pointing down at the music system, or left at the crooked piece.
    engine::Node* hand = handSprite();
    ASSERT_NE(hand, nullptr);
    const struct { float rotation; Vec2 at; } hints[] = {{180.0f, {483, 342}}, {-90.0f, {429, 284}}, {-90.0f, {459, 271}}};
    const auto& hint = hints[drag / 2 - 1];
    EXPECT_EQ(hand->getRotation(), hint.rotation);
    EXPECT_LE(hand->getPosition().distance(hint.at), 10.0f);
    s().advance(0.3f);
    EXPECT_EQ(hand->getOpacity(), 255);
    if (hammer) {
        EXPECT_FLOAT_EQ(t->getScale(), GamePlaySceneRepairing::kHeldScale);
    }
    const Vec2 away = drag == 2 ? Vec2{760, 480} : Vec2{250, 480};
    s().move(away);
    EXPECT_EQ(t->getPosition(), away);
    EXPECT_EQ(step(), drag) << "no hit away from the target";
    s().up(away);
    EXPECT_FALSE(m_screen->isDragging(drag));
    EXPECT_EQ(hand->getOpacity(), 0);
    s().advance(0.5f);
    EXPECT_LT(t->getPosition().distance(home), 10.5f) << "home, bobbing";
    if (hammer) {
        EXPECT_FLOAT_EQ(t->getScale(), GamePlaySceneRepairing::kRestingScale);
    }
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < PlaySession::frames(0.8f); ++f) {
        s().step();
        lowest = std::min(lowest, t->getPositionY());
        highest = std::max(highest, t->getPositionY());
    }
    EXPECT_NEAR(highest - lowest, 10.0f, 0.5f);
    EXPECT_TRUE(m_screen->isTouchEnabled());

    // Again, straight onto the target; the finger stays down.
    s().down(centre(t));
    engine::Node* goal = target(drag);
    s().move(centre(goal));
    EXPECT_FALSE(m_screen->isTouchEnabled()) << "the hit closes the gate at once";
    EXPECT_FALSE(m_screen->isDragging(drag));
    EXPECT_EQ(hand->getOpacity(), 0);
    // Moves and the end of that finger no longer steer the tool.
    s().move({100, 100});
    s().up({100, 100});
    s().advance(0.5f);
    EXPECT_LT(t->getPosition().distance(drag == 2 ? Vec2(574, 342) : drag == 4 ? Vec2(539, 266) : Vec2(479, 220)), 10.0f)
        << "the tool does its work where the step says";
    waitForTouch();
    EXPECT_EQ(step(), drag + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, RepairingDragTest, ::testing::Values(2, 4, 6),
                         [](const auto& info) { return "Step" + std::to_string(info.param); });

}  // namespace
