/*
 * Gives a screen's nodes their motion, sounds and touch feedback, mostly by building an engine
 * action, handing it to the node and keeping no handle to it. Moves are relative, so a return home
 * and a bob can run on one node together; stopping the node's actions ends both. Touch handlers
 * build on this: a press stops the tool where it stands, and its release glides it home and may
 * restart the bob. The sound switch, touch gate, tutorial hand and particle bursts are shared
 * members, and the helpers test the hand, burst and button pointers because a screen may not have
 * set them.
 */
#include "framework/animations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/screen_parts.h"
#include "settings/settings_keys.h"

namespace {
using framework::kDesignHeight;
using framework::kDesignWidth;
// Where the parking moves send a node: this far past the edge of the design area.
constexpr float kParkMargin = 50.0f;
constexpr float kResetTime = 0.5f;
constexpr float kBlinkFadeTime = 0.05f;
constexpr float kBlinkPause = 5.0f;
constexpr float kEndedShakeDistance = 10.0f;
constexpr float kEndedShakeTime = 0.4f;

// A move to `target` made as a move by the distance still to go: it adds up with other moves of the
// node (a bob started beside it) instead of overwriting them every frame, and reaches the target
// when nothing else moves the node.
engine::RefPtr<engine::FiniteTimeAction> easedMoveTo(engine::Node* node, float duration, engine::Vec2 target) {
    // The distance is measured when the action is built, not when it starts: a node at (100, 200)
    // sent to (300, 200) gets a move by (200, 0). Run it at once, since a shift in between shifts
    // the end point too. The node must not be null.
    return engine::EaseCubicActionInOut::create(engine::MoveBy::create(duration, target - node->getPosition()));
}
}  // namespace

// ---- construction

Animations::Animations() {
    app::Settings::set(app::kTouchState, true);
    secondConstructor();
}

Animations::~Animations() { secondDestructor(); }

// Can be called again to reset the step, gate, texts and sounds; the coin, button and burst
// pointers are left as they are.
void Animations::secondConstructor() {
    m_step = 0;
    m_touchEnabled = false;
    for (std::string& text : m_scratchTexts) text.clear();
    m_buttonSound = kButtonSound;
    m_completionSound = kCompletionSound;
    // Must be read before the volume is set on the next line, which depends on it.
    m_soundOn = app::Settings::get(app::kSound);
    m_audio.setbackGroundMusicVolume(m_soundOn ? 1.0f : 0.0f);
}

// Run from the destructor body, this releases the hand while the other members and the base class
// still exist. A second call does nothing.
void Animations::secondDestructor() { m_indication.reset(); }

// ---- touch flags and screen switch

void Animations::enableSceneTouch() { app::Settings::set(app::kTouchState, true); }

void Animations::disableSceneTouch() { app::Settings::set(app::kTouchState, false); }

void Animations::runScene(engine::Scene* scene) {
    if (!scene) return;
    engine::Director::getInstance().replaceScene(scene, kSceneFadeTime, engine::Color3B::black());
}

void Animations::closeForLeaving(engine::MenuItem* pressed) {
    engine::Director::getInstance().getEventDispatcher().removeAllEventListeners();
    if (pressed) pressed->setEnabled(false);
}

// The temporary reference keeps the new scene alive until runScene returns, so the director must
// hold its own by then.
void Animations::openScreen(framework::Screen target) { runScene(framework::ScreenRoutes::create(target).get()); }

// ---- sound button

engine::RefPtr<engine::MenuItemImage> Animations::getSoundButton(engine::Vec2 position) {
    const char* image = m_soundOn ? kSoundOnImage : kSoundOffImage;
    // The button belongs to this screen's menu, so it never outlives the screen it calls.
    engine::RefPtr<engine::MenuItemImage> button =
        engine::MenuItemImage::create(image, image, [this](engine::Ref* sender) { menuSoundCallback(sender); });
    button->setPosition(position);
    return button;
}

void Animations::menuSoundCallback(engine::Ref* sender) {
    // The button reacts only once the screen has stored it in m_soundButton. The null test keeps a
    // null sender from matching a button that is not set yet.
    if (sender && sender == static_cast<engine::Ref*>(m_soundButton)) toggleSound();
}

