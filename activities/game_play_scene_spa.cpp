// Index: the step table and the girls' values; creation; entry; touch began (taps, pick-up,
// steamer); touch moved (mask, water drop, towel); touch ended; the sequences that run by
// themselves (water-drop treatment, girl change).
#include "activities/game_play_scene_spa.h"

#include <functional>

#include "engine/actions/actions.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace {

constexpr float kSlideTime = 0.5f;
constexpr float kEntryStagger = 0.2f;
constexpr float kEntryGateDelay = 0.8f;
constexpr float kNextToolTime = 0.6f;
constexpr float kTapAwayWait = 0.4f;
constexpr float kTapAwaySettle = 0.5f;
constexpr float kHandHalfPeriod = 0.3f;
constexpr int kHandSwing = 10;
constexpr float kHandRotationGirl2 = -90.0f;

// Water-drop treatment.
constexpr float kToPointATime = 0.3f;
// The bottle makes four sweeps of 1.5 s, which add up to the 6 s the fades last. Changing one of
// these times means changing the other.
constexpr float kTreatmentTilt = -13.0f;
constexpr float kTreatmentTime = 6.0f;
constexpr float kSweepTime = 1.5f;
constexpr float kTreatmentBobTime = 0.3f;
constexpr float kBottleHomeTime = 0.5f;
constexpr float kTowelPromptWait = 0.4f;

// Girl change: the three waits add up to the 1.7 s in which nothing answers.
constexpr float kChangeWaitBefore = 0.7f;
constexpr float kChangeWaitBetween = 0.3f;
constexpr float kChangeWaitAfter = 0.7f;
const engine::Vec2 kGirlParking{2960.0f, 0.0f};  // only its height counts: past the right edge at 0

// Steamer.
const engine::Vec2 kSteamStart{527.0f, 172.0f};
const engine::Vec2 kSteamEnd{614.0f, 169.0f};
constexpr float kSteamerOutTime = 1.0f;
constexpr float kSteamerOutScale = 0.5f;
constexpr float kSteamSweepTime = 2.0f;
constexpr float kSteamerBobTime = 0.3f;
constexpr float kSteamerHomeTime = 0.5f;
constexpr float kSteamerHomeScale = 0.3f;

constexpr const char* kMaskPrompt = "spa/s-apply-wax.mp3";
constexpr const char* kWaterDropPrompt = "spa/s-water-drop.mp3";
constexpr const char* kTowelPrompt = "spa/s-towel.mp3";
constexpr const char* kSteamerPrompt = "spa/s-steamer.mp3";
constexpr const char* kMaskLoop = "spa/face-mask.mp3";
constexpr const char* kTowelLoop = "spa/towel.mp3";
constexpr const char* kWaterDropLoop = "spa/water-drop.mp3";
constexpr const char* kSteamerLoop = "spa/steamer.mp3";

// What differs between the two girls' treatments.
struct GirlRow {
    // The hand swings upright for the first girl and sideways, turned by -90 degrees, for the
    // second.
    engine::Vec2 hand;  // where the tutorial hand swings while a drag tool is held
    int handDx, handDy;
    float handRotation;
    engine::Vec2 pointA, pointB;  // the water-drop bottle's working points
    // Indices into m_targets. They repeat the targets of the step table (1 and 4, 2 and 5), so
    // both tables have to change together.
    int mask, wet;                // her targets
};
const std::array<GirlRow, 2> kGirls = {{
    {{319.0f, 168.0f}, 0, kHandSwing, 0.0f, {482.0f, 172.0f}, {341.0f, 188.0f}, 1, 4},
    {{454.0f, 334.0f}, kHandSwing, 0, kHandRotationGirl2, {588.0f, 504.0f}, {576.0f, 384.0f}, 2, 5},
}};

