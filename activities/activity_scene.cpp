// The skeleton's initialisation runs its steps in a fixed order (the comments number them); the
// activity's own objects come at step 13, between the ambient animations and the characters.
#include "activities/activity_scene.h"

#include <cassert>
#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/input/touch.h"
#include "engine/layout/layout_reader.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/coins.h"
#include "framework/indication.h"
#include "framework/screen_parts.h"
#include "promotion/screens/exit_menu.h"

namespace activities {

using framework::Screen;
namespace {

using framework::kBurstZ;
using framework::kCoinsZ;
using framework::kLevelUpZ;
constexpr double kWaveStagger = 0.3;
constexpr float kPopupScaleTime = 0.3f;
constexpr float kStarHoldTime = 2.0f;
constexpr float kWiggleDistance = 10.0f;
constexpr float kWiggleTime = 0.5f;
// The hint's hand swings up and down by this, each way in this time.
constexpr int kHintSwing = 10;
constexpr float kHintSwingTime = 0.3f;

engine::RefPtr<engine::FiniteTimeAction> cubicScaleTo(float duration, float scale) {
    return engine::EaseCubicActionInOut::create(engine::ScaleTo::create(duration, scale));
}

// Runs a fresh timeline of `file` on `target` and starts `animation` looping after `delay`; the
// delay is an action on the target, so it ends with the target's actions.
void loopAfter(engine::Node* target, const std::string& file, const std::string& animation, float delay) {
    if (!target) return;
    engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(file);
    target->runAction(timeline);
    engine::Timeline* raw = timeline.get();
    if (delay <= 0.0f) {
        raw->play(animation, true);
        return;
    }
    engine::RefPtr<engine::Timeline> keep = timeline;
    target->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::CallFunc::create([keep, animation] { keep->play(animation, true); })));
}

}  // namespace

namespace {
const ActivityRow& rowNamed(std::string_view className) {
    const ActivityRow* row = ActivityRegistry::byClassName(className);
    assert(row && "an activity class has a row in the registry in use");
    return *row;
}
}  // namespace

ActivityScene::ActivityScene(std::string_view className)
    : m_values(rowNamed(className)), m_screen(ActivityRegistry::screenOf(rowNamed(className))) {}

// ---- initialisation

bool ActivityScene::init() {
    // 1. The layer.
    if (!loadAd::init()) return false;
    // 2. The texture cache was emptied by the screen factory, before construction.
    // 3. Banner squeeze (the photo activities squeeze after their overlay).
    if (!m_values.style.cameraHiddenAtFirst) setSceneScale(this);
    // 4. Coin overlay.
    attachCoins();
    if (m_values.style.cameraHiddenAtFirst) setSceneScale(this);
    // 5. Physics activities: the accelerometer, with a listener that does nothing.
    if (m_values.style.physics) listenToAcceleration();
    // 6. Touches: one by one, swallowed, at the layer's scene-graph priority.
    m_touchListener = listenToTouches(true);
    // 7. Buttons and their menu.
    createButtons();
    // 8. The interstitial loading screen over the scene.
    attachLoadingScreen();
    // 9. The two bursts, both dormant.
    m_explosion = renderExplosion(this, kBurstZ);
    m_littleExplosion = renderLittleExplosion(this, kBurstZ);
    // 10. The tutorial hand (the photo activities make theirs later).
    if (!m_values.style.cameraHiddenAtFirst) m_indication = std::make_unique<Indication>(this, m_values.style.handZ);
    // 11. The set and its main timeline (not started).
    loadSet();
    // 12. Ambient animations.
    startAmbientAnimations();
    if (m_values.style.cameraHiddenAtFirst) m_indication = std::make_unique<Indication>(this, m_values.style.handZ);
    // 13. The activity's own objects.
    if (!createActivityObjects()) return false;
    // 14. Characters.
    findCharacters();
    // 15. Exit dialog.
    attachExitDialog();
    // 16. The black band above the design area.
    framework::addBlackBand(this);
    // 17.
    return true;
}

