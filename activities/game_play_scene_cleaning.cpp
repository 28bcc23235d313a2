// The cleaning activity's steps, in the order the child meets them: the brush's three spots, the
// dustbin, the two rubbings, the rubbish; then the camera's picture and its way back when the
// picture or the photo scene fails.
#include "activities/game_play_scene_cleaning.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"

namespace {
constexpr const char* kBrushSound = "cleaning/floor-brush.mp3";
constexpr const char* kRubbingSound = "cleaning/rubbing.mp3";
constexpr const char* kDustbinSound = "cleaning/dustbin.mp3";
constexpr const char* kSpongeVoice = "cleaning/s-sponge.mp3";
constexpr const char* kRubbishVoice = "cleaning/s-put-in-dustbin.mp3";
constexpr const char* kPhotoVoice = "s-end.mp3";
constexpr const char* kCameraSound = "sounds/camera.mp3";
constexpr const char* kPhotoChime = "sounds/completion.mp3";

// The brush at a spot.
constexpr float kBrushGoTime = 0.7f;
constexpr float kBrushScrubScale = 0.5f;
constexpr float kSpotFadeTime = 3.2f;
constexpr float kScrubTurn = 20.0f;
constexpr float kScrubTurnTime = 0.4f;
constexpr unsigned kScrubStrokes = 3;
constexpr float kBrushStraightenTime = 0.3f;
constexpr float kBrushRestTime = 0.3f;
constexpr float kBrushHomeTime = 0.4f;
constexpr float kBrushHomeScale = 0.25f;
// The dustbin and the rubbing tools.
constexpr float kBinArrivalTime = 0.5f;
constexpr float kSpongeScaleTime = 0.2f;
constexpr float kSpongeHeldScale = 0.5f;
constexpr float kSpongeRestScale = 0.3f;
constexpr float kStandLeaveTime = 0.5f;
constexpr int kRubStep = -1;  // opacity per finger movement over a stain
// The tutorial hand.
constexpr float kHandSwing = 0.3f;
constexpr float kHandRotationSponge = -90.0f;
const engine::Vec2 kHandSponge{755, 96};
const engine::Vec2 kHandCloth{692, 161};
const engine::Vec2 kHandRubbish{861, 291};
// A piece of rubbish going into the bin: over the opening, then down into it.
constexpr float kDropTime = 0.4f;
constexpr float kDropTurn = 90.0f;
constexpr float kSinkTurn = 190.0f;
const engine::Vec2 kOverBin{868, 268};
const engine::Vec2 kIntoBin{870, 211};

bool contains(engine::Node* node, engine::Vec2 point) { return node && node->getBoundingBox().containsPoint(point); }
}  // namespace

const std::array<GamePlaySceneCleaning::Spot, GamePlaySceneCleaning::kSpotCount> GamePlaySceneCleaning::kSpots = {{
    {{197, 191}, 2},
    {{454, 223}, 3},
    {{559, 155}, 1},
}};

// ---- creation and entry

bool GamePlaySceneCleaning::createActivityObjects() {
    for (int i = 0; i < kToolCount; ++i) {
        m_tools[i] = m_set->getChildByName("btn" + std::to_string(i));
        if (m_tools[i]) m_toolHomes[i] = m_tools[i]->getPosition();
    }
    for (int i = 0; i < kObjectCount; ++i) {
        const bool onBin = i == kBinStainA || i == kBinStainB;
        engine::Node* parent = onBin ? m_objects[kDustbin] : m_set;
        m_objects[i] = parent ? parent->getChildByName("fixed" + std::to_string(i)) : nullptr;
        if (m_objects[i]) m_objectHomes[i] = m_objects[i]->getPosition();
    }
    m_stand = m_set->getChildByName("stand");
    // The dustbin waits past the right edge until tool 1 calls it.
    setPositionScreenRight(m_objects[kDustbin], m_objectHomes[kDustbin], 0.0f);
    return true;
}

void GamePlaySceneCleaning::onActivityEntered() {
    enableTouch();
    bob(m_tools[m_step], kBobTime);
    startIdleExpressions();
}

// ---- touches

