// Animations: the middle class of the screens' base chain. It carries the state every screen has
// (the touch gate, the step index, the sound switch and its button, the coin overlay, the tutorial
// hand, the two particle bursts, the button and completion sounds) and the small services all
// screens share: the touch flags, the switch to another screen (0.4 s fade through black), the
// sound button, and the toolbox of node effects (bobbing, blinking, pupils that follow the finger,
// returning and parking tools, particle bursts, random voice clips, geometry tests).
//
// Construction writes "touchState" = true and then runs secondConstructor, which copies "KSound"
// into the sound switch and sets the music volume from it. The effects keep no state of their own:
// each lives in the actions the engine runs on its node. Random choices use lrand48, never seeded.
// Index: fields; construction; touch flags and screen switch; sound button; effects.
// Depends on: framework (loadBanner, Music, Indication, Coins), engine (actions, render, widgets,
// layout timelines, director), settings/settings_keys.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/math/rect.h"
#include "framework/indication.h"
#include "framework/load_banner.h"
#include "framework/music.h"
#include "framework/screen_routes.h"

namespace engine {
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
class Timeline;
}  // namespace engine
class Coins;

class Animations : public loadBanner {
public:
    static constexpr const char* kSoundOnImage = "btn-sounfOn.png";
    static constexpr const char* kSoundOffImage = "btn-soundOff.png";
    static constexpr const char* kButtonSound = "selection.mp3";
    static constexpr const char* kCompletionSound = "completion.mp3";
    static constexpr const char* kExplosionFile = "complitionExplosion.plist";
    static constexpr const char* kLittleExplosionFile = "clickingEffect.plist";
    static constexpr float kSceneFadeTime = 0.4f;

    // ---- construction
    void secondConstructor();
    void secondDestructor();

    // ---- touch flags: the screen's own gate, and the stored flag that nothing reads
    void enableTouch() { m_touchEnabled = true; }
    void disableTouch() { m_touchEnabled = false; }
    void enableSceneTouch();
    void disableSceneTouch();
    bool isTouchEnabled() const { return m_touchEnabled; }
    int32_t getStep() const { return m_step; }

    // ---- screen switch: a fade of kSceneFadeTime through black
    void runScene(engine::Scene* scene);
    // Leaving for another screen, in two steps for a screen that animates between them. First no
    // touch or key reaches any screen until the next one registers its own, and the pressed button
    // (may be null) cannot be pressed twice; then the target's new scene, made through the screen
    // routes after the clearing (its own listeners are registered as it is made), and the fade.
    void closeForLeaving(engine::MenuItem* pressed);
    void openScreen(framework::Screen target);
    void leaveScreen(engine::MenuItem* pressed, framework::Screen target) {
        closeForLeaving(pressed);
        openScreen(target);
    }

    // ---- sound button
    // An image button showing the sound state, at `position`; pressing it toggles the sound. The
    // screen keeps it in m_soundButton and puts it into its menu.
    engine::RefPtr<engine::MenuItemImage> getSoundButton(engine::Vec2 position);
    // Toggles only when `sender` is this screen's sound button.
    void menuSoundCallback(engine::Ref* sender);
    // Flips "KSound", the switch, the music volume (1 or 0) and the button's image.
    void toggleSound();
    bool isSoundOn() const { return m_soundOn; }
    engine::MenuItemImage* soundButton() const { return m_soundButton; }

    // ---- looping movements (run until the node's actions stop)
    void shakeNode(engine::Node* node, float dx, float dy, float duration);
    void scaleUpDown(engine::Node* node, float duration, float scaleA, float scaleB);
    void eyeBlink(engine::Node* blink, float closedTime);

    // ---- returning and parking
    void resetPosition(engine::Node* node, engine::Vec2 position, bool stopFirst);
    void resetPosition(engine::Node* node, engine::Vec2 position);
    // The edges past which the parking helpers below send a node, and where it then stands: past
    // the edge by its own size and a margin, the other coordinate kept from `position`.
    enum class ParkEdge { Left, Right, Bottom };
    static engine::Vec2 parkedPosition(const engine::Node* node, engine::Vec2 position, ParkEdge edge);
    // Puts the node there at once, from where it stands (what waits off the screen from the start).
    static void parkAtOnce(engine::Node* node, ParkEdge edge);
    void setPositionScreenLeft(engine::Node* node, engine::Vec2 position, float duration);
    void setPositionScreenRight(engine::Node* node, engine::Vec2 position, float duration);
    void setPositionScreenButtom(engine::Node* node, engine::Vec2 position, float duration);

