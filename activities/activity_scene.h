// ActivityScene: the skeleton every activity scene is built on. It loads the activity's set, runs
// the ambient animations (water waves, butterflies, water, sun), finds the two girls, makes them
// blink and follow the finger with their eyes, creates the buttons, the coin overlay, the tutorial
// hand and the two particle bursts, and carries the idle-expression loop, the completion sequence
// (level-up popup, coins, wiggling next button) and the buttons' handler. The values in which the
// activities differ come from their row of the activity registry (activity_registry.h), found by
// the class's name; the next button opens the following activity of the chain in use.
//
// An activity derives from this class and fills in the hooks: its own objects (created while the
// scene initialises), what happens once it can be seen (entered, and its loading screen gone), its
// touch logic after the shared finger feedback; an activity played one tool a step hands its step
// rows to the tool-step runner (tool_steps.h) instead of writing touch logic. Touches are gated by
// the touch enabled flag: while it is false, a touch gives only the finger feedback and is claimed,
// so the sparkle and the eyes follow the finger until it is lifted, and the activity hears neither
// its moves nor its end: an activity sees moves and an end only for a touch whose beginning it
// claimed. A cancelled touch is handled as an ended one.
// Index: factory hooks; buttons; tool steps; the hint for a stuck child; the shared helpers; state
// for the activities; initialisation steps.
// Depends on: framework (loadAd, Coins, Indication, StuckHint, screen parts), engine (layout,
// widgets, actions, input), promotion (exitMenu), activities/activity_registry.h,
// activities/tool_steps.h, framework/screen_routes.h.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <string_view>

#include "activities/activity_registry.h"
#include "activities/tool_steps.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "framework/load_ad.h"
#include "framework/screen_parts.h"
#include "framework/stuck_hint.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Timeline;
class Touch;
class Event;
}  // namespace engine

namespace activities {

class ActivityScene : public loadAd {
public:
    static constexpr const char* kHomeImage = "btn-home.png";
    static constexpr const char* kNextImage = "btn-next.png";
    static constexpr const char* kCameraImage = "btn-camera.png";
    static constexpr const char* kBandImage = framework::kBandImage;
    static constexpr const char* kLevelUpFile = "levelUp.csb";
    static constexpr const char* kCongratsSound = "congrats.mp3";
    static constexpr const char* kExpressionPrefix = "expression/e";
    static constexpr int kExpressionCount = 7;
    static constexpr int kCompletionCoins = 10;
    static constexpr float kBlinkClosedTime = 0.07f;
    static constexpr float kSecondBlinkDelay = 0.3f;
    // The bobbing that points the child at the tool or item to use next (shakeNode straight up
    // and back): its height and the time of each half. A quicker bob keeps its own time.
    static constexpr float kBobDistance = 10.0f;
    static constexpr float kBobTime = 0.5f;
    // The z-order of a tool the finger holds (ToolDrag::pickUp): above the set's other objects.
    static constexpr int kHeldToolZ = 5;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Home, next and camera.
    void eventHandler(engine::Ref* sender);
    // Every eye that follows the finger back at its rest position at once.
    void resetEyesPosition();
    // What a tap that acts ends: the finger's sparkle stops and the eyes go back to rest.
    void stopSparkleAndEyes() { fingerFeedbackEnded(m_eyeFollowers); }

    const ActivityRow& values() const { return m_values; }
    framework::Screen getScreen() const { return m_screen; }
    engine::Node* getSet() const { return m_set; }
    engine::Node* getGirl(int i) const { return m_girls[i]; }
    engine::Node* getEyes(int i) const { return m_eyes[i]; }
    engine::Node* getBlink(int i) const { return m_blinks[i]; }
    engine::Timeline* getCharacterTimeline(int i) const { return m_characterTimelines[i]; }
    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItemImage* getHomeButton() const { return m_home; }
    engine::MenuItemImage* getNextButton() const { return m_next; }
    engine::MenuItemImage* getCameraButton() const { return m_camera; }
    // The level-up popup from the completion until it has shrunk away (null before and after).
    engine::Node* getLevelUpPopup() const { return m_levelUp; }
    Coins* getCoins() const { return m_coins; }
    engine::ParticleSystem* getSparkle() const { return m_littleExplosion; }
    Indication* getIndication() const { return m_indication.get(); }
    // The wait of the idle-expression loop, once it has started (3 or 4 s), else 0.
    int getIdleInterval() const { return m_idleInterval; }

protected:
    // `className`: the activity's kScreenName, whose row in the registry in use holds its values.
    explicit ActivityScene(std::string_view className);

    // ---- hooks for the activity
    // Step 13 of the initialisation: the activity's own objects (the set is loaded).
    virtual bool createActivityObjects() { return true; }
    // After the start sound, once the entry transition has finished and the loading screen has
    // gone (the child sees the activity from then on).
    virtual void onActivityEntered() {}
    // The activity's own began logic, for an open gate; the point is in the layer's space. The
    // answer says whether the touch is claimed (moved and ended then follow, for that touch only:
    // each finger is a touch of its own). An activity with tool steps leaves these to the runner.
    virtual bool activityTouchBegan(engine::Vec2 point);
    virtual void activityTouchMoved(engine::Vec2 point);
    virtual void activityTouchEnded(engine::Vec2 point);
    // The camera button of the activities that take a picture.
    virtual void onCameraPressed() {}