void Animations::toggleSound() {
    const char* image = nullptr;
    if (m_soundOn) {
        app::Settings::set(app::kSound, false);
        m_soundOn = false;
        m_audio.setbackGroundMusicVolume(0.0f);
        image = kSoundOffImage;
    } else {
        app::Settings::set(app::kSound, true);
        m_soundOn = true;
        m_audio.setbackGroundMusicVolume(1.0f);
        image = kSoundOnImage;
    }
    // The setting, switch and volume have already changed, so toggling works on a screen without a
    // button.
    if (!m_soundButton) return;
    // A node has one parent, so the pressed look is a second sprite of the same image.
    m_soundButton->setNormalImage(engine::Sprite::create(image));
    m_soundButton->setSelectedImage(engine::Sprite::create(image));
}

// ---- looping movements

void Animations::shakeNode(engine::Node* node, float dx, float dy, float duration) {
    if (!node) return;
    const engine::Vec2 delta{dx, dy};
    // The two moves cancel out, so each cycle of twice `duration` ends where it began and the bob
    // never drifts. Nothing is stopped first: a second call adds a second bob.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(duration, delta), engine::MoveBy::create(duration, -delta))));
}

void Animations::scaleUpDown(engine::Node* node, float duration, float scaleA, float scaleB) {
    if (!node) return;
    auto cycle = engine::Sequence::create(engine::DelayTime::create(duration), engine::ScaleTo::create(duration, scaleA),
                                          engine::DelayTime::create(duration), engine::ScaleTo::create(duration, scaleB));
    // The easing bends the progress of the whole cycle, pauses included, so the four parts do not
    // take equal real time. With a duration of 0.5 one cycle lasts 2 seconds and ends at scaleB.
    node->runAction(engine::RepeatForever::create(engine::EaseBounceInOut::create(cycle)));
}

void Animations::eyeBlink(engine::Node* blink, float closedTime) {
    if (!blink) return;
    // The node is the closed-eye picture: visible means shut. The first blink starts at once, and
    // with a closedTime of 0.2 they repeat every 0.05 + 0.2 + 0.05 + 5 = 5.3 seconds.
    blink->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(kBlinkFadeTime), engine::DelayTime::create(closedTime),
                                 engine::FadeOut::create(kBlinkFadeTime), engine::DelayTime::create(kBlinkPause))));
}

// ---- returning and parking

void Animations::resetPosition(engine::Node* node, engine::Vec2 position, bool stopFirst) {
    if (!node) return;
    // Without the stop, moves still running add their remaining distance, and the node ends away
    // from `position`.
    if (stopFirst) node->stopAllActions();
    node->runAction(easedMoveTo(node, kResetTime, position));
}

void Animations::resetPosition(engine::Node* node, engine::Vec2 position) { resetPosition(node, position, true); }

engine::Vec2 Animations::parkedPosition(const engine::Node* node, engine::Vec2 position, ParkEdge edge) {
    const engine::Size size = node->getContentSize();
    // A node 120 wide goes to x = -170 on the left. Its full size plus the margin clears the edge
    // for any anchor from 0 to 1. The content size is used, so the node's own scale is not
    // counted.
    switch (edge) {
    case ParkEdge::Left: return {-kParkMargin - size.width, position.y};
    case ParkEdge::Right: return {size.width + kDesignWidth + kParkMargin, position.y};
    case ParkEdge::Bottom: return {position.x, -kParkMargin - size.height};
    }
    return position;
}

void Animations::parkAtOnce(engine::Node* node, ParkEdge edge) {
    if (node) node->setPosition(parkedPosition(node, node->getPosition(), edge));
}

// The node also glides to position.y, not just sideways. Running actions are not stopped, so a bob
// goes on during the move; the right and bottom versions work the same way.
void Animations::setPositionScreenLeft(engine::Node* node, engine::Vec2 position, float duration) {
    if (!node) return;
    node->runAction(easedMoveTo(node, duration, parkedPosition(node, position, ParkEdge::Left)));
}

void Animations::setPositionScreenRight(engine::Node* node, engine::Vec2 position, float duration) {
    if (!node) return;
    node->runAction(easedMoveTo(node, duration, parkedPosition(node, position, ParkEdge::Right)));
}

void Animations::setPositionScreenButtom(engine::Node* node, engine::Vec2 position, float duration) {
    if (!node) return;
    node->runAction(easedMoveTo(node, duration, parkedPosition(node, position, ParkEdge::Bottom)));
}

