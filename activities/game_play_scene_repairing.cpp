// Every step's work is one action chain with call-backs; the chain ends with the next hint, which is
// the only place the gate opens again (and the painting's end, before the completion sequence).
#include "activities/game_play_scene_repairing.h"

#include <functional>

#include "engine/actions/actions.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace {

using engine::Vec2;

constexpr float kBarSlideTime = 0.3f;
// The bar's background takes 0.3 s, then the five tools start 0.15 s apart, so the last one starts
// at 0.9 s and lands at 1.2 s.
constexpr float kBarStagger = 0.15f;
constexpr int kFrontZ = 6;
constexpr float kFadeTime = 0.3f;
constexpr float kSlideTime = 0.5f;
constexpr float kScaleTime = 0.2f;
constexpr float kStartVoiceDelay = 2.2f;

// The tools of the bar, in the order they slide in.
constexpr std::array<int, 5> kBarTools = {0, 3, 5, 7, 12};
// These four are indexes into m_objects, not tool numbers; the two number ranges overlap, so 5 is
// the overlay as an object and a bar tool as a tool.
constexpr int kBarBackground = 0;
constexpr int kPanel = 1;
constexpr int kOverlay = 5;
constexpr int kCement = 16;

using Edge = Animations::ParkEdge;
// Where each object waits before its phase (objects 2 and 3 never come back); the tools wait as
// their steps say.
struct Parked {
    int object;
    Edge edge;
};
// Objects not listed stay where the set puts them; those that come and go do so by fading, such as
// the overlay (5) and the floor's layers (13 to 18).
constexpr std::array<Parked, 10> kParkedObjects = {{
    {0, Edge::Left}, {1, Edge::Left}, {2, Edge::Left}, {3, Edge::Left}, {6, Edge::Left},
    {8, Edge::Left}, {9, Edge::Right}, {10, Edge::Right}, {12, Edge::Right}, {7, Edge::Bottom},
}};

// The tutorial hand of each drag step: where it points and how it swings.
constexpr activities::HandPose kHandBattery{180.0f, {483, 342}, 0, 10};
constexpr activities::HandPose kHandFirstChair{-90.0f, {429, 284}, 10, 0};
constexpr activities::HandPose kHandSecondChair{-90.0f, {459, 271}, 10, 0};

engine::RefPtr<engine::CallFunc> call(std::function<void()> f) { return engine::CallFunc::create(std::move(f)); }
engine::RefPtr<engine::DelayTime> wait(float seconds) { return engine::DelayTime::create(seconds); }

}  // namespace

// One row for each of the steps 8, 9 and 10, read as kPours[step - 8]. The opacity climbs from 60
// to 120 to 180, so each bucket makes the cement denser, and smooth() brings it to full. The
// number after it is the bucket's index in m_emitters.
const std::array<GamePlaySceneRepairing::PourRow, 3> GamePlaySceneRepairing::kPours = {{
    {{516, 308}, -76.0f, 60, 1, "repairing/pouring.mp3"},
    {{495, 291}, -68.0f, 120, 2, "repairing/water-drop.mp3"},
    {{482, 319}, -61.0f, 180, 3, "repairing/pouring.mp3"},
}};

using activities::hook;
using activities::StepKind;
using Repairing = GamePlaySceneRepairing;