bool GamePlaySceneCleaning::activityTouchBegan(engine::Vec2 point) {
    const int c = m_step;
    if (c == kBrush && contains(m_tools[kBrush], point)) {
        onBtnTouchStatic(m_tools[kBrush], true, true, true);
        calmFinger();
        scrubNextSpot();
        return false;
    }
    if (c == kBinCaller && contains(m_tools[kBinCaller], point)) {
        onBtnTouchStatic(m_tools[kBinCaller], true, true, true);
        calmFinger();
        bringDustbin();
        return true;
    }
    if ((c == kSponge || c == kCloth) && contains(m_tools[c], point)) {
        pickUpRubbingTool(c);
        return true;
    }
    if (c >= kFirstRubbish && c < kToolCount) pickUpRubbish(point);
    return true;
}

void GamePlaySceneCleaning::activityTouchMoved(engine::Vec2 point) {
    const int c = m_step;
    if (!m_touchEnabled || c < kSponge || c >= kToolCount || !isDragging(c)) return;
    m_drag.follow(point);
    if (c == kSponge) {
        rubDustbin();
    } else if (c == kCloth) {
        rubSetStain();
    } else if (m_drag.overlaps(m_objects[kDustbin])) {
        hideHand();
        calmFinger();
        m_drag.drop();
        m_done[c] = true;
        disableTouch();
        dropInDustbin(c);
    }
}

void GamePlaySceneCleaning::activityTouchEnded(engine::Vec2) {
    const int c = m_step;
    if (!m_touchEnabled || c < kSponge || c >= kToolCount || !isDragging(c)) return;
    releaseCurrentTool();
}

void GamePlaySceneCleaning::releaseCurrentTool() {
    const int c = m_step;
    if (c == kSponge) {
        m_drag.release();
        m_tools[c]->runAction(engine::ScaleTo::create(kSpongeScaleTime, kSpongeRestScale));
        return;
    }
    sendHomeStill(c);
    if (c >= kFirstRubbish) nextRubbish();
}

void GamePlaySceneCleaning::sendHomeStill(int tool) {
    m_drag.drop();
    onBtnTouchEnded(m_tools[tool], m_toolHomes[tool], false, true, true);
}

// ---- the floor brush and the dustbin

void GamePlaySceneCleaning::scrubNextSpot() {
    engine::Node* brush = m_tools[kBrush];
    const Spot& spot = kSpots[m_spotCount];
    engine::Node* dirt = m_objects[spot.object];
    brush->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kBrushGoTime, kBrushScrubScale),
                              engine::MoveTo::create(kBrushGoTime, spot.brushAt)),
        engine::CallFunc::create([this, dirt] {
            playEffect(kBrushSound, true);
            if (dirt) dirt->runAction(engine::FadeOut::create(kSpotFadeTime));
        }),
        engine::Repeat::create(engine::Sequence::create(engine::RotateBy::create(kScrubTurnTime, kScrubTurn),
                                                        engine::RotateBy::create(kScrubTurnTime, -kScrubTurn)),
                               kScrubStrokes),
        engine::CallFunc::create([this] { stopAllEffect(); }),
        engine::RotateTo::create(kBrushStraightenTime, 0.0f), engine::DelayTime::create(kBrushRestTime),
        engine::CallFunc::create([this, brush] {
            if (++m_spotCount == kSpotCount) {
                brush->runAction(engine::Spawn::create(engine::ScaleTo::create(kBrushHomeTime, kBrushHomeScale),
                                                       engine::MoveTo::create(kBrushHomeTime, m_toolHomes[kBrush])));
                m_spotCount = 0;
                m_step = kBinCaller;
            }
            // After the first and second spot the brush bobs where it stands.
            bob(m_tools[m_step], kBobTime);
            enableTouch();
        })));
}

void GamePlaySceneCleaning::bringDustbin() {
    engine::Node* bin = m_objects[kDustbin];
    resetPosition(bin, m_objectHomes[kDustbin]);
    m_step = kSponge;
    bin->runAction(engine::Sequence::create(engine::DelayTime::create(kBinArrivalTime), engine::CallFunc::create([this] {
                                                bob(m_tools[kSponge], kBobTime);
                                                enableTouch();
                                                playEffect(kSpongeVoice, false);
                                            })));
}

// ---- rubbing

void GamePlaySceneCleaning::pickUpRubbingTool(int tool) {
    m_drag.pickUp(m_tools[tool], m_toolHomes[tool], kHeldToolZ, kRubbingSound);
    if (tool == kSponge) {
        m_tools[tool]->runAction(engine::ScaleTo::create(kSpongeScaleTime, kSpongeHeldScale));
        showHand(kHandRotationSponge, kHandSponge, 10, 0);
    } else {
        showHand(0.0f, kHandCloth, 0, 10);
    }
}