// ---- touch feedback

void Animations::onBtnTouchStatic(engine::Node* node, bool hideHand, bool playSound, bool lockTouch) {
    if (node) node->stopAllActions();
    // Only closes the gate; the screen has to call enableTouch to open it again.
    if (lockTouch) m_touchEnabled = false;
    if (hideHand && m_indication) m_indication->hideIndication(0.0f);
    if (playSound) m_audio.playEffect(m_buttonSound, false);
}

void Animations::onBtnTouchDrag(engine::Node* node, bool playSound) {
    if (node) node->stopAllActions();
    if (playSound) m_audio.playEffect(m_buttonSound, false);
}

void Animations::onBtnTouchEnded(engine::Node* node, engine::Vec2 position, bool shake, bool stopSounds,
                                 bool hideHand) {
    // Has to come before the bob, because it stops all of the node's actions. The two then
    // overlap: the glide takes 0.5 seconds, while the bob rises 10 and falls back every 0.8, so
    // the node settles into bobbing between `position` and 10 above it.
    resetPosition(node, position);
    if (shake) shakeNode(node, 0.0f, kEndedShakeDistance, kEndedShakeTime);
    if (hideHand && m_indication) m_indication->hideIndication(0.0f);
    if (stopSounds) m_audio.stopAllEffect();
}

// ---- finger feedback

void Animations::fingerFeedbackBegan(engine::Vec2 point, std::span<const EyeFollow> eyes) {
    if (m_littleExplosion) {
        // Placed before the restart so that the new particles start under the finger.
        m_littleExplosion->setPosition(point);
        m_littleExplosion->resetSystem();
    }
    for (const EyeFollow& e : eyes) iMover(e.range, e.eye, e.rest, point);
}

void Animations::fingerFeedbackMoved(engine::Vec2 point, std::span<const EyeFollow> eyes) {
    if (m_littleExplosion) m_littleExplosion->setPosition(point);
    for (const EyeFollow& e : eyes) iMover(e.range, e.eye, e.rest, point);
}

void Animations::fingerFeedbackEnded(std::span<const EyeFollow> eyes) {
    if (m_littleExplosion) m_littleExplosion->stopSystem();
    putEyesAtRest(eyes);
}

// Sets the positions directly and, unlike iMover, leaves any action on an eye running.
void Animations::putEyesAtRest(std::span<const EyeFollow> eyes) {
    for (const EyeFollow& e : eyes)
        if (e.eye) e.eye->setPosition(e.rest);
}

// ---- pupils

void Animations::iMover(float range, engine::Node* eye, engine::Vec2 restPosition, engine::Vec2 touch) {
    if (!eye) return;
    // A move still running on the eye would overwrite the position set below.
    eye->stopAllActions();
    // The eye's own transform applied to its position value: the screens' pupils are placed so
    // that this is the point the offsets are measured from.
    const engine::Vec2 e = eye->convertToWorldSpace(eye->getPosition());
    engine::Log::debug(kLogTag, "eye position  = %f,%f", static_cast<double>(e.x), static_cast<double>(e.y));
    // Only zero or non-zero matters here; the quadrant number itself goes no further than the log.
    const int quadrant = getQuardent(e, touch);
    engine::Vec2 p = e;
    if (quadrant != 0) {
        // The divisor is the distance to the right edge for touches on either side. A touch on
        // that edge gives an offset of exactly `range`; for an eye at three quarters of the width,
        // a touch at x = 0 gives -0.75 / 0.25 = -3 times `range`. The next line does the same with
        // the top edge.
        p.x = restPosition.x + range * (touch.x - e.x) / (kDesignWidth - e.x);
        p.y = restPosition.y + range * (touch.y - e.y) / (kDesignHeight - e.y);
    }
    // A mend: the formula's offset is not bounded (an eye point near the top or right edge
    // multiplies it), so the pupils are held inside the eye. The eyes node's content size is the
    // box its pupils may travel in, as the character's layout fixes it; no size, no bound.
    const engine::Size box = eye->getContentSize();
    const float radius = 0.5f * std::min(box.width, box.height);
    const engine::Vec2 offset{p.x - restPosition.x, p.y - restPosition.y};
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Shortens the offset but keeps its direction. A 40 by 24 box gives a radius of 12, so an
    // offset of (30, 40), length 50, becomes (7.2, 9.6).
    if (radius > 0.0f && std::isfinite(length) && length > radius)
        p = {restPosition.x + offset.x * radius / length, restPosition.y + offset.y * radius / length};
    eye->setPosition(p);  // a divisor of 0 gives a non-finite point, which the node refuses
    engine::Log::debug(kLogTag, "%d", quadrant);
}