// A row's index is both the step and the number of its tool. The handlers below use these numbers
// directly (step 3 in openChair, step 4 in runHammerHit, step - 8 in pour), so adding or moving a
// row means changing them too. The targets are m_objects indexes, and -1 marks an unused second
// target.
const std::array<activities::ToolStep, GamePlaySceneRepairing::kStepCount> GamePlaySceneRepairing::kSteps = {{
    {.park = Edge::Left, .onDone = hook(&Repairing::openMusicSystem)},
    {.park = Edge::Left, .onDone = hook(&Repairing::fetchBattery)},
    {.park = Edge::Right, .kind = StepKind::DragToTarget, .targets = {6, -1}, .hand = kHandBattery,
     .onDone = hook(&Repairing::runMusicSystemHit)},
    {.park = Edge::Left, .onDone = hook(&Repairing::openChair)},
    {.park = Edge::Left, .kind = StepKind::DragToTarget, .targets = {9, 10}, .prompt = "repairing/s-hammer.mp3",
     .hand = kHandFirstChair, .onDone = hook(&Repairing::runHammerHit)},
    {.park = Edge::Left, .prompt = "repairing/s-chair-fine.mp3", .onDone = hook(&Repairing::openChair)},
    {.park = Edge::Left, .kind = StepKind::DragToTarget, .targets = {12, -1}, .prompt = "repairing/s-hammer.mp3",
     .hand = kHandSecondChair, .onDone = hook(&Repairing::runHammerHit)},
    {.park = Edge::Left, .onDone = hook(&Repairing::openFloor)},
    {.park = Edge::Bottom, .prompt = "repairing/s-cement.mp3", .onDone = hook(&Repairing::pour)},
    {.park = Edge::Bottom, .prompt = "repairing/s-water.mp3", .onDone = hook(&Repairing::pour)},
    {.park = Edge::Bottom, .prompt = "repairing/s-put-it-in-crack.mp3", .onDone = hook(&Repairing::pour)},
    {.park = Edge::Bottom, .onDone = hook(&Repairing::smooth)},
    {.park = Edge::Left, .prompt = "repairing/s-paint-brush.mp3", .onDone = hook(&Repairing::paint)},
}};

// ---- creation

bool GamePlaySceneRepairing::init() {
    if (!ActivityScene::init()) return false;
    // After the characters, as the set's other emitters are running by then.
    findEmitters();
    return true;
}

bool GamePlaySceneRepairing::createActivityObjects() {
    steps().attach(m_set);
    // The lookups come before the parking: the loop below needs the pointers in m_objects, and the
    // homes have to be those of the set's layout, not the parked points.
    steps().findTargets(m_set, m_objects, m_objectHomes);
    m_floor = m_set->getChildByName(kFloorName);
    for (const Parked& p : kParkedObjects) parkAtOnce(m_objects[p.object], p.edge);
    return true;
}

void GamePlaySceneRepairing::findEmitters() {
    auto emitterOf = [](engine::Node* owner, const char* name) -> engine::ParticleSystem* {
        return owner ? dynamic_cast<engine::ParticleSystem*>(owner->getChildByName(name)) : nullptr;
    };
    // The order matters: entry 0 is started by runMusicSystemHit, and entries 1 to 3 are the ones
    // the kPours rows name. A missing owner or emitter gives null, which the users test for.
    m_emitters = {emitterOf(m_objects[4], "c1"), emitterOf(getTool(8), "c1"), emitterOf(getTool(9), "c1"),
                  emitterOf(getTool(10), "c2")};
    // The emitters are silenced here so that they give off particles only once a step calls
    // resetSystem.
    for (engine::ParticleSystem* emitter : m_emitters)
        if (emitter) emitter->stopSystem();
}

// ---- the tool bar

bool GamePlaySceneRepairing::isToolBarOpen() const {
    // There is no open flag; the background's x position is the state. Parked past the left edge
    // it is not above 0, and a missing background counts as closed. The answer changes while the
    // bar slides, so a slide should be over before the next toggle.
    return m_objects[kBarBackground] && m_objects[kBarBackground]->getPositionX() > 0.0f;
}