void ActivityScene::attachCoins() {
    engine::RefPtr<Coins> coins = Coins::createCoins();
    if (!coins) return;
    addChild(coins, kCoinsZ);
    m_coins = coins.get();
    m_coins->setLevel(m_values.style.level);
    if (m_values.bucketPosition) m_coins->setBucketPosition(*m_values.bucketPosition);
}

void ActivityScene::loadSet() {
    m_set = framework::addFullScreenSet(this, m_values.layoutFile, m_values.style.layoutZ);
    engine::RefPtr<engine::Timeline> mainTimeline = engine::LayoutReader::createTimeline(m_values.layoutFile);
    m_set->runAction(mainTimeline);
    m_mainTimeline = mainTimeline.get();
}

void ActivityScene::createButtons() {
    auto handler = [this](engine::Ref* sender) { eventHandler(sender); };
    engine::RefPtr<engine::MenuItemImage> home = engine::MenuItemImage::create(kHomeImage, kHomeImage, handler);
    home->setPosition(m_values.buttons.home);
    engine::RefPtr<engine::MenuItemImage> next = engine::MenuItemImage::create(kNextImage, kNextImage, handler);
    next->setPosition(m_values.buttons.next);
    m_home = home.get();
    m_next = next.get();
    std::vector<engine::MenuItem*> items = {m_home, m_next};
    engine::RefPtr<engine::MenuItemImage> camera;
    if (m_values.buttons.camera) {
        camera = engine::MenuItemImage::create(kCameraImage, kCameraImage, handler);
        camera->setPosition(*m_values.buttons.camera);
        if (m_values.style.cameraHiddenAtFirst) camera->setVisible(false);
        m_camera = camera.get();
        items.push_back(m_camera);
    }
    engine::RefPtr<engine::MenuItemImage> sound = getSoundButton(m_values.buttons.sound);
    m_soundButton = sound.get();
    items.push_back(m_soundButton);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create(items);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, m_values.style.menuZ);
    m_menu = menu.get();
}

void ActivityScene::attachLoadingScreen() { loadInterAd(this, m_menu); }

void ActivityScene::attachExitDialog() {
    // It owns the back key; the activity registers no key listener of its own.
    exitMenu::addExitMenu(m_menu, this);
}

void ActivityScene::startAmbientAnimations() {
    // Delays accumulate in double precision and are handed over as floats.
    double waveDelay = 0.0;
    for (int n = 1; n <= m_values.waveAnimations; ++n) {
        std::string wave = "w";  // appended, not "w" + ...: GCC 12 warns falsely (-Wrestrict) on that
        wave += std::to_string(n);
        loopAfter(m_set, m_values.layoutFile, wave, static_cast<float>(waveDelay));
        waveDelay += kWaveStagger;
    }
    framework::startButterflies(m_set, {});
    loopAfter(m_set->getChildByName("water"), "water.csb", "water", 0.0f);
    loopAfter(m_set->getChildByName("sun"), "sun.csb", "rotate", 0.0f);
}

void ActivityScene::findCharacters() {
    for (int i = 0; i < 2; ++i) {
        m_girls[i] = follow(m_set, m_values.girls[i]);
        engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(m_values.characterFiles[i]);
        m_set->runAction(timeline);
        m_characterTimelines[i] = timeline.get();
    }
    for (int i = 0; i < 2; ++i) {
        m_eyes[i] = m_values.eyes[i].empty() ? nullptr : follow(m_girls[i], m_values.eyes[i]);
        m_eyeRest[i] = m_eyes[i] ? m_eyes[i]->getPosition() : engine::Vec2{};
        m_eyeFollowers.push_back({m_values.eyeFactors[i], m_eyes[i], m_eyeRest[i]});
        m_blinks[i] = follow(m_girls[i], {{-1, "body"}, {-1, "blink"}});
    }
    eyeBlink(m_blinks[0], kBlinkClosedTime);
    engine::Node* secondBlink = m_blinks[1];
    if (secondBlink) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kSecondBlinkDelay), engine::CallFunc::create([this, secondBlink] {
                                               eyeBlink(secondBlink, kBlinkClosedTime);
                                           })));
    }
}

