// Index: the step rows and the girls' values; creation; entry; the taps' sequences (next tool, tool
// away, steamer); the ends of the drags (mask, towel); the sequences that run by themselves
// (water-drop treatment, girl change).
#include "activities/game_play_scene_spa.h"

#include <functional>

#include "engine/actions/actions.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace {

// The activity's own moves, a line each: times in seconds, the tilt in degrees, the scales factors
// of the tool's size.
struct Moves {
    // tapThenNext, tapAway, changeGirls and the end of the water-drop treatment all use this time
    // for what leaves the screen; the waits below are tuned against it.
    float slideTime = 0.5f;                            // a tool, a girl or the bottle's table to or from an edge
    // The last of four tools starts at 3 * 0.2 = 0.6 s, so the gate delay of 0.8 s lets all of
    // them start before the first step is offered.
    float entryStagger = 0.2f, entryGateDelay = 0.8f;  // a girl's first tools come in one by one
    float nextToolTime = 0.6f;                         // a tap that leads straight on to the next tool
    float tapAwayWait = 0.4f, tapAwaySettle = 0.5f;    // a tap that sends its tool away first
    // Water-drop treatment.
    float toPointATime = 0.3f, treatmentTilt = -13.0f;
    // Four sweeps of 1.5 s make up the 6.0 s of the treatment. Change one and the other must
    // follow, or the fades and the shrinking liquid end before or after the bottle stops sweeping.
    float treatmentTime = 6.0f, sweepTime = 1.5f, treatmentBobTime = 0.3f;
    float bottleHomeTime = 0.5f, towelPromptWait = 0.4f;
    // Girl change: the three waits add up to the 1.7 s in which nothing answers.
    float changeWaitBefore = 0.7f, changeWaitBetween = 0.3f, changeWaitAfter = 0.7f;
    // Steamer.
    float steamerOutTime = 1.0f, steamerOutScale = 0.5f;
    float steamSweepTime = 2.0f, steamerBobTime = 0.3f;
    float steamerHomeTime = 0.5f, steamerHomeScale = 0.3f;
};
constexpr Moves kMoves{};
const engine::Vec2 kGirlParking{2960.0f, 0.0f};  // only its height counts: past the right edge at 0
const engine::Vec2 kSteamStart{527.0f, 172.0f};  // the steamer's sweep
const engine::Vec2 kSteamEnd{614.0f, 169.0f};

constexpr const char* kMaskPrompt = "spa/s-apply-wax.mp3";
constexpr const char* kWaterDropPrompt = "spa/s-water-drop.mp3";
constexpr const char* kTowelPrompt = "spa/s-towel.mp3";
constexpr const char* kSteamerPrompt = "spa/s-steamer.mp3";
// The two rubbing loops are handed to the step rows, while the water-drop and steamer loops are
// started by the scene's own sequences, which therefore have to stop them as well.
constexpr const char* kMaskLoop = "spa/face-mask.mp3";
constexpr const char* kTowelLoop = "spa/towel.mp3";
constexpr const char* kWaterDropLoop = "spa/water-drop.mp3";
constexpr const char* kSteamerLoop = "spa/steamer.mp3";

// What differs between the two girls' treatments.
struct GirlRow {
    engine::Vec2 pointA, pointB;  // the water-drop bottle's working points
    int mask, wet;                // her targets
};
// Row 0 serves steps 0 to 5 and row 1 the rest. The mask and wet numbers index m_targets and must
// agree with the targets in kSteps: the treatment fades the layer that the jar built up and brings
// in the one the towel rubs off.
const std::array<GirlRow, 2> kGirls = {{
    {{482.0f, 172.0f}, {341.0f, 188.0f}, 1, 4},
    {{588.0f, 504.0f}, {576.0f, 384.0f}, 2, 5},
}};
// Where the tutorial hand swings while a drag tool is held, for each girl.
constexpr activities::HandPose kHandGirl1{0.0f, {319.0f, 168.0f}, 0, 10};
constexpr activities::HandPose kHandGirl2{-90.0f, {454.0f, 334.0f}, 10, 0};