void GamePlaySceneCleaning::rubDustbin() {
    engine::Node* bin = m_objects[kDustbin];
    engine::Node* stainA = m_objects[kBinStainA];
    engine::Node* stainB = m_objects[kBinStainB];
    const engine::Rect sponge = m_tools[kSponge]->getBoundingBox();
    const bool touching = (stainA && sponge.intersectsRect(getChildRect(bin, stainA))) ||
                          (stainB && sponge.intersectsRect(getChildRect(bin, stainB)));
    if (!touching) return;
    hideHand();
    // Both stains fade together; the first one alone decides when the bin is clean.
    const activities::ToolDrag::Rub rubbed = activities::ToolDrag::rub(stainA, kRubStep, true);
    activities::ToolDrag::rub(stainB, kRubStep, true);
    if (rubbed != activities::ToolDrag::Rub::Done) return;
    if (stainB) stainB->setOpacity(0);
    stopAllEffect();
    calmFinger();
    m_drag.finish();
    m_tools[kSponge]->runAction(engine::ScaleTo::create(kSpongeScaleTime, kSpongeRestScale));
    m_step = kCloth;
    bob(m_tools[kCloth], kBobTime);
    playEffect(kSpongeVoice, false);
}

void GamePlaySceneCleaning::rubSetStain() {
    engine::Node* stain = m_objects[kSetStain];
    if (!m_drag.overlaps(stain)) return;
    hideHand();
    if (activities::ToolDrag::rub(stain, kRubStep, true) != activities::ToolDrag::Rub::Done) return;
    stopAllEffect();
    calmFinger();
    m_drag.finish();
    m_step = kFirstRubbish;
    bob(m_tools[kFirstRubbish], kBobTime);
    // The tool stand and the cleaning tools make room for the rubbish.
    setPositionScreenLeft(m_stand, m_stand ? m_stand->getPosition() : engine::Vec2{}, kStandLeaveTime);
    for (int i = kBrush; i <= kCloth; ++i) setPositionScreenLeft(m_tools[i], m_toolHomes[i], kStandLeaveTime);
    playEffect(kRubbishVoice, false);
}

// ---- rubbish

void GamePlaySceneCleaning::pickUpRubbish(engine::Vec2 point) {
    int hit = -1;
    for (int i = kFirstRubbish; i < kToolCount && hit < 0; ++i)
        if (!m_done[i] && contains(m_tools[i], point)) hit = i;
    if (hit < 0) return;
    m_step = hit;
    m_drag.pickUp(m_tools[hit], m_toolHomes[hit], kHeldToolZ, "");
    showHand(0.0f, kHandRubbish, 0, 10);
    for (int i = kFirstRubbish; i < kToolCount; ++i) {
        if (m_done[i] || i == hit || !m_tools[i]) continue;
        m_tools[i]->stopAllActions();
        // A piece stopped on its way home (or mid-bob) still comes to rest at home.
        if (m_tools[i]->getPosition() != m_toolHomes[i]) resetPosition(m_tools[i], m_toolHomes[i]);
    }
}

void GamePlaySceneCleaning::dropInDustbin(int piece) {
    m_tools[piece]->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateBy::create(kDropTime, kDropTurn), engine::MoveTo::create(kDropTime, kOverBin)),
        engine::CallFunc::create([this] { playEffect(kDustbinSound, false); }),
        engine::CallFunc::create([this] { checkRubbish(); }),
        engine::Spawn::create(engine::RotateBy::create(kDropTime, kSinkTurn), engine::MoveTo::create(kDropTime, kIntoBin),
                              engine::ScaleTo::create(kDropTime, 0.0f))));
}

void GamePlaySceneCleaning::checkRubbish() {
    for (int i = kFirstRubbish; i < kToolCount; ++i)
        if (!m_done[i]) {
            nextRubbish();
            return;
        }
    runCompletionSequence();
}

void GamePlaySceneCleaning::nextRubbish() {
    for (int i = kFirstRubbish; i < kToolCount; ++i)
        if (!m_done[i]) {
            m_step = i;
            bob(m_tools[i], kBobTime);
            enableTouch();
            return;
        }
}

// ---- small helpers