engine::Node* ActivityScene::follow(engine::Node* from, const NodePath& path) {
    engine::Node* node = from;
    for (const NodeStep& step : path) {
        if (!node) return nullptr;
        node = step.name.empty() ? node->getChildByTag(step.tag) : node->getChildByName(step.name);
    }
    return node;
}

// ---- entry

void ActivityScene::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // What an activity does once it has been entered waits until the child can see it: until the
    // loading screen (and its advertisement) has gone, at once when none is up.
    whenLoadingScreenGone([this] { beginActivity(); });
}

void ActivityScene::beginActivity() {
    if (m_values.style.stopEffectsBeforeStartSound) stopAllEffect();
    playEffect(m_values.startSound, false);
    onActivityEntered();
    // A finger on the activity (a drag, a rub) is the child acting, however long it takes.
    m_stuckHint.start(this, m_values.className,
                      {[this] { return waitsForChild() && m_activityTouches.empty(); }, [this] { return hintStep(); },
                       [this] { giveHint(); }});
}

// ---- the hint for a stuck child

engine::Node* ActivityScene::wayOn() const { return m_next; }

ActivityScene::Hint ActivityScene::currentHint() const {
    if (m_taskComplete) return {wayOn(), {}};
    if (m_toolSteps && m_toolSteps->inRange(m_step)) {
        const char* prompt = m_toolSteps->row(m_step).prompt;
        return {m_toolSteps->tool(m_step), prompt ? prompt : m_values.startSound};
    }
    return {nullptr, m_values.startSound};
}

void ActivityScene::giveHint() {
    const Hint hint = currentHint();
    if (!hint.prompt.empty()) playEffect(hint.prompt, false);
    if (!hint.tool || !hint.tool->getParent() || !m_indication) return;
    // The hand's finger points up: it stands under the middle of the tool and swings up to it.
    const engine::Rect box = hint.tool->getBoundingBox();
    const engine::Vec2 middle = convertToNodeSpace(hint.tool->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    engine::Sprite* hand = m_indication->getHand();
    const float below = hand ? hand->getContentSize().height * Indication::kHandScale * 0.5f : 0.0f;
    if (hand) {
        // Whatever the hand was doing ends now (a hide's own end would come a frame later and stop
        // this showing too).
        hand->stopAllActions();
        hand->setRotation(0.0f);
    }
    m_indication->showIndication({middle.x, middle.y - below}, 0, kHintSwing, kHintSwingTime);
    m_hintHandShown = true;
}

void ActivityScene::startIdleExpressions() {
    m_idleInterval = static_cast<int>(lrand48() % 2) + 3;
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(m_idleInterval)),
        engine::CallFunc::create([this] { playRandomChatter(kExpressionPrefix, 0, kExpressionCount); }))));
}

// ---- touches

engine::Vec2 ActivityScene::touchPoint(engine::Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

void ActivityScene::addFollowingEye(engine::Node* eye, float factor) {
    if (eye) m_eyeFollowers.push_back({factor, eye, eye->getPosition()});
}

bool ActivityScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The child acts: the wait for a hint starts again, and the hint's hand goes.
    m_stuckHint.childActed();
    if (m_hintHandShown && m_indication && m_indication->getHand()) {
        // At once, not through a hide whose end (a frame later) would stop a hand the activity
        // shows for this very touch.
        m_indication->getHand()->stopAllActions();
        m_indication->getHand()->setOpacity(0);
    }
    m_hintHandShown = false;
    const engine::Vec2 point = touchPoint(touch);
    const int id = touch->getId();
    // The sparkle and the eyes follow one finger: the first one down. A finger whose end this layer
    // will not hear (not claimed, or its listener taken away for a while) leaves the place free.
    if (m_feedbackTouch && !(m_touchListener && m_touchListener->hasClaimed(*m_feedbackTouch))) m_feedbackTouch.reset();
    if (!m_feedbackTouch) {
        m_feedbackTouch = id;
        fingerFeedbackBegan(point, m_eyeFollowers);
    }
    // A touch begun while the gate is closed is claimed for the finger feedback only: the activity
    // never hears of it, neither its moves nor its end.
    m_activityTouches.erase(id);
    if (!m_touchEnabled) return true;
    const bool claimed = m_toolSteps ? m_toolSteps->began(id, point) : activityTouchBegan(point);
    if (claimed) m_activityTouches.insert(id);
    else if (m_feedbackTouch == id) m_feedbackTouch.reset();
    return claimed;
}

void ActivityScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    m_stuckHint.childActed();
    const engine::Vec2 point = touchPoint(touch);
    const int id = touch->getId();
    if (m_feedbackTouch == id) fingerFeedbackMoved(point, m_eyeFollowers);
    if (!m_activityTouches.count(id)) return;
    if (m_toolSteps) m_toolSteps->moved(id, point);
    else activityTouchMoved(point);
}

void ActivityScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const int id = touch->getId();
    if (m_feedbackTouch == id) {
        m_feedbackTouch.reset();
        fingerFeedbackEnded(m_eyeFollowers);
    }
    if (!m_activityTouches.erase(id)) return;
    if (m_toolSteps) m_toolSteps->ended(id);
    else activityTouchEnded(touchPoint(touch));
}

bool ActivityScene::activityTouchBegan(engine::Vec2) { return true; }

void ActivityScene::activityTouchMoved(engine::Vec2) {}

void ActivityScene::activityTouchEnded(engine::Vec2) {}

ToolSteps& ActivityScene::useToolSteps(std::span<const ToolStep> rows, ToolSteps::Config config) {
    m_toolSteps = std::make_unique<ToolSteps>(*this, rows, config);
    return *m_toolSteps;
}

void ActivityScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

void ActivityScene::resetEyesPosition() { putEyesAtRest(m_eyeFollowers); }

// ---- completion

void ActivityScene::runCompletionSequence() {
    playEffect(kCongratsSound, false);
    engine::RefPtr<engine::Node> popup = engine::LayoutReader::createNode(kLevelUpFile);
    engine::RefPtr<engine::Timeline> stars = engine::LayoutReader::createTimeline(kLevelUpFile);
    popup->setPosition(framework::kDesignCentre);
    popup->setAnchorPoint({0.5f, 0.5f});
    popup->setScale(0.0f);
    addChild(popup, kLevelUpZ);
    popup->runAction(stars);
    stars->gotoFrameAndPause(1);
    m_levelUp = popup.get();
    engine::Timeline* starTimeline = stars.get();
    popup->runAction(engine::Sequence::create(
        engine::CallFunc::create([this] { startExplosion(0.0f); }), cubicScaleTo(kPopupScaleTime, 1.0f),
        engine::CallFunc::create([starTimeline] { starTimeline->play("starAnimation", false); }),
        engine::DelayTime::create(kStarHoldTime), engine::CallFunc::create([this] {
            if (m_coins) m_coins->updateCoins(kCompletionCoins);
            shakeNode(wayOn(), kWiggleDistance, 0.0f, kWiggleTime);
            m_taskComplete = true;
        }),
        cubicScaleTo(kPopupScaleTime, 0.0f),
        // Shrunk to nothing, it goes: its pictures (a megabyte decoded) would otherwise stay until
        // the screen is left, and through the fade after it.
        engine::CallFunc::create([this] { m_levelUp = nullptr; }), engine::RemoveSelf::create()));
}

// ---- buttons

void ActivityScene::eventHandler(engine::Ref* sender) {
    const bool home = sender == static_cast<engine::Ref*>(m_home);
    const bool next = sender == static_cast<engine::Ref*>(m_next);
    const bool camera = m_camera && sender == static_cast<engine::Ref*>(m_camera);
    if (!home && !next && !camera) return;
    if (m_values.style.buttonsStopLayerActions) stopAllActions();
    stopAllEffect();
    playEffect(m_buttonSound, false);
    if (home) {
        leaveTo(m_home, Screen::Selection);
    } else if (next) {
        if (m_values.style.cameraHiddenAtFirst && !m_next->isVisible()) return;
        leaveTo(m_next, framework::ScreenRoutes::nextAlongChain(m_screen));
    } else if (m_camera->isVisible()) {
        onCameraPressed();
    }
}

void ActivityScene::leaveTo(engine::MenuItemImage* button, Screen target) {
    closeForLeaving(button);
    cleanup();
    openScreen(target);
}

}  // namespace activities