    // ---- tool steps (activities/tool_steps.h): an activity played one tool a step hands its rows
    // to the runner in createActivityObjects (then attaches it to the set); the touch hooks above
    // then go to the runner, which asks these of the activity for the steps that differ.
    ToolSteps& useToolSteps(std::span<const ToolStep> rows, ToolSteps::Config config = {});
    ToolSteps& steps() const { return *m_toolSteps; }
    // The step whose tool is under the point (default: the current step's, if it is), or -1.
    virtual int toolUnder(engine::Vec2 point) { return m_toolSteps->currentToolAt(point); }
    // Right after a drag kind's pick-up (its look while held), and after the finger let it go early.
    virtual void toolPickedUp(int step) { (void)step; }
    virtual void toolLetGo(int step) { (void)step; }
    // One rub of the step by `delta` (default: its first target, while the held tool meets it).
    virtual ToolDrag::Rub rubStep(int step, int delta) { return m_toolSteps->rubTarget(step, delta); }

    // ---- the hint for a stuck child (framework/stuck_hint.h): with the gate open and no progress
    // for 8 s, the current prompt again and the tutorial hand on the current tool, once a step.
    struct Hint {
        engine::Node* tool = nullptr;  // where the hand points; none: no hand
        std::string prompt;            // spoken again; empty: nothing said
    };
    // The current step's tool and prompt. Default: the tool-step runner's current row (its prompt,
    // or the start sound for a row without one); once the task is complete, the way on.
    virtual Hint currentHint() const;
    // The step the child is asked for; another value is progress (-1 once the task is complete).
    virtual int hintStep() const { return m_taskComplete ? kCompletedStep : m_step; }
    // Whether the activity waits for the child (default: the gate is open, or the task is complete).
    virtual bool waitsForChild() const { return m_touchEnabled || m_taskComplete; }
    // The button that leads on once the task is complete: it wiggles, and the hint points at it.
    virtual engine::Node* wayOn() const;
    static constexpr int kCompletedStep = -1;
    bool isTaskComplete() const { return m_taskComplete; }

    // ---- shared helpers
    void startIdleExpressions();
    // Congrats, the level-up popup with its stars and the burst, 10 coins and the wiggling next button.
    void runCompletionSequence();
    // One more eye that follows the finger (after those added before it, and before the girls'),
    // from where it stands now, `factor` times the girls' way; a null eye is passed over.
    void addFollowingEye(engine::Node* eye, float factor);
    // A touch in the layer's own space (view location → engine coordinates → node space).
    engine::Vec2 touchPoint(engine::Touch* touch) const;
    // The node the path leads to from `from`, or null.
    static engine::Node* follow(engine::Node* from, const NodePath& path);

    // ---- state the activities use; nodes are owned by the scene's child tree
    const ActivityRow m_values;  // a copy: the registry may be installed anew while the scene lives
    const framework::Screen m_screen;
    engine::Node* m_set = nullptr;
    engine::Timeline* m_mainTimeline = nullptr;
    std::array<engine::Node*, 2> m_girls{};
    std::array<engine::Timeline*, 2> m_characterTimelines{};
    std::array<engine::Node*, 2> m_eyes{};
    std::array<engine::Vec2, 2> m_eyeRest{};
    std::array<engine::Node*, 2> m_blinks{};
    engine::Menu* m_menu = nullptr;
    engine::MenuItemImage* m_home = nullptr;
    engine::MenuItemImage* m_next = nullptr;
    engine::MenuItemImage* m_camera = nullptr;
    engine::Node* m_levelUp = nullptr;  // the level-up popup while it shows; null before and once it has gone
    int m_idleInterval = 0;
    bool m_taskComplete = false;  // set when the completion sequence makes the way on wiggle

private:
    friend class ToolSteps;
    std::unique_ptr<ToolSteps> m_toolSteps;  // activities played one tool a step only
    std::set<int> m_activityTouches;  // ids of the touches whose beginning the activity claimed
    std::optional<int> m_feedbackTouch;  // the touch the sparkle and the eyes follow (the first one down)
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_touchListener;  // the layer's, set by init
    void attachCoins();
    void createButtons();
    void attachLoadingScreen();
    void loadSet();
    void attachExitDialog();
    void startAmbientAnimations();
    void findCharacters();
    // The eyes below with their follow factors and rest positions, for the finger feedback.
    std::vector<EyeFollow> m_eyeFollowers;  // the activity's own eyes, then the girls' two
    void leaveTo(engine::MenuItemImage* button, framework::Screen target);
    // The start sound and the activity's own start: when the activity can be seen.
    void beginActivity();
    void giveHint();
    framework::StuckHint m_stuckHint;
    bool m_hintHandShown = false;  // the hand is the hint's (hidden when the child acts)
};

}  // namespace activities