void GamePlaySceneCleaning::bob(engine::Node* node, float halfPeriod) { shakeNode(node, 0.0f, kBobDistance, halfPeriod); }

void GamePlaySceneCleaning::showHand(float rotation, engine::Vec2 at, int dx, int dy) {
    // Every earlier showing was hidden in an earlier frame (a hide and a show in one frame would
    // end the show with the hide).
    if (!m_indication) return;
    if (engine::Sprite* hand = m_indication->getHand()) hand->setRotation(rotation);
    m_indication->showIndication(at, dx, dy, kHandSwing);
}

void GamePlaySceneCleaning::hideHand() {
    if (m_indication) m_indication->hideIndication(0.0f);
}

void GamePlaySceneCleaning::calmFinger() {
    stopSparkleAndEyes();
}

// ---- the photo

void GamePlaySceneCleaning::onCameraPressed() {
    if (m_takingPhoto) return;
    m_takingPhoto = true;
    m_camera->setEnabled(false);
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    m_savedListeners = dispatcher.getRegistrations();
    dispatcher.removeAllEventListeners();
    playEffect(kPhotoVoice, false);
    playEffect(kCameraSound, false);
    playEffect(kPhotoChime, false);
    hideForPhoto();
    engine::Renderer* renderer = engine::Renderer::getAttached();
    if (!renderer) {
        resumeAfterPhoto("there is no renderer to take the picture");
        return;
    }
    engine::RefPtr<GamePlaySceneCleaning> self(this);  // the answer comes a frame later
    renderer->captureScreen([self](bool ok, const std::string& path) { self->onScreenShot(ok, path); }, kPhotoFile);
}

void GamePlaySceneCleaning::hideForPhoto() {
    std::vector<engine::Node*> hide = {m_menu, m_explosion, m_blinks[0], m_blinks[1], m_stand};
    for (int i = kBrush; i <= kCloth; ++i) hide.push_back(m_tools[i]);
    if (m_indication) hide.push_back(m_indication->getHand());
    m_hiddenForPhoto.clear();
    for (engine::Node* node : hide) {
        if (!node) continue;
        m_hiddenForPhoto.emplace_back(node, node->isVisible());
        node->setVisible(false);
    }
    // The steps under way wait for the answer, so none of them starts a sound or a move meanwhile.
    m_pausedForPhoto.clear();
    for (engine::Node* tool : m_tools)
        if (tool) m_pausedForPhoto.push_back(tool);
    if (m_objects[kDustbin]) m_pausedForPhoto.push_back(m_objects[kDustbin]);
    for (engine::Node* node : m_pausedForPhoto) node->pause();
}

void GamePlaySceneCleaning::onScreenShot(bool ok, const std::string& path) {
    if (!m_takingPhoto) return;
    if (!ok) {
        engine::Log::debug(kLogTag, "cleaning: the picture \"%s\" could not be written", path.c_str());
        resumeAfterPhoto("the picture failed");
        return;
    }
    engine::RefPtr<engine::Scene> photo = framework::ScreenRoutes::create(framework::Screen::Photo);
    if (!photo) {
        resumeAfterPhoto("the photo scene could not be made");
        return;
    }
    m_takingPhoto = false;
    // A paused node must not stay paused in the engine's books after it is gone.
    for (engine::Node* node : m_pausedForPhoto) node->resume();
    m_pausedForPhoto.clear();
    cleanup();
    engine::Director::getInstance().replaceScene(photo, kPhotoFadeTime);
    m_menu->setVisible(true);
}

void GamePlaySceneCleaning::resumeAfterPhoto(const char* why) {
    engine::Log::debug(kLogTag, "cleaning: no photo scene (%s); the activity goes on", why);
    m_takingPhoto = false;
    for (const auto& [node, wasVisible] : m_hiddenForPhoto) node->setVisible(wasVisible);
    m_hiddenForPhoto.clear();
    for (engine::Node* node : m_pausedForPhoto) node->resume();
    m_pausedForPhoto.clear();
    engine::Director::getInstance().getEventDispatcher().restoreRegistrations(m_savedListeners);
    m_savedListeners.clear();
    m_camera->setEnabled(true);
    // The finger that held a tool was let go with the listeners: the tool goes back as on a release.
    if (m_touchEnabled && m_step >= kSponge && m_step < kToolCount && isDragging(m_step)) releaseCurrentTool();
    // The button's press stopped the layer's actions, the idle voices among them.
    startIdleExpressions();
}