// Flips the bar and returns how long the move takes, so that a caller can wait for it. Calls have
// to alternate: entry opens the bar, the taps of steps 0, 3, 5, 7 and 12 close it, and the ends of
// steps 2, 4, 6 and 11 open it again. One call too many would turn all later ones round.
float GamePlaySceneRepairing::toggleLeftBtns() {
    engine::Node* bar = m_objects[kBarBackground];
    if (isToolBarOpen()) {
        setPositionScreenLeft(bar, m_objectHomes[kBarBackground], kBarCloseTime);
        for (int t : kBarTools) setPositionScreenLeft(getTool(t), getToolHome(t), kBarCloseTime);
        return kBarCloseTime;
    }
    if (bar) bar->runAction(engine::EaseCubicActionOut::create(engine::MoveTo::create(kBarSlideTime, m_objectHomes[kBarBackground])));
    // Each tool eases in by the way to its home, so that a bobbing started meanwhile adds to it.
    engine::Sequence::Parts stagger{wait(kBarSlideTime)};
    for (size_t k = 0; k < kBarTools.size(); ++k) {
        if (k > 0) stagger.push_back(wait(kBarStagger));
        const int t = kBarTools[k];
        // The way home is measured when the tool's turn comes, not when the chain is built, so it
        // starts from where the tool is at that moment.
        stagger.push_back(call([this, t] {
            if (engine::Node* tool = getTool(t))
                tool->runAction(engine::EaseBackOut::create(
                    engine::MoveBy::create(kBarSlideTime, getToolHome(t) - tool->getPosition())));
        }));
    }
    runAction(engine::Sequence::create(std::move(stagger)));
    return kBarOpenTime;
}

// ---- entry and hints

void GamePlaySceneRepairing::onActivityEntered() {
    playEffectWithDelay("repairing/s-musicSyatem.mp3", kStartVoiceDelay, this);
    const float opening = toggleLeftBtns();
    // The first offer waits until the bar is open, so that the hint finds the tool in its place.
    runAction(engine::Sequence::create(wait(opening), call([this] {
                                           steps().offer();
                                           startIdleExpressions();
                                       })));
}

void GamePlaySceneRepairing::objectsHome(std::initializer_list<int> objects) {
    for (int i : objects) resetPosition(m_objects[i], m_objectHomes[i]);
}

void GamePlaySceneRepairing::fadeObjects(std::initializer_list<int> objects, bool in, float duration) {
    for (int i : objects) {
        if (!m_objects[i]) continue;
        if (in)
            m_objects[i]->runAction(engine::FadeIn::create(duration));
        else
            m_objects[i]->runAction(engine::FadeOut::create(duration));
    }
}

// ---- the steps' own sequences

void GamePlaySceneRepairing::toolPickedUp(int step) {
    // Of the drag steps 2, 4 and 6 only the hammers change size; the battery (2) keeps its scale.
    if (step != 2) getTool(step)->runAction(engine::ScaleTo::create(kScaleTime, kHeldScale));
}

void GamePlaySceneRepairing::toolLetGo(int step) {
    if (step != 2) getTool(step)->runAction(engine::ScaleTo::create(kScaleTime, kRestingScale));
}

void GamePlaySceneRepairing::openMusicSystem(int) {
    toggleLeftBtns();
    engine::Node* overlay = m_objects[kOverlay];
    if (!overlay) return;
    // The dimming comes first (0.3 s), then the music system, then 0.3 s later the panel with tool
    // 1, and the offer 0.5 s after that. m_step has to be raised before the offer, which is for
    // the current step.
    overlay->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeTime), call([this] { objectsHome({6, 7, 8}); }),
                                                wait(0.3f), call([this] {
                                                    ++m_step;
                                                    objectsHome({kPanel});
                                                    resetPosition(getTool(1), getToolHome(1));
                                                }),
                                                wait(0.5f), call([this] { steps().offer(); })));
}

void GamePlaySceneRepairing::fetchBattery(int) {
    runAction(engine::Sequence::create(call([this] {
                                           // Tool 1 and the panel need 0.5 s to leave, but the
                                           // battery is called in after 0.3 s, so the two moves
                                           // overlap.
                                           setPositionScreenLeft(getTool(1), getToolHome(1), kSlideTime);
                                           setPositionScreenLeft(m_objects[kPanel], m_objectHomes[kPanel], kSlideTime);
                                       }),
                                       wait(0.3f), call([this] {
                                           ++m_step;
                                           resetPosition(getTool(2), getToolHome(2));
                                           steps().offer();
                                       })));
}

