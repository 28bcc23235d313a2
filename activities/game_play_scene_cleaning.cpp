// The cleaning activity's steps, in the order the child meets them: the brush's three spots, the
// dustbin, the two rubbings, the rubbish; then the camera's picture and its way back when the
// picture or the photo scene fails.
#include "activities/game_play_scene_cleaning.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_capture.h"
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

// The activity's own moves, a line each: times in seconds, turns in degrees, the scales factors of
// the tool's size.
struct Moves {
    // The brush at a spot.
    float brushGoTime = 0.7f, brushScrubScale = 0.5f;
    float spotFadeTime = 3.2f;
    float scrubTurn = 20.0f, scrubTurnTime = 0.4f;
    unsigned scrubStrokes = 3;
    float brushStraightenTime = 0.3f, brushRestTime = 0.3f;
    float brushHomeTime = 0.4f, brushHomeScale = 0.25f;
    // The dustbin and the rubbing tools.
    float binArrivalTime = 0.5f;
    float spongeScaleTime = 0.2f, spongeHeldScale = 0.5f, spongeRestScale = 0.3f;
    float standLeaveTime = 0.5f;
    // A piece of rubbish going into the bin: over the opening (kOverBin), then down into it (kIntoBin).
    float dropTime = 0.4f, dropTurn = 90.0f, sinkTurn = 190.0f;
};
constexpr Moves kMoves{};
const engine::Vec2 kOverBin{868, 268};
const engine::Vec2 kIntoBin{870, 211};
// The tutorial hand while a tool is held.
constexpr activities::HandPose kHandSponge{-90.0f, {755, 96}, 10, 0};
constexpr activities::HandPose kHandCloth{0.0f, {692, 161}, 0, 10};
constexpr activities::HandPose kHandRubbish{0.0f, {861, 291}, 0, 10};

// A null node counts as a miss, so a tool that the set lacks simply cannot be tapped.
bool contains(engine::Node* node, engine::Vec2 point) { return node && node->getBoundingBox().containsPoint(point); }
}  // namespace

// scrubNextSpot indexes this table with m_spotCount, and the object numbers do not follow the row
// order: the first tap sends the brush to (197, 191) and fades "fixed2", the second fades
// "fixed3", the third "fixed1".
const std::array<GamePlaySceneCleaning::Spot, GamePlaySceneCleaning::kSpotCount> GamePlaySceneCleaning::kSpots = {{
    {{197, 191}, 2},
    {{454, 223}, 3},
    {{559, 155}, 1},
}};

using activities::hook;
using activities::StepKind;
using Cleaning = GamePlaySceneCleaning;

// A piece of rubbish: dragged into the dustbin, let go without a bob.
activities::ToolStep GamePlaySceneCleaning::rubbishStep() {
    return {.kind = StepKind::DragToTarget, .targets = {kDustbin, -1}, .hand = kHandRubbish,
            .onDone = hook(&Cleaning::dropInDustbin), .bobsWhenLetGo = false};
}

const std::array<activities::ToolStep, GamePlaySceneCleaning::kToolCount> GamePlaySceneCleaning::kSteps = {{
    {.onDone = hook(&Cleaning::scrubNextSpot)},
    {.onDone = hook(&Cleaning::bringDustbin)},
    {.kind = StepKind::RubOff, .targets = {kBinStainA, -1}, .prompt = kSpongeVoice, .loopSound = kRubbingSound,
     .hand = kHandSponge, .onDone = hook(&Cleaning::spongeDone)},
    {.kind = StepKind::RubOff, .targets = {kSetStain, -1}, .prompt = kSpongeVoice, .loopSound = kRubbingSound,
     .hand = kHandCloth, .onDone = hook(&Cleaning::clothDone), .bobsWhenLetGo = false},
    rubbishStep(), rubbishStep(), rubbishStep(), rubbishStep(), rubbishStep(),
}};

// ---- creation and entry