// Steps before kFirstStepOfGirl2 belong to the first row, the rest to the second, the steamer's
// step included.
const GirlRow& girlOf(int step) { return kGirls[step >= GamePlaySceneSpa::kFirstStepOfGirl2 ? 1 : 0]; }

engine::RefPtr<engine::FiniteTimeAction> call(std::function<void()> f) { return engine::CallFunc::create(std::move(f)); }

}  // namespace

using Kind = GamePlaySceneSpa::Kind;

// Row n describes both step n and tool n. The second value is the index in m_targets that a
// dragged tool has to meet; the rows with -1 are tapped. Some methods count on the order: a mask
// row follows each TapThenNext row, and a towel row each WaterDrop row.
const std::array<GamePlaySceneSpa::StepRow, GamePlaySceneSpa::kToolCount> GamePlaySceneSpa::kSteps = {{
    {Kind::TapThenNext, -1, nullptr},
    {Kind::Mask, 1, kMaskPrompt},
    {Kind::TapAway, -1, nullptr},
    {Kind::TapAway, -1, nullptr},
    {Kind::WaterDrop, 1, kWaterDropPrompt},
    {Kind::Towel, 4, kTowelPrompt},
    {Kind::TapThenNext, -1, nullptr},
    {Kind::Mask, 2, kMaskPrompt},
    {Kind::TapAway, -1, nullptr},
    {Kind::WaterDrop, 2, kWaterDropPrompt},
    {Kind::Towel, 5, kTowelPrompt},
    {Kind::Steamer, -1, kSteamerPrompt},
}};

// ---- creation

bool GamePlaySceneSpa::createActivityObjects() {
    for (int i = 0; i < kToolCount; ++i) {
        // One bottle serves both girls, so its second slot is not looked up by name but filled
        // after the loop with the same node and home.
        if (i == kWaterDropSlot) continue;
        engine::Node* tool = m_set->getChildByName("btn" + std::to_string(i));
        m_tools[i] = tool;
        if (!tool) continue;
        m_toolHomes[i] = tool->getPosition();
        // Parked at once where the parking helpers send it, at its home height.
        const float w = tool->getContentSize().width;
        // The home is stored first, as this line overwrites the layout position. With a width of
        // 100 the bottle waits at x = 1110 and another tool at -150.
        tool->setPosition(i == kWaterDropTool ? w + 1010.0f : -50.0f - w, m_toolHomes[i].y);
    }
    // Both slots now point to one node: whatever the first treatment does to the bottle is still
    // there when the second girl's turn comes.
    m_tools[kWaterDropSlot] = m_tools[kWaterDropTool];
    m_toolHomes[kWaterDropSlot] = m_toolHomes[kWaterDropTool];

    for (int k = 0; k < kTargetCount; ++k) {
        m_targets[k] = m_set->getChildByName("fixed" + std::to_string(k));
        if (m_targets[k]) m_targetHomes[k] = m_targets[k]->getPosition();
    }
    if (engine::Node* stand = m_targets[kBottleStand])
        stand->setPosition(stand->getContentSize().width + 1010.0f, m_targetHomes[kBottleStand].y);

    for (int i = 0; i < 2; ++i) {
        engine::Node* girl = m_set->getChildByName(i == 0 ? "girl1" : "girl2");
        if (!girl) continue;
        m_girlHomes[i] = girl->getPosition();
        // The girls wait at height 0 rather than at their home height, the same height to which
        // changeGirls sends the first one away.
        girl->setPosition(girl->getContentSize().width + 1010.0f, kGirlParking.y);
    }

    if (engine::Node* bottle = m_tools[kWaterDropTool])
        m_waterDrops = dynamic_cast<engine::ParticleSystem*>(bottle->getChildByName("c2"));
    if (engine::Node* steamer = m_tools[kSteamer])
        m_steam = dynamic_cast<engine::ParticleSystem*>(steamer->getChildByName("c1"));
    // Both emitters stay silent until their tool is at work; resetSystem starts them there.
    if (m_waterDrops) m_waterDrops->stopSystem();
    if (m_steam) m_steam->stopSystem();
    return true;
}