void GamePlaySceneRepairing::openChair(int step) {
    toggleLeftBtns();
    engine::Node* overlay = m_objects[kOverlay];
    if (!overlay) return;
    // Steps 3 and 5 share this handler, and the hammer is the tool of the step that follows: 4 for
    // the first chair, 6 for the second.
    const int hammer = step + 1;
    overlay->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeTime), call([this, step] {
            if (step == 3) {
                objectsHome({9, 10});
                fadeObjects({10}, true, kFadeTime);
            } else {
                objectsHome({12});
            }
        }),
        wait(0.3f), call([this, hammer] {
            // After this m_step equals `hammer`, so the offer below is for the tool that has just
            // come in.
            ++m_step;
            objectsHome({kPanel});
            resetPosition(getTool(hammer), getToolHome(hammer));
            if (getTool(hammer)) getTool(hammer)->runAction(engine::FadeIn::create(kFadeTime));
        }),
        wait(0.5f), call([this] { steps().offer(); })));
}

void GamePlaySceneRepairing::openFloor(int) {
    toggleLeftBtns();
    engine::Node* overlay = m_objects[kOverlay];
    if (!overlay) return;
    // The fade of 13 to 15 is started by a call-back that takes no time, so it runs together with
    // the overlay's own fade.
    overlay->runAction(engine::Sequence::create(call([this] { fadeObjects({13, 14, 15}, true, kFadeTime); }),
                                                engine::FadeIn::create(kFadeTime), call([this] {
                                                    // All four floor tools come in together, though the
                                                    // steps use them one after the other; they stay
                                                    // until smooth() sends them away.
                                                    for (int t : {8, 9, 10, 11}) resetPosition(getTool(t), getToolHome(t));
                                                }),
                                                wait(0.5f), call([this] { steps().advanceTo(m_step + 1); })));
}

void GamePlaySceneRepairing::runMusicSystemHit(int) {
    engine::Node* battery = getTool(2);
    // Objects 7 and 8 are raised before the battery moves, so that they are drawn over siblings
    // with a lower z-order.
    for (int i : {7, 8})
        if (m_objects[i]) m_objects[i]->setLocalZOrder(kFrontZ);
    // The battery moves in two stages, and on arrival object 7 shifts and the emitter starts. The
    // battery is a tool and not in m_objects, so it fades out through its own chain beside
    // fadeObjects. The next step is offered only after the bar has had kBarOpenTime to open.
    battery->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, {574, 342}), engine::MoveTo::create(0.3f, {592, 345}), call([this] {
            if (m_objects[7]) m_objects[7]->runAction(engine::MoveTo::create(0.5f, {454, 300}));
            if (m_emitters[0]) m_emitters[0]->resetSystem();
        }),
        wait(1.0f), call([this] { fadeObjects({kOverlay, 6, 7, 8}, false, kFadeTime); }), engine::FadeOut::create(kFadeTime),
        wait(0.4f), call([this] { toggleLeftBtns(); }), wait(kBarOpenTime), call([this] { steps().advanceTo(m_step + 1); })));
}

// One blow swings the hammer 25 degrees and back, so its own angle ends unchanged, then turns the
// crooked part by `turn`. Two blows take 2 x 0.8 = 1.6 s and turn the first chair's part by 2 x
// 9.865 = 19.73 degrees, the second's by -18. With no crooked part the hammer still swings.
engine::RefPtr<engine::FiniteTimeAction> GamePlaySceneRepairing::knocks(engine::Node* crooked, float turn) {
    const engine::RefPtr<engine::FiniteTimeAction> knock = engine::Sequence::create(
        engine::EaseCubicActionIn::create(engine::RotateBy::create(0.3f, 25.0f)),
        engine::EaseCubicActionOut::create(engine::RotateBy::create(0.3f, -25.0f)), call([crooked, turn] {
            // This turn runs on another node, outside the hammer's chain; the 0.2 s wait after it
            // lets it finish before the next blow.
            if (crooked) crooked->runAction(engine::RotateBy::create(0.2f, turn));
        }),
        wait(0.2f));
    return engine::Repeat::create(knock, 2);
}

