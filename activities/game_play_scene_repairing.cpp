// Every step's work is one action chain with call-backs; the chain ends with the next hint, which is
// the only place the gate opens again (and the painting's end, before the completion sequence).
#include "activities/game_play_scene_repairing.h"

#include <functional>

#include "engine/actions/actions.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace {

using engine::Vec2;

// The bar opens in a staircase: the background takes 0.3 s, then the five tools start 0.15 s
// apart, the last at 0.3 + 4 x 0.15 = 0.9 s. kBarOpenTime in the header equals that last start, so
// a change to the stagger or to the number of bar tools needs a matching change there.
constexpr float kBarSlideTime = 0.3f;
constexpr float kBarStagger = 0.15f;
constexpr int kFrontZ = 6;
constexpr float kFadeTime = 0.3f;
constexpr float kSlideTime = 0.5f;
constexpr float kScaleTime = 0.2f;
constexpr float kStartVoiceDelay = 2.2f;

// The tools of the bar, in the order they slide in.
constexpr std::array<int, 5> kBarTools = {0, 3, 5, 7, 12};
// These four are indices into m_objects, not z orders; the layout's "fixed" numbers have to agree
// with them.
constexpr int kBarBackground = 0;
constexpr int kPanel = 1;
constexpr int kOverlay = 5;
constexpr int kCement = 16;

enum class Edge { Left, Right, Bottom };
// The flag `tool` says which array `index` counts in: m_tools when true, m_objects when false.
// Nodes absent from the table keep their layout place; objects 5 and 13 to 19, for instance, come
// and go by fading.
struct Parked {
    bool tool;
    int index;
    Edge edge;
};
// Where each tool and object waits before its phase (objects 2 and 3 never come back).
constexpr std::array<Parked, 23> kParked = {{
    {true, 0, Edge::Left},     {true, 1, Edge::Left},     {true, 3, Edge::Left},    {true, 4, Edge::Left},
    {true, 5, Edge::Left},     {true, 6, Edge::Left},     {true, 7, Edge::Left},    {true, 12, Edge::Left},
    {false, 0, Edge::Left},    {false, 1, Edge::Left},    {false, 2, Edge::Left},   {false, 3, Edge::Left},
    {false, 6, Edge::Left},    {false, 8, Edge::Left},    {true, 2, Edge::Right},   {false, 9, Edge::Right},
    {false, 10, Edge::Right},  {false, 12, Edge::Right},  {true, 8, Edge::Bottom},  {true, 9, Edge::Bottom},
    {true, 10, Edge::Bottom},  {true, 11, Edge::Bottom},  {false, 7, Edge::Bottom},
}};

// The tutorial hand of each drag step: where it points and how it swings.
struct HandRow {
    float rotation;
    Vec2 position;
    int dx, dy;
};
// Any step other than 2 and 4 gets the row of step 6, so a further drag step needs its own row and
// branch. The rows are static, which keeps the returned reference valid.
const HandRow& handFor(int step) {
    static const HandRow kStep2{180.0f, {483, 342}, 0, 10};
    static const HandRow kStep4{-90.0f, {429, 284}, 10, 0};
    static const HandRow kStep6{-90.0f, {459, 271}, 10, 0};
    return step == 2 ? kStep2 : step == 4 ? kStep4 : kStep6;
}
constexpr float kHandSwing = 0.3f;

engine::RefPtr<engine::CallFunc> call(std::function<void()> f) { return engine::CallFunc::create(std::move(f)); }
engine::RefPtr<engine::DelayTime> wait(float seconds) { return engine::DelayTime::create(seconds); }

}  // namespace