// ---- entry

void GamePlaySceneSpa::onActivityEntered() {
    resetPosition(m_girls[0], m_girlHomes[0]);
    const int firstTools[] = {0, 2, 3, 5};
    // The tools start at 0, 0.2, 0.4 and 0.6 s, and the gate opens at 0.8 s. Tool 1 is left out
    // because tapThenNext brings it, and the bottle because tapAway does.
    for (int n = 0; n < 4; ++n) slideHomeAfter(firstTools[n], kEntryStagger * static_cast<float>(n));
    runAction(engine::Sequence::create(engine::DelayTime::create(kEntryGateDelay), call([this] {
                                           shakeNode(m_tools[0], 0.0f, kBobDistance, kBobTime);
                                           enableTouch();
                                           startIdleExpressions();
                                       })));
}

void GamePlaySceneSpa::slideHomeAfter(int tool, float delay) {
    // Without a delay the slide starts in this very call instead of going through a chain. A
    // delayed one is run by the scene and looks the tool up when its time comes.
    if (delay <= 0.0f) {
        resetPosition(m_tools[tool], m_toolHomes[tool]);
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       call([this, tool] { resetPosition(m_tools[tool], m_toolHomes[tool]); })));
}

// For steps whose sequence had closed the gate. Where the gate stayed open, as after a mask,
// shakeNode is called directly.
void GamePlaySceneSpa::bobCurrentTool() {
    if (m_step < kToolCount) shakeNode(m_tools[m_step], 0.0f, kBobDistance, kBobTime);
    enableTouch();
}

// ---- touch began

bool GamePlaySceneSpa::isDragStep(int step) {
    // The range is tested before the table is read, since the step can also be kDone. Touch moved
    // and touch ended rely on this before they index m_dragging.
    if (step < 0 || step >= kToolCount) return false;
    const Kind kind = kSteps[step].kind;
    return kind == Kind::Mask || kind == Kind::WaterDrop || kind == Kind::Towel;
}

bool GamePlaySceneSpa::hits(int step, engine::Vec2 point) const {
    return step >= 0 && step < kToolCount && m_tools[step] && m_tools[step]->getBoundingBox().containsPoint(point);
}

bool GamePlaySceneSpa::activityTouchBegan(engine::Vec2 point) {
    const int s = m_step;
    // This test also covers the range, so the table is read below only for a valid step with a
    // tool. As in a miss, picking up a tool returns true; a started tap returns false.
    if (!hits(s, point)) return true;
    switch (kSteps[s].kind) {
    case Kind::TapThenNext:
        tapThenNext(s);
        return false;
    case Kind::TapAway:
        tapAway(s);
        return false;
    case Kind::Steamer:
        runSteamer();
        return false;
    case Kind::Mask:
    case Kind::WaterDrop:
    case Kind::Towel:
        pickUp(s);
        return true;
    }
    return true;
}

void GamePlaySceneSpa::tapResponse(int step) {
    onBtnTouchStatic(m_tools[step], true, true, true);
    stopSparkleAndEyes();
}

void GamePlaySceneSpa::tapThenNext(int step) {
    tapResponse(step);
    setPositionScreenLeft(m_tools[step], m_toolHomes[step], kSlideTime);
    // Raised at once, not after the slide, because the next lines already use it to pick the tool
    // that comes in: 1 after 0, 7 after 6. Both are masks, hence the fixed prompt.
    ++m_step;
    engine::Node* next = m_tools[m_step];
    next->runAction(engine::Sequence::create(engine::MoveTo::create(kNextToolTime, m_toolHomes[m_step]), call([this] {
                                                 bobCurrentTool();
                                                 playEffect(kMaskPrompt, false);
                                             })));
}