void GamePlaySceneRepairing::runHammerHit(int step) {
    engine::Node* hammer = getTool(step);
    const bool firstChair = step == 4;
    // On the first chair the crooked part is an object of its own (10), on the second it is the
    // child "c1" of object 12.
    engine::Node* crooked = firstChair ? m_objects[10] : (m_objects[12] ? m_objects[12]->getChildByName("c1") : nullptr);
    engine::Sequence::Parts parts{
        engine::MoveTo::create(0.5f, firstChair ? Vec2{539, 266} : Vec2{479, 220}),
        call([this] { playEffect("repairing/hammer.mp3", true); }),
        knocks(crooked, firstChair ? 9.865f : -9.0f),
        call([this] { stopAllEffect(); }),
        wait(1.6f),
        call([this, hammer, step] {
            // These slides run beside the chain and do not hold it up, so a fade added next by the
            // after... functions starts while the hammer is still sliding.
            setPositionScreenLeft(m_objects[kPanel], m_objectHomes[kPanel], kSlideTime);
            setPositionScreenRight(hammer, getToolHome(step), kSlideTime);
        }),
    };
    if (firstChair)
        afterFirstChair(parts);
    else
        afterSecondChair(parts);
    hammer->runAction(engine::Sequence::create(std::move(parts)));
}

// Adds the first chair's ending to the hammer's chain, so the FadeOut here acts on the hammer. The
// overlay and the broken chair (9, 10) fade while object 19 fades in.
void GamePlaySceneRepairing::afterFirstChair(engine::Sequence::Parts& parts) {
    parts.push_back(call([this] {
        fadeObjects({kOverlay, 9, 10}, false, kFadeTime);
        fadeObjects({19}, true, 0.5f);
    }));
    parts.push_back(engine::FadeOut::create(kFadeTime));
    parts.push_back(wait(0.9f));
    parts.push_back(call([this] {
        // The next step is offered as the bar starts to open, without waiting for kBarOpenTime. A
        // tool may therefore bob while it still slides in, which is why toggleLeftBtns moves the
        // tools with MoveBy.
        toggleLeftBtns();
        steps().advanceTo(m_step + 1);
    }));
}

void GamePlaySceneRepairing::afterSecondChair(engine::Sequence::Parts& parts) {
    parts.push_back(engine::FadeOut::create(kFadeTime));
    parts.push_back(call([this] {
        // Object 11 gets the repaired chair's image in the same call-back that starts fading out
        // the overlay and object 12, so the new image is there as the overlay clears.
        fadeObjects({kOverlay, 12}, false, kFadeTime);
        changeTexture(dynamic_cast<engine::Sprite*>(m_objects[11]), kFixedChairImage);
    }));
    parts.push_back(wait(0.3f));
    parts.push_back(call([this] { toggleLeftBtns(); }));
    parts.push_back(wait(kBarOpenTime));
    parts.push_back(call([this] { steps().advanceTo(m_step + 1); }));
}

// ---- the floor: pouring, smoothing, painting

void GamePlaySceneRepairing::pour(int step) {
    // Valid for steps 8 to 10 only; any other step would read outside the table.
    const PourRow& row = kPours[step - 8];
    engine::Node* bucket = getTool(step);
    engine::ParticleSystem* emitter = m_emitters[row.emitter];
    // One sway goes out and back in 4 s and ends where it began. Two of them make 8 s, the length
    // of the cement's fade, so the cement reaches the row's opacity as the pouring stops.
    const engine::RefPtr<engine::FiniteTimeAction> sway =
        engine::Sequence::create(engine::MoveBy::create(2.0f, {70, 70}), engine::MoveBy::create(2.0f, {-70, -70}));
    bucket->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(1.0f, row.target), engine::RotateTo::create(1.0f, row.tilt)),
        call([this, row] { playEffect(row.loopSound, true); }), call([this, emitter, row] {
            if (emitter) emitter->resetSystem();
            if (m_objects[kCement]) m_objects[kCement]->runAction(engine::FadeTo::create(8.0f, row.opacity));
        }),
        engine::Repeat::create(sway, 2), call([this, emitter] {
            // The pouring sound loops, so it has to be stopped here; the call ends all effects,
            // not just this one.
            stopAllEffect();
            if (emitter) emitter->stopSystem();
        }),
        engine::Spawn::create(engine::MoveTo::create(0.5f, getToolHome(step)), engine::RotateTo::create(0.5f, 0.0f)),
        call([this] { steps().advanceTo(m_step + 1); })));
}