const GirlRow& girlOf(int step) { return kGirls[step >= GamePlaySceneSpa::kFirstStepOfGirl2 ? 1 : 0]; }

// The sequences outlive the method that builds them, so the functions passed here capture node
// pointers and values by copy, not references to locals.
engine::RefPtr<engine::FiniteTimeAction> call(std::function<void()> f) { return engine::CallFunc::create(std::move(f)); }

}  // namespace

using activities::hook;
using activities::StepKind;
using Spa = GamePlaySceneSpa;
using Edge = Animations::ParkEdge;

// A row's position is its step number, and the sequences below name steps and tools by number (0,
// 2, 3, 5 at entry, 6, 8, 10 at the change), so moving a row means changing them too. Row 9 names
// tool 4 and gives no parking edge, as row 4 already parks that bottle.
const std::array<activities::ToolStep, GamePlaySceneSpa::kToolCount> GamePlaySceneSpa::kSteps = {{
    {.park = Edge::Left, .onDone = hook(&Spa::tapThenNext)},
    {.park = Edge::Left, .kind = StepKind::RubOn, .targets = {1, -1}, .prompt = kMaskPrompt, .loopSound = kMaskLoop,
     .hand = kHandGirl1, .onDone = hook(&Spa::maskDone)},
    {.park = Edge::Left, .onDone = hook(&Spa::tapAway)},
    {.park = Edge::Left, .onDone = hook(&Spa::tapAway)},
    {.park = Edge::Right, .kind = StepKind::DragToTarget, .targets = {1, -1}, .prompt = kWaterDropPrompt,
     .hand = kHandGirl1, .onDone = hook(&Spa::startWaterDropTreatment)},
    {.park = Edge::Left, .kind = StepKind::RubOff, .targets = {4, -1}, .prompt = kTowelPrompt, .loopSound = kTowelLoop,
     .hand = kHandGirl1, .onDone = hook(&Spa::towelDone)},
    {.park = Edge::Left, .onDone = hook(&Spa::tapThenNext)},
    {.park = Edge::Left, .kind = StepKind::RubOn, .targets = {2, -1}, .prompt = kMaskPrompt, .loopSound = kMaskLoop,
     .hand = kHandGirl2, .onDone = hook(&Spa::maskDone)},
    {.park = Edge::Left, .onDone = hook(&Spa::tapAway)},
    {.tool = kWaterDropTool, .kind = StepKind::DragToTarget, .targets = {2, -1}, .prompt = kWaterDropPrompt,
     .hand = kHandGirl2, .onDone = hook(&Spa::startWaterDropTreatment)},
    {.park = Edge::Left, .kind = StepKind::RubOff, .targets = {5, -1}, .prompt = kTowelPrompt, .loopSound = kTowelLoop,
     .hand = kHandGirl2, .onDone = hook(&Spa::towelDone)},
    {.park = Edge::Left, .prompt = kSteamerPrompt, .onDone = hook(&Spa::runSteamer)},
}};

// ---- creation