// Row step - 8, so step 9 takes the middle one. The opacities climb from 60 to 180, and smooth()
// fades the cement in the rest of the way. The emitter numbers 1 to 3 are places in m_emitters;
// place 0 belongs to object 4.
const std::array<GamePlaySceneRepairing::PourRow, 3> GamePlaySceneRepairing::kPours = {{
    {{516, 308}, -76.0f, 60, 1, "repairing/pouring.mp3"},
    {{495, 291}, -68.0f, 120, 2, "repairing/water-drop.mp3"},
    {{482, 319}, -61.0f, 180, 3, "repairing/pouring.mp3"},
}};

// ---- creation

bool GamePlaySceneRepairing::init() {
    // findEmitters looks for children of the nodes in m_tools and m_objects, so it needs
    // createActivityObjects to have filled both arrays first.
    if (!ActivityScene::init()) return false;
    // After the characters, as the set's other emitters are running by then.
    findEmitters();
    return true;
}

// The layout positions are stored as homes before anything is parked. The other order would store
// the parking places, and the later slides would lead nowhere. A child missing from the set leaves
// a null pointer in its array.
bool GamePlaySceneRepairing::createActivityObjects() {
    for (int i = 0; i < kToolCount; ++i) {
        m_tools[i] = m_set->getChildByName("btn" + std::to_string(i));
        if (m_tools[i]) m_toolHomes[i] = m_tools[i]->getPosition();
    }
    for (int i = 0; i < kObjectCount; ++i) {
        m_objects[i] = m_set->getChildByName("fixed" + std::to_string(i));
        if (m_objects[i]) m_objectHomes[i] = m_objects[i]->getPosition();
    }
    m_floor = m_set->getChildByName(kFloorName);
    // Parked at once (the parking helpers' destinations, without waiting for a frame), at the
    // height (or abscissa) of their homes.
    for (const Parked& p : kParked) {
        // Nothing has moved yet, so the node's position is still its home. A node 80 wide goes to
        // x = -130 on the left or 1090 on the right; one 60 high goes to y = -110. The other
        // coordinate stays, which makes the way back a straight slide.
        engine::Node* node = p.tool ? m_tools[p.index] : m_objects[p.index];
        if (!node) continue;
        const Vec2 home = node->getPosition();
        const engine::Size size = node->getContentSize();
        switch (p.edge) {
        case Edge::Left: node->setPosition(-50.0f - size.width, home.y); break;
        case Edge::Right: node->setPosition(size.width + 1010.0f, home.y); break;
        case Edge::Bottom: node->setPosition(home.x, -50.0f - size.height); break;
        }
    }
    return true;
}

void GamePlaySceneRepairing::findEmitters() {
    // Gives null when the owner is missing, has no such child, or the child is not a particle
    // system; the users of m_emitters test for that.
    auto emitterOf = [](engine::Node* owner, const char* name) -> engine::ParticleSystem* {
        return owner ? dynamic_cast<engine::ParticleSystem*>(owner->getChildByName(name)) : nullptr;
    };
    m_emitters = {emitterOf(m_objects[4], "c1"), emitterOf(m_tools[8], "c1"), emitterOf(m_tools[9], "c1"),
                  emitterOf(m_tools[10], "c2")};
    // Silent from the start; resetSystem sets an emitter going when its step is reached.
    for (engine::ParticleSystem* emitter : m_emitters)
        if (emitter) emitter->stopSystem();
}

// ---- the tool bar

bool GamePlaySceneRepairing::isToolBarOpen() const {
    // There is no separate flag: the background's place is the state. Parked it lies at -50 minus
    // its width, thus below 0. In the middle of a slide the answer changes as the background
    // crosses x = 0, so toggles should not overlap.
    return m_objects[kBarBackground] && m_objects[kBarBackground]->getPositionX() > 0.0f;
}