void GamePlaySceneRepairing::smooth(int) {
    engine::Node* trowel = getTool(11);
    // Four moves of 0.7 s close the square in 2.8 s. Three rounds take 8.4 s, just longer than the
    // 8 s in which the cement fades in fully, and leave the trowel at its starting point.
    const engine::RefPtr<engine::FiniteTimeAction> square =
        engine::Sequence::create(engine::MoveBy::create(0.7f, {0, 20}), engine::MoveBy::create(0.7f, {20, 0}),
                                 engine::MoveBy::create(0.7f, {0, -20}), engine::MoveBy::create(0.7f, {-20, 0}));
    trowel->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.0f, {400, 238}), call([this] {
            fadeObjects({kCement}, true, 8.0f);
            playEffect("repairing/1.mp3", true);
        }),
        engine::Repeat::create(square, 3), call([this] { stopAllEffect(); }),
        engine::MoveTo::create(0.5f, getToolHome(11)), call([this] {
            // Object 18 fades in faster (0.3 s) than the cement and the other layers fade out (0.5
            // s), so the floor is not left bare between them. paint() later fades 18 away again.
            fadeObjects({18}, true, kFadeTime);
            fadeObjects({kOverlay, 13, 14, 15, kCement}, false, 0.5f);
            for (int t : {8, 9, 10, 11}) setPositionScreenButtom(getTool(t), getToolHome(t), kFadeTime);
        }),
        wait(0.5f), call([this] { toggleLeftBtns(); }), wait(kBarOpenTime),
        call([this] { steps().advanceTo(m_step + 1); })));
}

void GamePlaySceneRepairing::paint(int) {
    // The brush is itself one of kBarTools, so closing the bar sends it off to the left too. The
    // 0.9 s wait at the head of its chain comes before it is moved back in to the floor.
    toggleLeftBtns();
    engine::Node* brush = getTool(12);
    // A stroke goes 300 to the right and back in 3 s. Three strokes make 9 s, the same as the
    // fades and the tint started just before, so the floor is finished when the brush stops.
    const engine::RefPtr<engine::FiniteTimeAction> stroke = engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.5f, {300, 0}), engine::RotateTo::create(1.5f, 3.0f)),
        engine::Spawn::create(engine::MoveBy::create(1.5f, {-300, 0}), engine::RotateTo::create(1.5f, -81.0f)));
    brush->runAction(engine::Sequence::create(
        wait(0.9f), engine::Spawn::create(engine::MoveTo::create(0.5f, {151, 114}), engine::ScaleTo::create(0.5f, 0.7f)),
        call([this] {
            playEffect("repairing/2.mp3", true);
            fadeObjects({17, 18}, false, 9.0f);
            // TintBy is relative: it takes 180 from red and leaves green and blue alone, so a red
            // of 255 would end at 75.
            if (m_floor) m_floor->runAction(engine::TintBy::create(9.0f, -180, 0, 0));
        }),
        engine::Repeat::create(stroke, 3), call([this, brush] {
            stopAllEffect();
            setPositionScreenLeft(brush, getToolHome(12), kSlideTime);
        }),
        wait(0.5f), call([this] {
            // No step is left to offer, so m_step is set past the last index (12) and the gate is
            // opened by hand.
            m_step = kStepCount;
            enableTouch();
            runCompletionSequence();
        })));
}