int Animations::getQuardent(engine::Vec2 a, engine::Vec2 b) const {
    // The comparisons are strict, so a shared x or y falls through to 0. From (100, 100), the
    // point (50, 160) is in quadrant 2.
    if (a.x < b.x && a.y < b.y) return 1;
    if (a.x > b.x && a.y < b.y) return 2;
    if (a.x > b.x && a.y > b.y) return 3;
    if (a.x < b.x && a.y > b.y) return 4;
    return 0;
}

// ---- geometry

bool Animations::checkCollosion(engine::Node* a, engine::Node* b) const {
    if (!a || !b) return false;
    // Each box is in its own node's parent space, so the answer holds only for nodes whose parents
    // share one space.
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

engine::Rect Animations::getChildRect(engine::Node* parent, engine::Node* child) const {
    if (!parent || !child) return {};
    const engine::Rect box = child->getBoundingBox();
    // Only the corner goes through the parent's transform; the size is passed on unchanged,
    // whatever the parent's scale or rotation.
    return {parent->getNodeToParentTransform().apply(box.origin), box.size};
}

// ---- particle bursts

engine::ParticleSystem* Animations::renderExplosion(engine::Node* parent, int zOrder) {
    engine::RefPtr<engine::ParticleSystem> burst = engine::ParticleSystem::create(kExplosionFile);
    burst->setPosition(framework::kDesignCentre);
    if (parent) parent->addChild(burst, zOrder);
    burst->stopSystem();
    // Without a parent, the local reference is the only one held here and ends on return, so null
    // is returned instead of a pointer that may dangle.
    return parent ? burst.get() : nullptr;
}

engine::ParticleSystem* Animations::renderLittleExplosion(engine::Node* parent, int zOrder) {
    engine::RefPtr<engine::ParticleSystem> burst = engine::ParticleSystem::create(kLittleExplosionFile);
    // Particles start between 15 and 25 in size and shrink towards 10. No position is set here;
    // fingerFeedbackBegan places the burst.
    burst->setStartSize(20.0f);
    burst->setStartSizeVar(5.0f);
    burst->setEndSize(10.0f);
    if (parent) parent->addChild(burst, zOrder);
    burst->stopSystem();
    return parent ? burst.get() : nullptr;
}

void Animations::startExplosion(float delay) {
    // The wait runs on the screen node itself, so stopping that node's actions cancels it. The
    // burst is looked up when the wait ends, and the sound plays even without one.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
        if (m_explosion) m_explosion->resetSystem();
        m_audio.playEffect(m_completionSound, false);
    })));
}

// ---- voice clips

void Animations::playRandomExpression(const std::string& prefix, int first, int count) {
    if (count <= 0) return;
    // lrand48 is never negative, so first = 3 and count = 4 give clips 3 to 6. The guard above
    // avoids a division by zero.
    const long n = lrand48() % count + first;
    m_audio.playEffect(prefix + std::to_string(n) + ".mp3", false);
}

void Animations::playRandomChatter(const std::string& prefix, int first, int count) {
    // A count of 0 or less returns before the draw and uses up no random number.
    if (count <= 0) return;
    // Drawn whether or not it is heard, so the game's later draws do not depend on the voices.
    const long n = lrand48() % count + first;
    m_audio.playChatter(prefix + std::to_string(n) + ".mp3");
}

// ---- layout and sprite helpers

int Animations::getAnimationTotalFrames(engine::Timeline* timeline, const std::string& animationName) const {
    if (!timeline) return 0;
    const engine::AnimationInfo* info = timeline->getAnimationInfo(animationName);
    // This is the distance between the two frames: 10 to 45 gives 35, not the 36 frames counted
    // with both ends.
    return info ? info->endFrame - info->startFrame : 0;
}

void Animations::changeTexture(engine::Sprite* sprite, const std::string& file) {
    if (sprite) sprite->setTexture(file);
}