// The caller has to know which way the toggle goes. The bar opens on entry, closes on a tap of
// tool 0, 3, 5, 7 or 12, and opens again at the end of steps 2, 4, 6 and 11. One toggle too many
// or too few turns all later ones round.
float GamePlaySceneRepairing::toggleLeftBtns() {
    engine::Node* bar = m_objects[kBarBackground];
    if (isToolBarOpen()) {
        setPositionScreenLeft(bar, m_objectHomes[kBarBackground], kBarCloseTime);
        for (int t : kBarTools) setPositionScreenLeft(m_tools[t], m_toolHomes[t], kBarCloseTime);
        return kBarCloseTime;
    }
    if (bar) bar->runAction(engine::EaseCubicActionOut::create(engine::MoveTo::create(kBarSlideTime, m_objectHomes[kBarBackground])));
    // Each tool eases in by the way to its home, so that a bobbing started meanwhile adds to it.
    engine::Sequence::Parts stagger{wait(kBarSlideTime)};
    for (size_t k = 0; k < kBarTools.size(); ++k) {
        if (k > 0) stagger.push_back(wait(kBarStagger));
        const int t = kBarTools[k];
        // The tool's distance to its home is measured when its turn comes, not when the chain is
        // built, so it starts from wherever the tool is by then.
        stagger.push_back(call([this, t] {
            if (engine::Node* tool = m_tools[t])
                tool->runAction(engine::EaseBackOut::create(
                    engine::MoveBy::create(kBarSlideTime, m_toolHomes[t] - tool->getPosition())));
        }));
    }
    // The scene runs the staircase, so a missing tool does not hold up the ones after it. The
    // returned 0.9 s is when the last tool sets off; its own 0.3 s slide runs on after that.
    runAction(engine::Sequence::create(std::move(stagger)));
    return kBarOpenTime;
}

// ---- entry and hints

void GamePlaySceneRepairing::onActivityEntered() {
    playEffectWithDelay("repairing/s-musicSyatem.mp3", kStartVoiceDelay, this);
    const float opening = toggleLeftBtns();
    // The first tool bobs and answers after 0.9 s, while the voice line starts at 2.2 s, so the
    // child need not wait for the voice.
    runAction(engine::Sequence::create(wait(opening), call([this] {
                                           nextHint();
                                           startIdleExpressions();
                                       })));
}

void GamePlaySceneRepairing::nextHint() {
    // m_step doubles as the index of the tool, so callers raise it before they ask for the hint.
    // The range test keeps a step past the last tool from reading outside the array; the gate
    // opens either way.
    if (m_step >= 0 && m_step < kToolCount) shakeNode(m_tools[m_step], 0.0f, kBobDistance, kBobTime);
    enableTouch();
}

void GamePlaySceneRepairing::objectsHome(std::initializer_list<int> objects) {
    for (int i : objects) resetPosition(m_objects[i], m_objectHomes[i]);
}

// Starts the fades and returns at once; a chain that depends on their end has to wait for
// `duration` itself. Missing objects are skipped.
void GamePlaySceneRepairing::fadeObjects(std::initializer_list<int> objects, bool in, float duration) {
    for (int i : objects) {
        if (!m_objects[i]) continue;
        if (in)
            m_objects[i]->runAction(engine::FadeIn::create(duration));
        else
            m_objects[i]->runAction(engine::FadeOut::create(duration));
    }
}

// ---- touches

bool GamePlaySceneRepairing::activityTouchBegan(Vec2 point) {
    // Only the current tool answers; the others are passed over.
    const int step = m_step;
    // The result is false only when a tap has started its tool's job. A miss and the pick-up of a
    // dragged tool both return true.
    if (step < 0 || step >= kToolCount || !m_tools[step]) return true;
    if (!m_tools[step]->getBoundingBox().containsPoint(point)) return true;
    if (isDragStep(step)) {
        startDrag(step);
        return true;
    }
    tap(step);
    return false;
}

void GamePlaySceneRepairing::activityTouchMoved(Vec2 point) {
    const int step = m_step;
    // Three things must hold: an open gate, a step that has a tool, and that tool in the finger's
    // hold. hit() closes the gate and drops the tool, so further moves of the same finger cannot
    // score a second hit.
    if (!isTouchEnabled() || step < 0 || step >= kToolCount || !isDragging(step)) return;
    m_drag.follow(point);
    // Tested after the tool has followed the finger, so the hit comes on contact, without waiting
    // for the finger to lift.
    if (dragHits(step)) hit(step);
}