bool GamePlaySceneSpa::createActivityObjects() {
    steps().attach(m_set);
    // This fills m_targets, so the bottle's stand can be parked only after it. The home kept in
    // m_targetHomes is what later brings the stand back.
    steps().findTargets(m_set, m_targets, m_targetHomes);
    parkAtOnce(m_targets[kBottleStand], Edge::Right);

    for (int i = 0; i < 2; ++i) {
        engine::Node* girl = m_set->getChildByName(i == 0 ? "girl1" : "girl2");
        if (!girl) continue;
        // The home has to be read before the girl is moved off screen; onActivityEntered and
        // changeGirls slide her back to it.
        m_girlHomes[i] = girl->getPosition();
        girl->setPosition(parkedPosition(girl, kGirlParking, Edge::Right));
    }

    // A missing bottle, child or particle system leaves the pointer null, and each later use tests
    // for that, so the treatment then runs without drops or steam.
    if (engine::Node* bottle = getTool(kWaterDropTool))
        m_waterDrops = dynamic_cast<engine::ParticleSystem*>(bottle->getChildByName("c2"));
    if (engine::Node* steamer = getTool(kSteamer))
        m_steam = dynamic_cast<engine::ParticleSystem*>(steamer->getChildByName("c1"));
    // Both emitters stay silent until their sequence calls resetSystem, and are stopped again at
    // its end.
    if (m_waterDrops) m_waterDrops->stopSystem();
    if (m_steam) m_steam->stopSystem();
    return true;
}

// ---- entry

void GamePlaySceneSpa::onActivityEntered() {
    resetPosition(m_girls[0], m_girlHomes[0]);
    // Tools 1 and 4 are left out: the jar comes in when tool 0 is tapped, the bottle when tool 3
    // is.
    const int firstTools[] = {0, 2, 3, 5};
    for (int n = 0; n < 4; ++n) slideHomeAfter(firstTools[n], kMoves.entryStagger * static_cast<float>(n));
    runAction(engine::Sequence::create(engine::DelayTime::create(kMoves.entryGateDelay), call([this] {
                                           steps().offer();
                                           startIdleExpressions();
                                       })));
}

void GamePlaySceneSpa::slideHomeAfter(int tool, float delay) {
    // The first tool of a group has a delay of 0 * 0.2 = 0 and starts in the same call, without an
    // action.
    if (delay <= 0.0f) {
        resetPosition(getTool(tool), getToolHome(tool));
        return;
    }
    // The wait runs on the scene, one action per tool, so several tools can be staggered side by
    // side.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       call([this, tool] { resetPosition(getTool(tool), getToolHome(tool)); })));
}

// ---- the taps' sequences

void GamePlaySceneSpa::tapThenNext(int step) {
    // Serves steps 0 and 6. The tapped tool leaves while the jar, tool 1 or 7, comes in.
    setPositionScreenLeft(getTool(step), getToolHome(step), kMoves.slideTime);
    // The step moves on before the slide, but is offered only when the jar has arrived after 0.6
    // s, so the jar cannot be picked up on its way.
    ++m_step;
    engine::Node* next = getTool(m_step);
    next->runAction(engine::Sequence::create(engine::MoveTo::create(kMoves.nextToolTime, getToolHome(m_step)),
                                             call([this] { steps().offer(); })));
}

// Serves steps 2, 3 and 8. The next step is offered 0.4 + 0.5 = 0.9 s after the tap; what comes in
// starts at 0.4 s, just before the old tool is gone at 0.5 s.
void GamePlaySceneSpa::tapAway(int step) {
    setPositionScreenLeft(getTool(step), getToolHome(step), kMoves.slideTime);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kMoves.tapAwayWait), call([this] {
            // From step 2 to 3 only the table comes in, from 3 to 4 only the bottle, and from 8 to
            // 9 both at once.
            ++m_step;
            // The bottle's table comes a step ahead of the first girl's bottle, with the second's.
            if (m_step == kWaterDropTool - 1 || m_step == kWaterDropSlot)
                resetPosition(m_targets[kBottleStand], m_targetHomes[kBottleStand]);
            if (m_step == kWaterDropSlot) {
                // The first girl's treatment shrank the liquid to scale 0, so the bottle is
                // refilled before it is used again.
                if (engine::Node* liquid = getTool(kWaterDropSlot)->getChildByName("c1")) liquid->setScale(1.0f);
            }
            // Tool 3 has been at home since the entry, so it needs no slide here.
            if (m_step != kWaterDropTool - 1) resetPosition(getTool(m_step), getToolHome(m_step));
        }),
        engine::DelayTime::create(kMoves.tapAwaySettle), call([this] { steps().offer(); })));
}