bool GamePlaySceneCleaning::createActivityObjects() {
    steps().attach(m_set);
    for (int i = 0; i < kObjectCount; ++i) {
        const bool onBin = i == kBinStainA || i == kBinStainB;
        engine::Node* parent = onBin ? m_objects[kDustbin] : m_set;
        m_objects[i] = parent ? parent->getChildByName("fixed" + std::to_string(i)) : nullptr;
        if (m_objects[i]) m_objectHomes[i] = m_objects[i]->getPosition();
    }
    steps().setTargets(m_objects);
    m_stand = m_set->getChildByName("stand");
    // The dustbin waits past the right edge until tool 1 calls it.
    parkAtOnce(m_objects[kDustbin], ParkEdge::Right);
    return true;
}

void GamePlaySceneCleaning::onActivityEntered() {
    steps().offer();
    startIdleExpressions();
}

// ---- the steps that differ: any piece of rubbish not yet in the bin, the sponge's two stains

int GamePlaySceneCleaning::toolUnder(engine::Vec2 point) {
    if (m_step < kFirstRubbish) return ActivityScene::toolUnder(point);
    for (int i = kFirstRubbish; i < kToolCount; ++i)
        if (!m_done[i] && contains(getTool(i), point)) return i;
    return -1;
}

void GamePlaySceneCleaning::toolPickedUp(int step) {
    if (step == kSponge)
        getTool(step)->runAction(engine::ScaleTo::create(kMoves.spongeScaleTime, kMoves.spongeHeldScale));
    if (step < kFirstRubbish) return;
    for (int i = kFirstRubbish; i < kToolCount; ++i) {
        engine::Node* piece = getTool(i);
        if (m_done[i] || i == step || !piece) continue;
        piece->stopAllActions();
        // A piece stopped on its way home (or mid-bob) still comes to rest at home.
        if (piece->getPosition() != getToolHome(i)) resetPosition(piece, getToolHome(i));
    }
}

void GamePlaySceneCleaning::toolLetGo(int step) {
    if (step == kSponge)
        getTool(step)->runAction(engine::ScaleTo::create(kMoves.spongeScaleTime, kMoves.spongeRestScale));
    if (step >= kFirstRubbish) nextRubbish();
}

activities::ToolDrag::Rub GamePlaySceneCleaning::rubStep(int step, int delta) {
    if (step != kSponge) return ActivityScene::rubStep(step, delta);
    engine::Node* bin = m_objects[kDustbin];
    engine::Node* stainA = m_objects[kBinStainA];
    engine::Node* stainB = m_objects[kBinStainB];
    const engine::Rect sponge = getTool(kSponge)->getBoundingBox();
    const bool touching = (stainA && sponge.intersectsRect(getChildRect(bin, stainA))) ||
                          (stainB && sponge.intersectsRect(getChildRect(bin, stainB)));
    if (!touching) return activities::ToolDrag::Rub::Missed;
    // Both stains fade together; the first one alone decides when the bin is clean.
    const activities::ToolDrag::Rub rubbed = activities::ToolDrag::rub(stainA, delta, true);
    activities::ToolDrag::rub(stainB, delta, true);
    if (rubbed == activities::ToolDrag::Rub::Done && stainB) stainB->setOpacity(0);
    return rubbed;
}

// ---- the floor brush and the dustbin

void GamePlaySceneCleaning::scrubNextSpot(int) {
    engine::Node* brush = getTool(kBrush);
    const Spot& spot = kSpots[m_spotCount];
    engine::Node* dirt = m_objects[spot.object];
    brush->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kMoves.brushGoTime, kMoves.brushScrubScale),
                              engine::MoveTo::create(kMoves.brushGoTime, spot.brushAt)),
        engine::CallFunc::create([this, dirt] {
            playEffect(kBrushSound, true);
            if (dirt) dirt->runAction(engine::FadeOut::create(kMoves.spotFadeTime));
        }),
        engine::Repeat::create(
            engine::Sequence::create(engine::RotateBy::create(kMoves.scrubTurnTime, kMoves.scrubTurn),
                                     engine::RotateBy::create(kMoves.scrubTurnTime, -kMoves.scrubTurn)),
            kMoves.scrubStrokes),
        engine::CallFunc::create([this] { stopAllEffect(); }),
        engine::RotateTo::create(kMoves.brushStraightenTime, 0.0f), engine::DelayTime::create(kMoves.brushRestTime),
        engine::CallFunc::create([this, brush] {
            if (++m_spotCount == kSpotCount) {
                brush->runAction(
                    engine::Spawn::create(engine::ScaleTo::create(kMoves.brushHomeTime, kMoves.brushHomeScale),
                                          engine::MoveTo::create(kMoves.brushHomeTime, getToolHome(kBrush))));
                m_spotCount = 0;
                m_step = kBinCaller;
            }
            // After the first and second spot the brush bobs where it stands.
            steps().offer();
        })));
}