// Ends a drag that met no target: the tool is released and stays the current one, so the child can
// try again.
void GamePlaySceneRepairing::activityTouchEnded(Vec2) {
    const int step = m_step;
    if (!isTouchEnabled() || step < 0 || step >= kToolCount || !isDragging(step)) return;
    m_drag.release();
    // Undoes the enlargement of startDrag, from 0.4 back to 0.35. The battery of step 2 is not
    // scaled there and so is left out here too.
    if (step != 2) m_tools[step]->runAction(engine::ScaleTo::create(kScaleTime, kRestingScale));
}

// ---- taps

void GamePlaySceneRepairing::tap(int step) {
    engine::Node* tool = m_tools[step];
    onBtnTouchStatic(tool, true, true, true);
    stopSparkleAndEyes();
    // The same five tools as kBarTools. The bar is open when one of them is tapped, so this toggle
    // closes it and clears the left side for the step's work.
    if (step == 0 || step == 3 || step == 5 || step == 7 || step == 12) toggleLeftBtns();
    engine::Node* overlay = m_objects[kOverlay];
    switch (step) {
    case 0:
        if (!overlay) return;
        // The overlay itself runs the chain, so its 0.3 s fade is finished before the objects come
        // in. The hint follows 0.3 + 0.3 + 0.5 = 1.1 s after the tap; the last 0.5 s is the time
        // tool 1 needs to slide home.
        overlay->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeTime), call([this] { objectsHome({6, 7, 8}); }),
                                                    wait(0.3f), call([this] {
                                                        ++m_step;
                                                        objectsHome({kPanel});
                                                        resetPosition(m_tools[1], m_toolHomes[1]);
                                                    }),
                                                    wait(0.5f), call([this] { nextHint(); })));
        break;
    case 1:
        runAction(engine::Sequence::create(call([this] {
                                               setPositionScreenLeft(m_tools[1], m_toolHomes[1], kSlideTime);
                                               setPositionScreenLeft(m_objects[kPanel], m_objectHomes[kPanel], kSlideTime);
                                           }),
                                           wait(0.3f), call([this] {
                                               // The step goes up before nextHint, which bobs the
                                               // tool m_step points at; in the other order tool 1
                                               // would bob again.
                                               ++m_step;
                                               resetPosition(m_tools[2], m_toolHomes[2]);
                                               nextHint();
                                           })));
        break;
    case 3:
    case 5: {
        if (!overlay) return;
        // Step 3 leads to hammer 4 and step 5 to hammer 6. The call-backs keep their own copies of
        // these numbers, as they run long after tap() has returned.
        const int hammer = step + 1;
        overlay->runAction(engine::Sequence::create(
            engine::FadeIn::create(kFadeTime), call([this, step] {
                // The first chair's crooked piece is an object of its own, number 10, and needs
                // its own slide and fade. The second chair's is a child of object 12 and comes
                // along with it.
                if (step == 3) {
                    objectsHome({9, 10});
                    fadeObjects({10}, true, kFadeTime);
                } else {
                    objectsHome({12});
                }
            }),
            wait(0.3f), call([this, hammer] {
                ++m_step;
                objectsHome({kPanel});
                resetPosition(m_tools[hammer], m_toolHomes[hammer]);
                if (m_tools[hammer]) m_tools[hammer]->runAction(engine::FadeIn::create(kFadeTime));
            }),
            wait(0.5f), call([this] {
                nextHint();
                playEffect("repairing/s-hammer.mp3", false);
            })));
        break;
    }
    case 7:
        if (!overlay) return;
        // The fades of 13 to 15 are only started here, so they run beside the overlay's own fade.
        // The three buckets and the trowel then slide up together, though only tool 8 answers at
        // first.
        overlay->runAction(engine::Sequence::create(call([this] { fadeObjects({13, 14, 15}, true, kFadeTime); }),
                                                    engine::FadeIn::create(kFadeTime), call([this] {
                                                        for (int t : {8, 9, 10, 11}) resetPosition(m_tools[t], m_toolHomes[t]);
                                                    }),
                                                    wait(0.5f), call([this] {
                                                        ++m_step;
                                                        nextHint();
                                                        playEffect("repairing/s-cement.mp3", false);
                                                    })));
        break;
    case 8:
    case 9:
    case 10: pour(step); break;
    case 11: smooth(); break;
    case 12: paint(); break;
    default: break;
    }
}

