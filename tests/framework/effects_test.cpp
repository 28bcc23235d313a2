// The node effects of the base chain, as one table of scenarios over their timings and end states.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

// Runs the node effects of a screen as scenarios, each a function that takes an EffectsWorld and
// is listed in kCases. For every case the test body builds a running screen on a fresh harness,
// puts a node at (100, 100) on it and hands all three over. The scenario starts an effect, moves
// time on with advance or step, and reads the result from the node or from what the harness
// captured. Expected positions such as 110 are therefore offsets from that common start.
struct EffectsWorld {
    GameHarness& harness;
    TestScreen* screen;
    engine::RefPtr<engine::Node> node;  // a plain node on the screen at (100, 100)
};

struct EffectCase {
    const char* name;
    std::function<void(EffectsWorld&)> run;
};

// Slack for float rounding in positions reached after many small frame steps; checks made in
// mid-movement or counted in frames use wider limits of their own.
constexpr float kTolerance = 1e-3f;

// The node rises 10 in one half second and comes back in the next, so y reads 110, 100, 110 and so
// on. Three cycles are run because a small error in the return would add up and show as drift.
void shakeReturnsAfterEveryCycleAndStopsUpToTenAbove(EffectsWorld& w) {
    w.screen->shakeNode(w.node, 0.0f, 10.0f, 0.5f);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        w.harness.advance(0.5f);
        EXPECT_NEAR(w.node->getPositionY(), 110.0f, kTolerance) << "half cycle " << cycle;
        w.harness.advance(0.5f);
        EXPECT_NEAR(w.node->getPositionY(), 100.0f, kTolerance) << "cycle " << cycle;
        EXPECT_NEAR(w.node->getPositionX(), 100.0f, kTolerance);
    }
    // Another half cycle brings the node to the top of its bob, the farthest from its start that a
    // stop can leave it.
    w.harness.advance(0.5f);
    w.node->stopAllActions();
    const float stoppedAt = w.node->getPositionY();
    EXPECT_NEAR(stoppedAt, 110.0f, kTolerance);
    // Time runs on after the stop to show that nothing brings the node back: it stays at 110, and
    // a caller that wants it at 100 has to move it.
    w.harness.advance(1.0f);
    EXPECT_FLOAT_EQ(w.node->getPositionY(), stoppedAt);
}

// Slide and bob move the same node at once, so each has to leave the other's movement intact; a
// slide that wrote y = 100 on every frame would wipe out the bob. Here y is 110, 100 and 110 after
// 0.4, 0.8 and 1.2 seconds, while x arrives between the first and second check and then stays.
void touchEndedWithShakeBobsWhileEasingHome(EffectsWorld& w) {
    const engine::Vec2 home{300.0f, 100.0f};  // the slide is horizontal, so any vertical offset is the bob
    w.screen->onBtnTouchEnded(w.node, home, true, false, false);
    w.harness.advance(0.4f);
    EXPECT_LT(w.node->getPositionX(), home.x - kTolerance);  // still sliding
    EXPECT_NEAR(w.node->getPositionY(), home.y + 10.0f, kTolerance);
    w.harness.advance(0.4f);
    EXPECT_NEAR(w.node->getPositionX(), home.x, kTolerance);  // home, and bobbing on
    EXPECT_NEAR(w.node->getPositionY(), home.y, kTolerance);
    w.harness.advance(0.4f);
    EXPECT_NEAR(w.node->getPositionY(), home.y + 10.0f, kTolerance);
    EXPECT_NEAR(w.node->getPositionX(), home.x, kTolerance);
}