void GamePlaySceneSpa::toolPickedUp(int step) {
    // The hook is called for other dragged tools too; only the towels, steps 5 and 10, have a
    // second image.
    if (isTowel(step)) setTowelImage(step, kTowelHeld);
}

void GamePlaySceneSpa::toolLetGo(int step) {
    if (isTowel(step)) setTowelImage(step, kTowelFolded);
}

void GamePlaySceneSpa::setTowelImage(int step, const char* image) {
    changeTexture(dynamic_cast<engine::Sprite*>(getTool(step)), image);
}

void GamePlaySceneSpa::runSteamer(int) {
    engine::Node* steamer = getTool(kSteamer);
    // Takes 5.5 s in all: 1.0 out, two sweeps of 2.0, and 0.5 home. The next action of the
    // sequence starts only when the one before has ended, so steam and sound cover just the
    // sweeps.
    steamer->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoves.steamerOutTime, kSteamStart),
                              engine::ScaleTo::create(kMoves.steamerOutTime, kMoves.steamerOutScale)),
        call([this, steamer] {
            playEffect(kSteamerLoop, true);
            // The bob repeats without end, so it is kept in a member to be stopped by itself;
            // stopping all of the steamer's actions would also end the sequence that is running.
            m_steamerBob = engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(kMoves.steamerBobTime, {0.0f, kBobDistance}),
                                         engine::MoveBy::create(kMoves.steamerBobTime, {0.0f, -kBobDistance})));
            steamer->runAction(m_steamerBob.get());
            if (m_steam) m_steam->resetSystem();
        }),
        engine::MoveTo::create(kMoves.steamSweepTime, kSteamEnd),
        engine::MoveTo::create(kMoves.steamSweepTime, kSteamStart),
        call([this, steamer] {
            stopAllEffect();
            // The 4.0 s of sweeping is not a whole number of 0.6 s bobs, so the steamer may stop
            // off its line; the MoveTo that follows goes to the absolute home and removes the
            // difference.
            if (m_steamerBob) steamer->stopAction(m_steamerBob.get());
            m_steamerBob = nullptr;
            if (m_steam) m_steam->stopSystem();
        }),
        engine::Spawn::create(engine::MoveTo::create(kMoves.steamerHomeTime, getToolHome(kSteamer)),
                              engine::ScaleTo::create(kMoves.steamerHomeTime, kMoves.steamerHomeScale)),
        call([this] {
            // There is no row 12 to offer, so this sequence ends by opening the gate itself and
            // starting the completion.
            m_step = kDone;
            enableTouch();
            runCompletionSequence();
        })));
}

// ---- the ends of the drags

void GamePlaySceneSpa::maskDone(int step) { steps().advanceTo(step + 1); }

void GamePlaySceneSpa::towelDone(int step) {
    setTowelImage(step, kTowelFolded);
    // Step 5 leads to the girl change, which sets the next step itself; step 10 goes on to the
    // steamer.
    if (step < kFirstStepOfGirl2) {
        changeGirls();
        return;
    }
    steps().advanceTo(kSteamer);
}

// ---- sequences that run by themselves