// ---- drags

void GamePlaySceneRepairing::startDrag(int step) {
    engine::Node* tool = m_tools[step];
    m_drag.pickUp(tool, m_toolHomes[step], kHeldToolZ, "", true);
    if (m_indication) {
        const HandRow& hand = handFor(step);
        // The hand keeps the rotation of its last use, so it is turned before it is shown.
        if (engine::Sprite* sprite = m_indication->getHand()) sprite->setRotation(hand.rotation);
        m_indication->showIndication(hand.position, hand.dx, hand.dy, kHandSwing);
    }
    if (step != 2) tool->runAction(engine::ScaleTo::create(kScaleTime, kHeldScale));
}

bool GamePlaySceneRepairing::dragHits(int step) const {
    switch (step) {
    case 2: return m_drag.overlaps(m_objects[6]);
    case 4: return m_drag.overlaps(m_objects[9]) || m_drag.overlaps(m_objects[10]);
    case 6: return m_drag.overlaps(m_objects[12]);
    default: return false;
    }
}

// The tool is dropped, not released, because the sequence that follows moves it on from where it
// touched the target. The gate is closed before that sequence starts and stays closed until its
// hint.
void GamePlaySceneRepairing::hit(int step) {
    if (m_indication) m_indication->hideIndication(0.0f);
    stopSparkleAndEyes();
    m_drag.drop();
    disableTouch();
    if (step == 2)
        runMusicSystemHit();
    else
        runHammerHit(step);
}

void GamePlaySceneRepairing::runMusicSystemHit() {
    engine::Node* battery = m_tools[2];
    // Raised before the battery moves, so these two are drawn over siblings with a lower z order.
    for (int i : {7, 8})
        if (m_objects[i]) m_objects[i]->setLocalZOrder(kFrontZ);
    battery->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, {574, 342}), engine::MoveTo::create(0.3f, {592, 345}), call([this] {
            // Object 7 needs 0.5 s and has the following 1 s wait to do it in, before the close-up
            // fades. Emitter 0, the one on object 4, starts at the same moment and is not stopped
            // in this chain.
            if (m_objects[7]) m_objects[7]->runAction(engine::MoveTo::create(0.5f, {454, 300}));
            if (m_emitters[0]) m_emitters[0]->resetSystem();
        }),
        wait(1.0f), call([this] { fadeObjects({kOverlay, 6, 7, 8}, false, kFadeTime); }), engine::FadeOut::create(kFadeTime),
        wait(0.4f), call([this] { toggleLeftBtns(); }), wait(kBarOpenTime), call([this] {
            ++m_step;
            nextHint();
        })));
}

