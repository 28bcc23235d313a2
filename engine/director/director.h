// Director: runs the frame loop and the scenes. One instance per process, main thread only.
//
// A frame (mainLoop) does, in this order:
//   1. drain the main-thread queue (worker results, the Java part's messages);
//   2. dispatch the input events queued since the last frame (ignored during a transition);
//   3. run the actions, then the schedules;
//   4. advance a running transition, finishing it when its time is reached;
//   5. apply a requested scene change (requests made in handlers wait for this point);
//   6. run the end-of-frame hooks (settings write-behind, trace flush);
//   7. draw, when a renderer is attached and a frame was asked for.
// Scene changes: replaceScene(scene, fade) starts a fade through black. At its start the incoming
// scene enters (its actions and listeners go live) and the outgoing one gets exit-transition-start;
// at its end the outgoing scene exits and is released, and the incoming one gets
// entry-transition-finished. The scene observer hears each phase just before the scene's own hook
// runs, so that a trace shows the phase before what the screen does in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/director/scheduler.h"
#include "engine/director/view.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/color.h"
#include "engine/node/scene.h"

namespace engine {

enum class ScenePhase { Created, Enter, Entered, Exit };

class Director {
public:
    static Director& getInstance();
    // Ends the running scene and clears every manager: a fresh director, for tests and for end().
    void reset();

    // ---- scenes
    void runWithScene(Scene* scene);
    // Requests a change; applied at step 5 of the frame. A fade of 0 switches at once.
    void replaceScene(Scene* scene, float fadeSeconds = 0.0f, Color3B fadeColor = Color3B::black());
    Scene* getRunningScene() const { return m_runningScene.get(); }
    bool isInTransition() const { return bool(m_outgoing) || bool(m_incomingPending); }
    // Ends the program at once: the input handler that calls it is the last thing of the frame
    // (no further listener, queued event, action or schedule runs); the host then exits.
    void end();
    bool isEnded() const { return m_ended; }

    // ---- frame loop
    void mainLoop(float dt);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    float getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(float seconds);
    uint64_t getFrameCount() const { return m_frames; }
    // Game time in seconds: frame count times the frame interval, computed, never summed.
    double getTotalTime() const { return m_totalTime; }

    // ---- view
    // The rendering view handed to the engine by the platform (or by the game as a fallback);
    // null until one is set. getView() always answers, with the defaults until then.
    View* getOpenGLView() { return m_viewSet ? &m_view : nullptr; }
    void setOpenGLView(const View& view) { m_view = view; m_viewSet = true; }
    View& getView() { return m_view; }
    const View& getView() const { return m_view; }
    Size getWinSize() const { return m_view.getDesignResolutionSize(); }
    Size getWinSizeInPixels() const { return getWinSize(); }
    Size getVisibleSize() const { return m_view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return m_view.getVisibleOrigin(); }

    // ---- managers
    ActionManager& getActionManager() { return m_actionManager; }
    Scheduler& getScheduler() { return m_scheduler; }
    EventDispatcher& getEventDispatcher() { return m_eventDispatcher; }

    // ---- hooks
    void addEndOfFrameHook(const std::string& key, std::function<void()> hook);
    void removeEndOfFrameHook(const std::string& key);
    using SceneObserver = std::function<void(Scene& scene, ScenePhase phase)>;
    void setSceneObserver(SceneObserver observer) { m_sceneObserver = std::move(observer); }
    // Screen factories report a new scene here, so the observer sees every phase from creation on.
    void reportSceneCreated(Scene& scene) { notify(&scene, ScenePhase::Created); }
    // Called at step 7 when set.
    void setDrawHook(std::function<void()> hook) { m_drawHook = std::move(hook); }

    // What to show while a fade runs: the scene on screen and the overlay's opacity (0–255).
    Scene* getSceneOnScreen() const;
    uint8_t getFadeOverlayOpacity() const;
    Color3B getFadeColor() const { return m_fadeColor; }

private:
    Director();
    void applyPendingScene();
    void advanceTransition(float dt);
    void finishTransition();
    void notify(Scene* scene, ScenePhase phase);

    View m_view{"view"};
    bool m_viewSet = false;
    ActionManager m_actionManager;
    Scheduler m_scheduler;
    EventDispatcher m_eventDispatcher;

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;         // requested, not yet applied
    float m_nextFade = 0.0f;
    RefPtr<Scene> m_outgoing;          // during a fade
    RefPtr<Scene> m_incomingPending;   // during a fade: the scene becoming the running one
    float m_fadeDuration = 0.0f;
    double m_fadeElapsed = 0.0;
    Color3B m_fadeColor = Color3B::black();
    Color3B m_nextFadeColor = Color3B::black();

    bool m_animating = true;
    bool m_ended = false;
    float m_animationInterval = 1.0f / 60.0f;
    uint64_t m_frames = 0;
    double m_totalTime = 0.0;

    std::vector<std::pair<std::string, std::function<void()>>> m_endOfFrameHooks;
    SceneObserver m_sceneObserver;
    std::function<void()> m_drawHook;
};

}  // namespace engine