void GamePlaySceneSpa::tapAway(int step) {
    tapResponse(step);
    setPositionScreenLeft(m_tools[step], m_toolHomes[step], kSlideTime);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kTapAwayWait), call([this] {
            ++m_step;
            // The bottle's table comes a step ahead of the first girl's bottle, with the second's.
            if (m_step == kWaterDropTool - 1 || m_step == kWaterDropSlot)
                resetPosition(m_targets[kBottleStand], m_targetHomes[kBottleStand]);
            if (m_step == kWaterDropSlot) {
                // The first treatment shrank the liquid to nothing; it is full again before the
                // bottle slides in for the second girl.
                if (engine::Node* liquid = m_tools[kWaterDropSlot]->getChildByName("c1")) liquid->setScale(1.0f);
            }
            // Tool 3 has stood at home since the entry, so it needs no slide.
            if (m_step != kWaterDropTool - 1) resetPosition(m_tools[m_step], m_toolHomes[m_step]);
        }),
        engine::DelayTime::create(kTapAwaySettle), call([this] {
            if (m_step == kWaterDropTool || m_step == kWaterDropSlot) playEffect(kWaterDropPrompt, false);
            bobCurrentTool();
        })));
}

void GamePlaySceneSpa::pickUp(int step) {
    const Kind kind = kSteps[step].kind;
    // Mask and towel sound while they are held. The bottle's loop starts later, in
    // startWaterDropTreatment.
    const char* loop = kind == Kind::Mask ? kMaskLoop : kind == Kind::Towel ? kTowelLoop : "";
    m_drag.pickUp(m_tools[step], m_toolHomes[step], kHeldToolZ, loop);
    // Kept per step beside m_drag: touch moved and touch ended act only while this is set, and
    // whatever ends the drag clears it.
    m_dragging[step] = true;
    if (m_indication) {
        const GirlRow& girl = girlOf(step);
        if (engine::Sprite* hand = m_indication->getHand()) hand->setRotation(girl.handRotation);
        m_indication->showIndication(girl.hand, girl.handDx, girl.handDy, kHandHalfPeriod);
    }
    if (kind == Kind::Towel) setTowelImage(step, kTowelHeld);
}

void GamePlaySceneSpa::setTowelImage(int step, const char* image) {
    changeTexture(dynamic_cast<engine::Sprite*>(m_tools[step]), image);
}

void GamePlaySceneSpa::runSteamer() {
    tapResponse(kSteamer);
    engine::Node* steamer = m_tools[kSteamer];
    steamer->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kSteamerOutTime, kSteamStart),
                              engine::ScaleTo::create(kSteamerOutTime, kSteamerOutScale)),
        call([this, steamer] {
            playEffect(kSteamerLoop, true);
            // The bob has no end of its own, so it is kept in a member for the later call-back to
            // stop. It moves by small steps up and down and runs beside the sweeps.
            m_steamerBob = engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(kSteamerBobTime, {0.0f, kBobDistance}),
                                         engine::MoveBy::create(kSteamerBobTime, {0.0f, -kBobDistance})));
            steamer->runAction(m_steamerBob.get());
            if (m_steam) m_steam->resetSystem();
        }),
        engine::MoveTo::create(kSteamSweepTime, kSteamEnd), engine::MoveTo::create(kSteamSweepTime, kSteamStart),
        call([this, steamer] {
            stopAllEffect();
            // Stopped before the way home; a bob still running would go on shaking the steamer
            // there.
            if (m_steamerBob) steamer->stopAction(m_steamerBob.get());
            m_steamerBob = nullptr;
            if (m_steam) m_steam->stopSystem();
        }),
        engine::Spawn::create(engine::MoveTo::create(kSteamerHomeTime, m_toolHomes[kSteamer]),
                              engine::ScaleTo::create(kSteamerHomeTime, kSteamerHomeScale)),
        call([this] {
            // The step leaves the steamer before the gate opens, or another tap on it would start
            // the whole sequence again.
            m_step = kDone;
            enableTouch();
            runCompletionSequence();
        })));
}