void GamePlaySceneRepairing::runHammerHit(int step) {
    engine::Node* hammer = m_tools[step];
    const bool firstChair = step == 4;
    // Null when the set lacks the piece; the hammer then swings without turning anything.
    engine::Node* crooked = firstChair ? m_objects[10] : (m_objects[12] ? m_objects[12]->getChildByName("c1") : nullptr);
    // Degrees for one knock. Two knocks turn the first chair's piece by 2 x 9.865 = 19.73 and the
    // second's by -18.
    const float turn = firstChair ? 9.865f : -9.0f;
    // One knock takes 0.3 + 0.3 + 0.2 = 0.8 s. The piece turns on its own node, so the closing
    // wait is what keeps the next swing from starting before the turn is done.
    const engine::RefPtr<engine::FiniteTimeAction> knock = engine::Sequence::create(
        engine::EaseCubicActionIn::create(engine::RotateBy::create(0.3f, 25.0f)),
        engine::EaseCubicActionOut::create(engine::RotateBy::create(0.3f, -25.0f)), call([crooked, turn] {
            if (crooked) crooked->runAction(engine::RotateBy::create(0.2f, turn));
        }),
        wait(0.2f));
    // The part both chairs share: reach the piece, knock twice (1.6 s), hold for 1.6 s, then send
    // the panel off to the left and the hammer to the right. The branches below add how the
    // close-up ends.
    engine::Sequence::Parts parts{
        engine::MoveTo::create(0.5f, firstChair ? Vec2{539, 266} : Vec2{479, 220}),
        call([this] { playEffect("repairing/hammer.mp3", true); }),
        engine::Repeat::create(knock, 2),
        call([this] { stopAllEffect(); }),
        wait(1.6f),
        call([this, hammer, step] {
            setPositionScreenLeft(m_objects[kPanel], m_objectHomes[kPanel], kSlideTime);
            setPositionScreenRight(hammer, m_toolHomes[step], kSlideTime);
        }),
    };
    if (firstChair) {
        parts.push_back(call([this] {
            fadeObjects({kOverlay, 9, 10}, false, kFadeTime);
            fadeObjects({19}, true, 0.5f);
        }));
        parts.push_back(engine::FadeOut::create(kFadeTime));
        parts.push_back(wait(0.9f));
        // Unlike the other phases, the hint comes as soon as the bar starts to open. Tool 5 may
        // therefore bob while it slides in, which is the case the relative moves in toggleLeftBtns
        // allow for.
        parts.push_back(call([this] {
            toggleLeftBtns();
            ++m_step;
            nextHint();
            playEffect("repairing/s-chair-fine.mp3", false);
        }));
    } else {
        parts.push_back(engine::FadeOut::create(kFadeTime));
        // Object 11 changes its image while the close-up fades over it, where the first chair
        // fades in a separate object, 19.
        parts.push_back(call([this] {
            fadeObjects({kOverlay, 12}, false, kFadeTime);
            changeTexture(dynamic_cast<engine::Sprite*>(m_objects[11]), kFixedChairImage);
        }));
        parts.push_back(wait(0.3f));
        parts.push_back(call([this] { toggleLeftBtns(); }));
        parts.push_back(wait(kBarOpenTime));
        parts.push_back(call([this] {
            ++m_step;
            nextHint();
        }));
    }
    hammer->runAction(engine::Sequence::create(std::move(parts)));
}

// ---- the floor: pouring, smoothing, painting

void GamePlaySceneRepairing::pour(int step) {
    const PourRow& row = kPours[step - 8];
    engine::Node* bucket = m_tools[step];
    engine::ParticleSystem* emitter = m_emitters[row.emitter];
    // The two moves cancel out, so each round ends where it began and the repeats do not drift.
    // Two rounds of 4 s last as long as the cement's 8 s fade.
    const engine::RefPtr<engine::FiniteTimeAction> sway =
        engine::Sequence::create(engine::MoveBy::create(2.0f, {70, 70}), engine::MoveBy::create(2.0f, {-70, -70}));
    bucket->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(1.0f, row.target), engine::RotateTo::create(1.0f, row.tilt)),
        call([this, row] { playEffect(row.loopSound, true); }), call([this, emitter, row] {
            if (emitter) emitter->resetSystem();
            if (m_objects[kCement]) m_objects[kCement]->runAction(engine::FadeTo::create(8.0f, row.opacity));
        }),
        engine::Repeat::create(sway, 2), call([this, emitter] {
            stopAllEffect();
            if (emitter) emitter->stopSystem();
        }),
        engine::Spawn::create(engine::MoveTo::create(0.5f, m_toolHomes[step]), engine::RotateTo::create(0.5f, 0.0f)),
        call([this] {
            // The voice lines go by the step just reached: after the first bucket it is 9, after
            // the second 10. After the third it is 11 and no line is played.
            ++m_step;
            nextHint();
            if (m_step == 9) playEffect("repairing/s-water.mp3", false);
            if (m_step == 10) playEffect("repairing/s-put-it-in-crack.mp3", false);
        })));
}