// Everything the touch should end is set going first: a hand that shows, a shake that runs and
// touch that is enabled. Otherwise the checks for no actions, no touch and zero opacity could pass
// without the call doing anything.
void touchStaticStopsLocksHidesAndPlays(EffectsWorld& w) {
    w.harness.writePng("indication/hand-XS.png", 8, 8);
    w.screen->m_indication = std::make_unique<Indication>(w.screen, 5);
    w.screen->m_indication->showIndication({50.0f, 50.0f}, 10, 0, 0.3f);
    w.screen->shakeNode(w.node, 0.0f, 10.0f, 0.5f);
    w.screen->enableTouch();
    w.harness.advance(0.5f);
    w.screen->onBtnTouchStatic(w.node, true, true, true);
    EXPECT_EQ(w.node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(w.screen->isTouchEnabled());
    EXPECT_EQ(w.screen->m_indication->getHand()->getOpacity(), 0);
    EXPECT_EQ(w.harness.playedEffectFiles(), std::vector<std::string>{"selection.mp3"});
    // With false the drag adds no sound, so the count stays at the one played by the touch.
    w.screen->onBtnTouchDrag(w.node, false);
    EXPECT_EQ(w.harness.playedEffectFiles().size(), 1u);
}

void resetAndParkingMovesEaseToTheirTargets(EffectsWorld& w) {
    w.node->setContentSize({40.0f, 30.0f});
    w.screen->resetPosition(w.node, {200.0f, 250.0f});
    w.harness.advance(0.3f);
    // The move takes 0.5 seconds, so 0.3 is a progress of 0.6. In the second half cubic in-out
    // gives 1 - (2 - 2 * 0.6)^3 / 2 = 1 - 0.512 / 2 = 0.744, hence x = 174.4.
    EXPECT_NEAR(w.node->getPositionX(), 100.0f + 100.0f * 0.744f, 0.01f);  // cubic in-out at 0.6
    w.harness.advance(0.2f);
    EXPECT_NEAR(w.node->getPositionX(), 200.0f, kTolerance);
    EXPECT_NEAR(w.node->getPositionY(), 250.0f, kTolerance);
    // The parking moves keep one coordinate of the point, y at the sides and x at the bottom, and
    // work out the other from the node's size. For a node of 40 by 30 the results equal the size
    // plus 50 beyond the edge: -(40 + 50) = -90 on the left, 960 + 40 + 50 = 1050 on the right and
    // -(30 + 50) = -80 below.
    w.screen->setPositionScreenLeft(w.node, {0.0f, 77.0f}, 1.0f);
    w.harness.advance(1.0f);
    EXPECT_NEAR(w.node->getPositionX(), -90.0f, kTolerance);
    EXPECT_NEAR(w.node->getPositionY(), 77.0f, kTolerance);
    w.screen->setPositionScreenRight(w.node, {0.0f, 88.0f}, 0.5f);
    w.harness.advance(0.5f);
    EXPECT_NEAR(w.node->getPositionX(), 1050.0f, kTolerance);
    EXPECT_NEAR(w.node->getPositionY(), 88.0f, kTolerance);
    w.screen->setPositionScreenButtom(w.node, {123.0f, 0.0f}, 0.5f);
    w.harness.advance(0.5f);
    EXPECT_NEAR(w.node->getPositionX(), 123.0f, kTolerance);
    EXPECT_NEAR(w.node->getPositionY(), -80.0f, kTolerance);
}

void iMoverAtTheRightEdgeMovesExactlyTheRangeAndLevelLeavesItAtTheEyePoint(EffectsWorld& w) {
    // The eye point is the eye's own transform applied to its position: (150, 200) gives (300, 400).
    const engine::Vec2 rest{150.0f, 200.0f};
    w.node->setPosition(rest);
    // The log is compared as a whole further down, so lines from before this call must be gone.
    w.harness.clearCaptures();
    w.screen->iMover(2.0f, w.node, rest, {960.0f, 500.0f});
    EXPECT_FLOAT_EQ(w.node->getPositionX(), rest.x + 2.0f);
    // The height is measured from the eye point, not from the resting position: 500 - 400 = 100,
    // so y moves by 2 * 100 / 240, about 0.833, to 200.833. The x offset is the full range of 2.
    EXPECT_FLOAT_EQ(w.node->getPositionY(), rest.y + 2.0f * 100.0f / 240.0f);
    EXPECT_EQ(w.harness.debugLines(loadBanner::kLogTag),
              (std::vector<std::string>{"eye position  = 300.000000,400.000000", "1"}));

    w.node->setPosition(rest);
    w.harness.clearCaptures();
    // The target has the same y as the eye point, 400. The logged "1" and "0" match getQuardent,
    // which gives 1 for up and to the right and 0 for a point level with the other; in this case
    // the node ends on the eye point itself.
    w.screen->iMover(2.0f, w.node, rest, {700.0f, 400.0f});
    EXPECT_EQ(w.node->getPosition(), (engine::Vec2{300.0f, 400.0f}));
    EXPECT_EQ(w.harness.debugLines(loadBanner::kLogTag).back(), "0");

    // A pupil sliding back stops where it is.
    w.node->setPosition(rest);
    // Starts a slide so that iMover has something to stop. Left running, it would go on moving the
    // pupil on later frames.
    w.screen->resetPosition(w.node, {0.0f, 0.0f});
    w.screen->iMover(1.5f, w.node, rest, {100.0f, 100.0f});
    EXPECT_EQ(w.node->getNumberOfRunningActions(), 0u);
}

// Quadrants count anticlockwise from the upper right, with y pointing up. A point that shares x or
// y with the first belongs to none of them and gives 0.
void quadrantsAndGeometry(EffectsWorld& w) {
    const engine::Vec2 a{10.0f, 10.0f};
    EXPECT_EQ(w.screen->getQuardent(a, {20.0f, 20.0f}), 1);
    EXPECT_EQ(w.screen->getQuardent(a, {0.0f, 20.0f}), 2);
    EXPECT_EQ(w.screen->getQuardent(a, {0.0f, 0.0f}), 3);
    EXPECT_EQ(w.screen->getQuardent(a, {20.0f, 0.0f}), 4);
    EXPECT_EQ(w.screen->getQuardent(a, {10.0f, 20.0f}), 0);
    EXPECT_EQ(w.screen->getQuardent(a, {20.0f, 10.0f}), 0);

    auto other = engine::Node::create();
    w.screen->addChild(other);
    w.node->setContentSize({20.0f, 20.0f});
    other->setContentSize({20.0f, 20.0f});
    // Both boxes are 20 wide and share the default anchor, so 15 apart they overlap by 5 on each
    // axis, and 30 apart in x, as below, they leave a gap of 10.
    other->setPosition(115.0f, 115.0f);
    EXPECT_TRUE(w.screen->checkCollosion(w.node, other));
    other->setPosition(130.0f, 100.0f);
    EXPECT_FALSE(w.screen->checkCollosion(w.node, other));

    // A child of a scaled, moved node: origin through the parent's transform (the parent at
    // (100, 100), scale 2, anchor at its corner: (5, 5) lands at (110, 110)), size as it is.
    w.node->setScale(2.0f);
    auto child = engine::Node::create();
    child->setContentSize({6.0f, 4.0f});
    child->setPosition(5.0f, 5.0f);
    w.node->addChild(child);
    const engine::Rect rect = w.screen->getChildRect(w.node, child);
    EXPECT_EQ(rect.origin, (engine::Vec2{110.0f, 110.0f}));
    EXPECT_EQ(rect.size, (engine::Size{6.0f, 4.0f}));
}

// The last argument of playRandomExpression is a count and not a last index: (0, 7) plays clips 0
// to 6, (1, 2) plays 1 and 2, and (0, 0) has nothing to choose from.
void randomExpressionStaysInItsRange(EffectsWorld& w) {
    std::set<std::string> heard;
    // Each clip is a voice: the one before is stopped, so that none waits for another.
    for (int i = 0; i < 300; ++i) {
        w.screen->stopAllEffect();
        w.screen->playRandomExpression("expression/e", 0, 7);
    }
    for (const std::string& file : w.harness.playedEffectFiles()) heard.insert(file);
    std::set<std::string> allowed;
    for (int n = 0; n < 7; ++n) allowed.insert("expression/e" + std::to_string(n) + ".mp3");
    // Equality needs all seven clips to turn up. With even draws the chance that one of them is
    // missing after 300 is about 7 * (6/7)^300, far too small to matter.
    EXPECT_EQ(heard, allowed);  // every clip, and nothing beyond them (no e7)

    w.harness.clearCaptures();
    // Remembers where the new clips begin, so the loop below judges only those played from here
    // on.
    const size_t before = w.harness.playedEffectFiles().size();
    for (int i = 0; i < 50; ++i) w.screen->playRandomExpression("eating/eat-", 1, 2);
    const auto files = w.harness.playedEffectFiles();
    // Only membership is checked, not how many clips were heard: nothing stops the previous voice
    // in this round, so some may still be waiting.
    for (size_t i = before; i < files.size(); ++i)
        EXPECT_TRUE(files[i] == "eating/eat-1.mp3" || files[i] == "eating/eat-2.mp3") << files[i];
    w.screen->playRandomExpression("x", 0, 0);  // an empty range plays nothing
    EXPECT_EQ(w.harness.playedEffectFiles().size(), files.size());
}

void eyeBlinkShowsTheLidsBrieflyEveryCycle(EffectsWorld& w) {
    w.node->setOpacity(0);
    w.screen->eyeBlink(w.node, 0.07f);
    std::vector<int> visibleFrames;
    bool sawClosed = false;
    // Three whole cycles of 5.17 seconds, which should hold exactly three blinks.
    const int frames = GameHarness::framesFor(3 * 5.17f);
    for (int f = 1; f <= frames; ++f) {
        w.harness.step();
        // Partly faded lids count as visible, so the measured blink includes any fading; full
        // opacity is noted separately to prove that the eye really closes.
        if (w.node->getOpacity() > 0) visibleFrames.push_back(f);
        if (w.node->getOpacity() == 255) sawClosed = true;
    }
    EXPECT_TRUE(sawClosed);
    // Group the visible frames into blinks.
    std::vector<std::pair<int, int>> blinks;
    for (int f : visibleFrames) {
        // A frame that does not directly follow the last one opens a new blink. Frames 150, 151,
        // 152 and 307, for example, become (150, 152) and (307, 307).
        if (blinks.empty() || f > blinks.back().second + 1) blinks.push_back({f, f});
        else blinks.back().second = f;
    }
    ASSERT_EQ(blinks.size(), 3u);
    for (const auto& [first, last] : blinks) {
        // Both ends belong to the blink, hence the + 1: frames 150 to 152 are three frames.
        const float shown = (last - first + 1) * GameHarness::kFrameTime;
        // Opacity is only seen once per frame, so either edge of the blink can be off by part of a
        // frame.
        EXPECT_NEAR(shown, 0.17f, 1.5f * GameHarness::kFrameTime);
    }
    for (size_t i = 1; i < blinks.size(); ++i) {
        // Measured from start to start, so the length of a blink does not blur the period.
        EXPECT_NEAR((blinks[i].first - blinks[i - 1].first) * GameHarness::kFrameTime, 5.17f,
                    1.01f * GameHarness::kFrameTime);
    }
}

void explosionsAreDormantAndStartExplosionFiresAfterItsDelay(EffectsWorld& w) {
    // The particle files are written before the render calls that need them, as both results are
    // asserted not to be null.
    w.harness.writeParticleFile("complitionExplosion.plist");
    w.harness.writeParticleFile("clickingEffect.plist");
    // An odd position, so that the check for (480, 320) shows that the explosion does not take its
    // place from the node it is attached to.
    w.node->setPosition(37.0f, 55.0f);
    engine::ParticleSystem* big = w.screen->renderExplosion(w.node, 3);
    engine::ParticleSystem* little = w.screen->renderLittleExplosion(w.screen, 4);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(little, nullptr);
    EXPECT_EQ(big->getParent(), w.node.get());
    EXPECT_EQ(big->getLocalZOrder(), 3);
    EXPECT_EQ(big->getPosition(), (engine::Vec2{480.0f, 320.0f}));
    EXPECT_FALSE(big->isActive());
    EXPECT_FALSE(little->isActive());
    EXPECT_FLOAT_EQ(little->getStartSize(), 20.0f);
    EXPECT_FLOAT_EQ(little->getStartSizeVar(), 5.0f);
    EXPECT_FLOAT_EQ(little->getEndSize(), 10.0f);
    // startExplosion is given only a delay; this member is how it knows which system to fire.
    w.screen->m_explosion = big;

    w.harness.clearCaptures();
    w.screen->startExplosion(1.0f);
    const int frames = GameHarness::framesFor(1.0f);
    // Stops one frame short of the delay. Together with the single step below this pins the start
    // to an exact frame, for the particles and the sound alike.
    w.harness.step(frames - 1);
    EXPECT_FALSE(big->isActive());
    EXPECT_TRUE(w.harness.playedEffectFiles().empty());
    w.harness.step();
    EXPECT_TRUE(big->isActive());
    EXPECT_EQ(w.harness.playedEffectFiles(), std::vector<std::string>{"completion.mp3"});
}

void timelineLengthAndTextureSwap(EffectsWorld& w) {
    auto data = std::make_shared<engine::TimelineData>();
    data->duration = 120;
    data->animations.push_back({"intro", 10, 70});
    auto timeline = engine::Timeline::create(data);
    // The length is that of the named range, 70 - 10 = 60, and not the 120 frames of the whole
    // timeline. A name that is not found gives 0.
    EXPECT_EQ(w.screen->getAnimationTotalFrames(timeline, "intro"), 60);
    EXPECT_EQ(w.screen->getAnimationTotalFrames(timeline, "missing"), 0);

    w.harness.writePng("a.png", 4, 4);
    // Differs from the first image in both width and height, so the content size shows which
    // texture the sprite has.
    w.harness.writePng("b.png", 6, 2);
    auto sprite = engine::Sprite::create("a.png");
    w.screen->changeTexture(sprite, "b.png");
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{6.0f, 2.0f}));
    w.screen->changeTexture(sprite, "missing.png");  // logged; the sprite keeps its image
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{6.0f, 2.0f}));
}