// ---- touch moved

void GamePlaySceneSpa::activityTouchMoved(engine::Vec2 point) {
    const int s = m_step;
    if (!m_touchEnabled || !isDragStep(s) || !m_dragging[s]) return;
    m_drag.follow(point);
    switch (kSteps[s].kind) {
    case Kind::Mask:
        rubMask(s);
        break;
    case Kind::WaterDrop:
        touchWaterDrop(s);
        break;
    case Kind::Towel:
        rubTowel(s);
        break;
    default:
        break;
    }
}

// The hint hand goes at the first contact, but the loop sound goes on until the rub is done. True
// comes back only then, so the callers run their follow-up once. Direction is +1 for the masks and
// -1 for the towels.
bool GamePlaySceneSpa::rubbedThrough(engine::Node* target, int direction) {
    const activities::ToolDrag::Rub rub = activities::ToolDrag::rub(target, direction, m_drag.overlaps(target));
    if (rub == activities::ToolDrag::Rub::Missed) return false;
    if (m_indication) m_indication->hideIndication(0.0f);
    if (rub != activities::ToolDrag::Rub::Done) return false;
    stopAllEffect();
    stopSparkleAndEyes();
    return true;
}

void GamePlaySceneSpa::rubMask(int step) {
    if (!rubbedThrough(m_targets[kSteps[step].target], +1)) return;
    // Cleared while `step` is still the current one; after that the rest of this touch does
    // nothing. The gate has stayed open and tool 2 or 8 is already home, so the next tool can bob
    // at once.
    m_dragging[step] = false;
    m_drag.finish();
    ++m_step;
    shakeNode(m_tools[m_step], 0.0f, kBobDistance, kBobTime);
}

void GamePlaySceneSpa::touchWaterDrop(int step) {
    // A single contact is enough here, unlike the rubbing of mask and towel.
    if (!m_drag.overlaps(m_targets[kSteps[step].target])) return;
    if (m_indication) m_indication->hideIndication(0.0f);
    stopSparkleAndEyes();
    m_dragging[step] = false;
    // Dropped, not sent home: the treatment takes the bottle on from where it is. The gate closes
    // before that, so the child cannot catch it on the way.
    m_drag.drop();
    disableTouch();
    startWaterDropTreatment(step);
}

void GamePlaySceneSpa::rubTowel(int step) {
    if (!rubbedThrough(m_targets[kSteps[step].target], -1)) return;
    setTowelImage(step, kTowelFolded);
    m_dragging[step] = false;
    m_drag.finish();
    // After the first towel the step is left as it is; changeGirls sets it when the second girl
    // comes in. After the second towel the steamer, home since the change, is next.
    if (!isSecondGirl(step)) {
        changeGirls();
        return;
    }
    m_step = kSteamer;
    shakeNode(m_tools[kSteamer], 0.0f, kBobDistance, kBobTime);
    playEffect(kSteamerPrompt, false);
}

// ---- touch ended

void GamePlaySceneSpa::activityTouchEnded(engine::Vec2) {
    const int s = m_step;
    // A finished rub or a started treatment has cleared the flag, so lifting the finger then has
    // no effect. Otherwise the tool is released and the step can be tried again.
    if (!m_touchEnabled || !isDragStep(s) || !m_dragging[s]) return;
    m_dragging[s] = false;
    m_drag.release();
    if (kSteps[s].kind == Kind::Towel) setTowelImage(s, kTowelFolded);
}

// ---- sequences that run by themselves