void GamePlaySceneSpa::startWaterDropTreatment(int step) {
    // Step 4 gives mask 1 and wet layer 4, step 9 gives 2 and 5.
    const GirlRow& girl = girlOf(step);
    engine::Node* bottle = getTool(step);
    engine::Node* mask = m_targets[girl.mask];
    engine::Node* wet = m_targets[girl.wet];
    engine::Node* liquid = bottle->getChildByName("c1");
    const engine::Vec2 home = getToolHome(step);
    // Runs for 7.7 s: 0.3 to the face, 6.0 of sweeps, 0.5 home, 0.5 off screen and a 0.4 wait.
    // m_step stays unchanged throughout, so the last call can add one to it: 4 to 5, or 9 to 10.
    bottle->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoves.toPointATime, girl.pointA),
                              engine::RotateTo::create(kMoves.toPointATime, kMoves.treatmentTilt)),
        call([this, bottle, mask, wet, liquid] {
            playEffect(kWaterDropLoop, true);
            if (m_waterDrops) m_waterDrops->resetSystem();
            m_waterDropBob = engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(kMoves.treatmentBobTime, {0.0f, -kBobDistance}),
                                         engine::MoveBy::create(kMoves.treatmentBobTime, {0.0f, kBobDistance})));
            bottle->runAction(m_waterDropBob.get());
            // The three changes run beside the sweeps. The wet layer has to be fully shown at the
            // end, since the towel's step works by rubbing it off.
            if (mask) mask->runAction(engine::FadeOut::create(kMoves.treatmentTime));
            if (wet) wet->runAction(engine::FadeIn::create(kMoves.treatmentTime));
            if (liquid) liquid->runAction(engine::ScaleTo::create(kMoves.treatmentTime, 0.0f));
        }),
        engine::MoveTo::create(kMoves.sweepTime, girl.pointB), engine::MoveTo::create(kMoves.sweepTime, girl.pointA),
        engine::MoveTo::create(kMoves.sweepTime, girl.pointB), engine::MoveTo::create(kMoves.sweepTime, girl.pointA),
        call([this, bottle] {
            stopAllEffect();
            if (m_waterDrops) m_waterDrops->stopSystem();
            // Must come before the move home, or the bottle would go on bobbing there and off
            // screen.
            if (m_waterDropBob) bottle->stopAction(m_waterDropBob.get());
            m_waterDropBob = nullptr;
        }),
        engine::Spawn::create(engine::MoveTo::create(kMoves.bottleHomeTime, home),
                              engine::RotateTo::create(kMoves.bottleHomeTime, 0.0f)),
        call([this, bottle, home] {
            // Bottle and stand wait past the right edge; for the second girl tapAway brings both
            // back.
            setPositionScreenRight(bottle, home, kMoves.slideTime);
            setPositionScreenRight(m_targets[kBottleStand], m_targetHomes[kBottleStand], kMoves.slideTime);
        }),
        engine::DelayTime::create(kMoves.slideTime), engine::DelayTime::create(kMoves.towelPromptWait),
        call([this] { steps().advanceTo(m_step + 1); })));
}

void GamePlaySceneSpa::changeGirls() {
    disableTouch();
    // Timeline: at 0.7 s the first girl leaves, at 1.0 s the second comes in, at 1.7 s step 6 is
    // offered.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kMoves.changeWaitBefore), call([this] {
            // The jar and the towel are the first girl's only tools still on screen: 0, 2 and 3
            // left when tapped, and the bottle after its treatment.
            setPositionScreenLeft(getTool(1), getToolHome(1), kMoves.slideTime);
            setPositionScreenLeft(getTool(5), getToolHome(5), kMoves.slideTime);
            setPositionScreenRight(m_girls[0], kGirlParking, kMoves.slideTime);
        }),
        engine::DelayTime::create(kMoves.changeWaitBetween), call([this] {
            // Starts 0.3 s into the first girl's 0.5 s slide, so the two movements overlap.
            resetPosition(m_girls[1], m_girlHomes[1]);
            m_step = kFirstStepOfGirl2;
            // The jar (7) and the bottle (9) are left out, as tapThenNext and tapAway bring them
            // in. The steamer starts last, 0.6 s after the others begin and 0.1 s before the
            // offer.
            const int tools[] = {6, 8, 10, kSteamer};
            for (int n = 0; n < 4; ++n) slideHomeAfter(tools[n], kMoves.entryStagger * static_cast<float>(n));
        }),
        engine::DelayTime::create(kMoves.changeWaitAfter), call([this] { steps().offer(); })));
}
