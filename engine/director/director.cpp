/*
 * Drives the program one frame per mainLoop call and moves scenes through a set of owning slots. A
 * requested scene waits in m_nextScene until applyPendingScene makes it the running one. With a
 * fade, m_outgoing and m_incomingPending then hold both scenes until advanceTransition has counted
 * enough time for finishTransition to close it. The slots are updated before the scene hooks run,
 * so a hook that asks the director sees the new state.
 */
#include "engine/director/director.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/base/memory_policy.h"

namespace engine {
namespace {
// 12 steps of 1/30 s must count as 0.4 s although their float sum falls a little short.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Director& Director::getInstance() {
    static Director director;
    return director;
}

Director::Director() = default;

// Both scenes move into locals first, so their exit hooks already find no running scene. The
// locals drop their references only at the return, after the managers are emptied. The view, the
// frame interval, the scene observer and the draw hook are kept.
void Director::reset() {
    RefPtr<Scene> outgoing = std::move(m_outgoing);
    RefPtr<Scene> running = std::move(m_runningScene);
    m_incomingPending = nullptr;
    m_nextScene = nullptr;
    for (Scene* s : {outgoing.get(), running.get()}) {
        if (s && s->isRunning()) {
            notify(s, ScenePhase::Exit);
            s->onExit();
        }
        if (s) s->cleanup();
    }
    m_actionManager.removeAll();
    m_scheduler.removeAll();
    m_eventDispatcher.reset();
    m_endOfFrameHooks.clear();
    m_animating = true;
    m_ended = false;
    m_frames = 0;
    m_totalTime = 0.0;
    m_fadeElapsed = 0.0;
}

void Director::runWithScene(Scene* scene) {
    assert(scene && !m_runningScene);
    m_runningScene = scene;
    notify(scene, ScenePhase::Enter);
    scene->onEnter();
    notify(scene, ScenePhase::Entered);
    scene->onEnterTransitionDidFinish();
}

// The latest request wins: a second call before the change is applied replaces the first, while a
// null scene leaves it standing. An infinite fade has to be refused because its elapsed time would
// never reach the end.
void Director::replaceScene(Scene* scene, float fadeSeconds, Color3B fadeColor) {
    if (!scene) return;
    if (!std::isfinite(fadeSeconds)) {
        Log::warning("engine", "replaceScene: fade of %f s refused, switching at once", fadeSeconds);
        fadeSeconds = 0.0f;
    }
    m_nextScene = scene;
    m_nextFade = std::max(0.0f, fadeSeconds);
    m_nextFadeColor = fadeColor;
}

void Director::end() {
    m_ended = true;
    // Nothing more of this frame runs: no further input handler, action or schedule.
    m_eventDispatcher.stopDispatching();
}

// While stopped, mainLoop returns at once, so posted tasks and input wait too and the frame count
// stands still.
void Director::stopAnimation() { m_animating = false; }
void Director::startAnimation() { m_animating = true; }

void Director::setAnimationInterval(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) m_animationInterval = seconds;
}

// Adding under a key already in use replaces that hook and moves it to the end of the running
// order.
void Director::addEndOfFrameHook(const std::string& key, std::function<void()> hook) {
    removeEndOfFrameHook(key);
    m_endOfFrameHooks.emplace_back(key, std::move(hook));
}

void Director::removeEndOfFrameHook(const std::string& key) {
    std::erase_if(m_endOfFrameHooks, [&](const auto& h) { return h.first == key; });
}

void Director::notify(Scene* scene, ScenePhase phase) {
    if (m_sceneObserver && scene) m_sceneObserver(*scene, phase);
}

void Director::mainLoop(float dt) {
    if (!m_animating || m_ended) return;
    ++m_frames;
    m_totalTime = static_cast<double>(m_frames) * m_animationInterval;

    MainThreadQueue::instance().drain();
    m_eventDispatcher.dispatchQueuedEvents(isInTransition());
    if (m_ended) return;
    m_actionManager.update(dt);
    m_scheduler.update(dt);
    // Finishing a fade comes before the pending check, so a change requested during the fade can
    // start in the very frame that ends it.
    if (m_outgoing) advanceTransition(dt);
    if (m_nextScene && !isInTransition()) applyPendingScene();
    for (size_t i = 0; i < m_endOfFrameHooks.size(); ++i) {
        auto hook = m_endOfFrameHooks[i].second;  // a hook may remove hooks
        hook();
    }
    if (m_drawHook) m_drawHook();
}

void Director::applyPendingScene() {
    // Emptying the slot before any hook runs lets a replaceScene call made from one of them
    // survive as a new request.
    RefPtr<Scene> incoming = std::move(m_nextScene);
    float fade = m_nextFade;
    if (!m_runningScene) {
        runWithScene(incoming);
        return;
    }
    RefPtr<Scene> outgoing = m_runningScene;
    m_runningScene = incoming;
    outgoing->onExitTransitionDidStart();
    if (fade <= 0.0f) {
        notify(outgoing, ScenePhase::Exit);
        outgoing->onExit();
        outgoing->cleanup();
        notify(incoming, ScenePhase::Enter);
        incoming->onEnter();
        notify(incoming, ScenePhase::Entered);
        incoming->onEnterTransitionDidFinish();
        outgoing = nullptr;  // as it would go at the return, then its memory goes back
        MemoryPolicy::returnFreeMemory();
        return;
    }
    // Set before onEnter, so the incoming scene already sees isInTransition as true.
    m_outgoing = outgoing;
    m_incomingPending = incoming;
    m_fadeDuration = fade;
    m_fadeElapsed = 0.0;
    m_fadeColor = m_nextFadeColor;
    notify(incoming, ScenePhase::Enter);
    incoming->onEnter();
}

void Director::advanceTransition(float dt) {
    m_fadeElapsed += dt;
    if (m_fadeElapsed + kTimeEpsilon >= m_fadeDuration) finishTransition();
}

void Director::finishTransition() {
    RefPtr<Scene> outgoing = std::move(m_outgoing);
    RefPtr<Scene> incoming = std::move(m_incomingPending);
    notify(outgoing, ScenePhase::Exit);
    outgoing->onExit();
    outgoing->cleanup();
    outgoing = nullptr;  // released here, unless the game still holds it
    MemoryPolicy::returnFreeMemory();  // what the screen held goes back to the system
    if (incoming) {
        notify(incoming, ScenePhase::Entered);
        incoming->onEnterTransitionDidFinish();
    }
}

Scene* Director::getSceneOnScreen() const {
    if (m_outgoing && m_fadeElapsed < m_fadeDuration / 2.0) return m_outgoing.get();
    return m_runningScene.get();
}

// Rises to opaque at half time, where getSceneOnScreen swaps scenes unseen, then falls again. For
// a 0.5 s fade, 0.125 s gives k = 0.5 and 128, 0.25 s gives 255, and 0.375 s gives 128 again.
uint8_t Director::getFadeOverlayOpacity() const {
    if (!m_outgoing || m_fadeDuration <= 0.0f) return 0;
    double half = m_fadeDuration / 2.0;
    double k = m_fadeElapsed < half ? m_fadeElapsed / half : 1.0 - (m_fadeElapsed - half) / half;
    return static_cast<uint8_t>(std::lround(std::clamp(k, 0.0, 1.0) * 255.0));
}

}  // namespace engine