void GamePlaySceneSpa::startWaterDropTreatment(int step) {
    const GirlRow& girl = girlOf(step);
    engine::Node* bottle = m_tools[step];
    engine::Node* mask = m_targets[girl.mask];
    engine::Node* wet = m_targets[girl.wet];
    engine::Node* liquid = bottle->getChildByName("c1");
    const engine::Vec2 home = m_toolHomes[step];
    bottle->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kToPointATime, girl.pointA),
                              engine::RotateTo::create(kToPointATime, kTreatmentTilt)),
        call([this, bottle, mask, wet, liquid] {
            playEffect(kWaterDropLoop, true);
            if (m_waterDrops) m_waterDrops->resetSystem();
            // Each round goes down and up by the same distance in 0.6 s, so ten rounds fit into
            // the 6 s and leave the sweep's path unshifted.
            m_waterDropBob = engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(kTreatmentBobTime, {0.0f, -kBobDistance}),
                                         engine::MoveBy::create(kTreatmentBobTime, {0.0f, kBobDistance})));
            bottle->runAction(m_waterDropBob.get());
            // The mask, the wet look and the liquid change on their own nodes while the bottle
            // sweeps A to B and back twice, so all of it ends together after 6 s.
            if (mask) mask->runAction(engine::FadeOut::create(kTreatmentTime));
            if (wet) wet->runAction(engine::FadeIn::create(kTreatmentTime));
            if (liquid) liquid->runAction(engine::ScaleTo::create(kTreatmentTime, 0.0f));
        }),
        engine::MoveTo::create(kSweepTime, girl.pointB), engine::MoveTo::create(kSweepTime, girl.pointA),
        engine::MoveTo::create(kSweepTime, girl.pointB), engine::MoveTo::create(kSweepTime, girl.pointA),
        call([this, bottle] {
            stopAllEffect();
            if (m_waterDrops) m_waterDrops->stopSystem();
            // The endless bob has to end before the bottle flies home, or it would arrive still
            // shaking.
            if (m_waterDropBob) bottle->stopAction(m_waterDropBob.get());
            m_waterDropBob = nullptr;
        }),
        engine::Spawn::create(engine::MoveTo::create(kBottleHomeTime, home),
                              engine::RotateTo::create(kBottleHomeTime, 0.0f)),
        call([this, bottle, home] {
            // Bottle and table leave together. They wait off the right edge until tapAway brings
            // them back for the second girl.
            setPositionScreenRight(bottle, home, kSlideTime);
            setPositionScreenRight(m_targets[kBottleStand], m_targetHomes[kBottleStand], kSlideTime);
        }),
        engine::DelayTime::create(kSlideTime), engine::DelayTime::create(kTowelPromptWait), call([this] {
            // From contact to this point take 0.3 + 6 + 0.5 + 0.5 + 0.4 = 7.7 s. The towel has
            // been home since its girl came in, so it can bob and answer right away.
            ++m_step;
            bobCurrentTool();
            playEffect(kTowelPrompt, false);
        })));
}

void GamePlaySceneSpa::changeGirls() {
    disableTouch();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kChangeWaitBefore), call([this] {
            // Mask and towel are the two tools of the first girl still in view; the others slid
            // away after their own steps.
            setPositionScreenLeft(m_tools[1], m_toolHomes[1], kSlideTime);
            setPositionScreenLeft(m_tools[5], m_toolHomes[5], kSlideTime);
            setPositionScreenRight(m_girls[0], kGirlParking, kSlideTime);
        }),
        engine::DelayTime::create(kChangeWaitBetween), call([this] {
            resetPosition(m_girls[1], m_girlHomes[1]);
            // Set while the gate is closed, so no touch meets a half-made change. The bob at the
            // end then goes to tool 6, which slides in first.
            m_step = kFirstStepOfGirl2;
            // Tool 7 and the bottle are missing here on purpose of the flow: the taps on tools 6
            // and 8 bring them in.
            const int tools[] = {6, 8, 10, kSteamer};
            for (int n = 0; n < 4; ++n) slideHomeAfter(tools[n], kEntryStagger * static_cast<float>(n));
        }),
        engine::DelayTime::create(kChangeWaitAfter), call([this] { bobCurrentTool(); })));
}