// One cycle lasts 2 seconds, and each half waits and then scales. The checks fall on the end of a
// half, where a frame more or less changes little, hence the tolerance of 0.02.
void scaleUpDownAlternatesBetweenItsScales(EffectsWorld& w) {
    w.screen->scaleUpDown(w.node, 0.5f, 1.2f, 0.8f);
    w.harness.advance(1.0f);  // half the cycle: delay, scale to A
    EXPECT_NEAR(w.node->getScale(), 1.2f, 0.02f);
    w.harness.advance(1.0f);  // the rest: delay, scale to B
    EXPECT_NEAR(w.node->getScale(), 0.8f, 0.02f);
    EXPECT_EQ(w.node->getNumberOfRunningActions(), 1u);  // forever
}

// A scenario runs only if it is listed here. Its name becomes the suffix of the test name, so it
// must be unique and hold no spaces or punctuation.
const EffectCase kCases[] = {
    {"ShakeNode", shakeReturnsAfterEveryCycleAndStopsUpToTenAbove},
    {"TouchEndedWithShake", touchEndedWithShakeBobsWhileEasingHome},
    {"TouchStaticAndDrag", touchStaticStopsLocksHidesAndPlays},
    {"ResetAndParking", resetAndParkingMovesEaseToTheirTargets},
    {"IMover", iMoverAtTheRightEdgeMovesExactlyTheRangeAndLevelLeavesItAtTheEyePoint},
    {"QuadrantsAndGeometry", quadrantsAndGeometry},
    {"RandomExpression", randomExpressionStaysInItsRange},
    {"EyeBlink", eyeBlinkShowsTheLidsBrieflyEveryCycle},
    {"Explosions", explosionsAreDormantAndStartExplosionFiresAfterItsDelay},
    {"TimelineAndTexture", timelineLengthAndTextureSwap},
    {"ScaleUpDown", scaleUpDownAlternatesBetweenItsScales},
};

class EffectsTest : public ::testing::TestWithParam<EffectCase> {
protected:
    // A fixture member, so each case gets a new harness, and it outlives the RunningScreen that
    // the test body builds on it.
    GameHarness harness;
};

TEST_P(EffectsTest, TimingsAndEndStates) {
    // Declared before the world, so it is destroyed after it: the world's reference to the node is
    // released while the screen's set-up is still in place.
    RunningScreen running(harness);
    EffectsWorld world{harness, running.screen, engine::Node::create()};
    world.node->setPosition(100.0f, 100.0f);
    running.screen->addChild(world.node);
    GetParam().run(world);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework_test