    // ---- touch feedback for tools and buttons
    void onBtnTouchStatic(engine::Node* node, bool hideHand, bool playSound, bool lockTouch);
    void onBtnTouchDrag(engine::Node* node, bool playSound);
    void onBtnTouchEnded(engine::Node* node, engine::Vec2 position, bool shake, bool stopSounds, bool hideHand);

    // ---- finger feedback: the little explosion under the finger, and pupils that follow it
    struct EyeFollow {
        float range;
        engine::Node* eye;  // null: that girl has no pupils to move
        engine::Vec2 rest;  // the pupil's position when looking straight ahead
    };
    // Touch began: the burst moves to `point` (screen-layer space) and restarts; each eye looks there.
    void fingerFeedbackBegan(engine::Vec2 point, std::span<const EyeFollow> eyes);
    // Touch moved: the burst follows without restarting, and so do the eyes.
    void fingerFeedbackMoved(engine::Vec2 point, std::span<const EyeFollow> eyes);
    // Touch ended or cancelled: the burst stops and every eye is back at rest at once.
    void fingerFeedbackEnded(std::span<const EyeFollow> eyes);
    static void putEyesAtRest(std::span<const EyeFollow> eyes);

    // ---- pupils that follow the finger
    // Moves `eye` from its rest position a little toward `touch` (screen-layer space), never
    // farther from it than half the smaller side of the eye node's content size (when it has one).
    void iMover(float range, engine::Node* eye, engine::Vec2 restPosition, engine::Vec2 touch);
    // Quadrant of b seen from a: 1 up-right, 2 up-left, 3 down-left, 4 down-right, 0 when level
    // or plumb.
    int getQuardent(engine::Vec2 a, engine::Vec2 b) const;

    // ---- geometry
    bool checkCollosion(engine::Node* a, engine::Node* b) const;
    // The child's box in the parent's space, its origin carried into the parent's own parent space.
    engine::Rect getChildRect(engine::Node* parent, engine::Node* child) const;

    // ---- particle bursts (made once, dormant until started)
    engine::ParticleSystem* renderExplosion(engine::Node* parent, int zOrder);
    engine::ParticleSystem* renderLittleExplosion(engine::Node* parent, int zOrder);
    // After `delay`: restarts the explosion and plays the completion sound.
    void startExplosion(float delay);

    // ---- voice clips: plays prefix + (lrand48() % count + first) + ".mp3"
    void playRandomExpression(const std::string& prefix, int first, int count);
    // The same draw, played as idle chatter (Music::playChatter): skipped while a voice speaks.
    void playRandomChatter(const std::string& prefix, int first, int count);

    // ---- layout and sprite helpers
    // End frame minus start frame of the named animation; 0 when the timeline has no such one.
    int getAnimationTotalFrames(engine::Timeline* timeline, const std::string& animationName) const;
    void changeTexture(engine::Sprite* sprite, const std::string& file);

protected:
    Animations();
    ~Animations() override;

    // ---- fields, in this order; all are cleared before the constructor body runs
    Music m_audio;                              // the chain's own helpers play through it
    Coins* m_coins = nullptr;                   // set by activities and the photo scene; owned by the child list
    std::unique_ptr<Indication> m_indication;   // made by screens that show the hand
    bool m_touchEnabled = false;                // the screen's touch gate
    int32_t m_step = 0;                         // index of the current step of an activity
    std::array<std::string, 4> m_scratchTexts;  // asset prefixes or sound names of a screen's own
    std::string m_completionSound;
    std::string m_buttonSound;
    engine::ParticleSystem* m_explosion = nullptr;        // set from renderExplosion; owned by the tree
    engine::ParticleSystem* m_littleExplosion = nullptr;  // set from renderLittleExplosion; owned by the tree
    bool m_soundOn = false;                               // copy of "KSound"
    engine::MenuItemImage* m_soundButton = nullptr;       // set by the screen; owned by its menu
};