void GamePlaySceneRepairing::smooth() {
    engine::Node* trowel = m_tools[11];
    // The four sides add up to zero, so the trowel is back at its start after each square. Three
    // squares of 2.8 s make 8.4 s, just enough to cover the cement's 8 s fade.
    const engine::RefPtr<engine::FiniteTimeAction> square =
        engine::Sequence::create(engine::MoveBy::create(0.7f, {0, 20}), engine::MoveBy::create(0.7f, {20, 0}),
                                 engine::MoveBy::create(0.7f, {0, -20}), engine::MoveBy::create(0.7f, {-20, 0}));
    trowel->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.0f, {400, 238}), call([this] {
            fadeObjects({kCement}, true, 8.0f);
            playEffect("repairing/1.mp3", true);
        }),
        engine::Repeat::create(square, 3), call([this] { stopAllEffect(); }),
        engine::MoveTo::create(0.5f, m_toolHomes[11]), call([this] {
            fadeObjects({18}, true, kFadeTime);
            // The cement's long fade-in is over by now, so the two fades of object 16 do not work
            // against each other.
            fadeObjects({kOverlay, 13, 14, 15, kCement}, false, 0.5f);
            // The buckets stayed in view after their pours; they leave together with the trowel.
            for (int t : {8, 9, 10, 11}) setPositionScreenButtom(m_tools[t], m_toolHomes[t], kFadeTime);
        }),
        wait(0.5f), call([this] { toggleLeftBtns(); }), wait(kBarOpenTime), call([this] {
            ++m_step;
            nextHint();
            playEffect("repairing/s-paint-brush.mp3", false);
        })));
}

void GamePlaySceneRepairing::paint() {
    engine::Node* brush = m_tools[12];
    // The moves are relative and cancel out, while the rotations are absolute, so each stroke
    // swings between 3 and -81 degrees whatever the brush's angle was. Three strokes of 3 s match
    // the 9 s of the fades and the tint.
    const engine::RefPtr<engine::FiniteTimeAction> stroke = engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.5f, {300, 0}), engine::RotateTo::create(1.5f, 3.0f)),
        engine::Spawn::create(engine::MoveBy::create(1.5f, {-300, 0}), engine::RotateTo::create(1.5f, -81.0f)));
    // The brush belongs to the bar, so the tap has just sent it off to the left for kBarCloseTime,
    // 0.5 s. The 0.9 s wait lets that slide end first; otherwise two moves would pull at the brush
    // at once.
    brush->runAction(engine::Sequence::create(
        wait(0.9f), engine::Spawn::create(engine::MoveTo::create(0.5f, {151, 114}), engine::ScaleTo::create(0.5f, 0.7f)),
        call([this] {
            playEffect("repairing/2.mp3", true);
            fadeObjects({17, 18}, false, 9.0f);
            if (m_floor) m_floor->runAction(engine::TintBy::create(9.0f, -180, 0, 0));
        }),
        engine::Repeat::create(stroke, 3), call([this, brush] {
            stopAllEffect();
            setPositionScreenLeft(brush, m_toolHomes[12], kSlideTime);
        }),
        wait(0.5f), call([this] {
            // 13 lies outside the tool range, so the touch handlers pass over every touch although
            // the gate is open again. It is set before the gate opens for that reason.
            m_step = kStepCount;
            enableTouch();
            runCompletionSequence();
        })));
}