void GamePlaySceneCleaning::bringDustbin(int) {
    engine::Node* bin = m_objects[kDustbin];
    resetPosition(bin, m_objectHomes[kDustbin]);
    m_step = kSponge;
    bin->runAction(engine::Sequence::create(engine::DelayTime::create(kMoves.binArrivalTime),
                                            engine::CallFunc::create([this] { steps().offer(); })));
}

// ---- what the rubbings leave

void GamePlaySceneCleaning::spongeDone(int) {
    getTool(kSponge)->runAction(engine::ScaleTo::create(kMoves.spongeScaleTime, kMoves.spongeRestScale));
    steps().advanceTo(kCloth);
}

void GamePlaySceneCleaning::clothDone(int) {
    steps().advanceTo(kFirstRubbish);
    // The tool stand and the cleaning tools make room for the rubbish.
    setPositionScreenLeft(m_stand, m_stand ? m_stand->getPosition() : engine::Vec2{}, kMoves.standLeaveTime);
    for (int i = kBrush; i <= kCloth; ++i) setPositionScreenLeft(getTool(i), getToolHome(i), kMoves.standLeaveTime);
    playEffect(kRubbishVoice, false);
}

// ---- rubbish

void GamePlaySceneCleaning::dropInDustbin(int piece) {
    m_done[piece] = true;
    getTool(piece)->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateBy::create(kMoves.dropTime, kMoves.dropTurn),
                              engine::MoveTo::create(kMoves.dropTime, kOverBin)),
        engine::CallFunc::create([this] { playEffect(kDustbinSound, false); }),
        engine::CallFunc::create([this] { checkRubbish(); }),
        engine::Spawn::create(engine::RotateBy::create(kMoves.dropTime, kMoves.sinkTurn),
                              engine::MoveTo::create(kMoves.dropTime, kIntoBin),
                              engine::ScaleTo::create(kMoves.dropTime, 0.0f))));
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
            steps().advanceTo(i);
            return;
        }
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
    engine::ScreenCapture* capture = engine::ScreenCapture::attached();
    if (!capture) {
        resumeAfterPhoto("there is no renderer to take the picture");
        return;
    }
    engine::RefPtr<GamePlaySceneCleaning> self(this);  // the answer comes a frame later
    capture->captureScreen([self](bool ok, const std::string& path) { self->onScreenShot(ok, path); }, kPhotoFile);
}

void GamePlaySceneCleaning::hideForPhoto() {
    std::vector<engine::Node*> hide = {m_menu, m_explosion, m_blinks[0], m_blinks[1], m_stand};
    for (int i = kBrush; i <= kCloth; ++i) hide.push_back(getTool(i));
    if (m_indication) hide.push_back(m_indication->getHand());
    m_hiddenForPhoto.clear();
    for (engine::Node* node : hide) {
        if (!node) continue;
        m_hiddenForPhoto.emplace_back(node, node->isVisible());
        node->setVisible(false);
    }
    // The steps under way wait for the answer, so none of them starts a sound or a move meanwhile.
    m_pausedForPhoto.clear();
    for (int i = 0; i < kToolCount; ++i)
        if (engine::Node* tool = getTool(i)) m_pausedForPhoto.push_back(tool);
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
    if (m_touchEnabled && isDragging(m_step)) steps().letGo();
    // The button's press stopped the layer's actions, the idle voices among them.
    startIdleExpressions();
}

engine::Node* GamePlaySceneCleaning::wayOn() const { return m_camera; }
