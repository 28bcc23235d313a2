/*
 * Plays scenario steps by calling the hooks between frames. Each beforeFrame() call first counts
 * down the running wait, then sends the next event of a tap or drag under way, and once neither
 * holds it back performs steps until one takes time or the script ends. hasNext() fetches one step
 * ahead into m_pending and executeNext() consumes it, so the call that performs the last step can
 * already report the end. The caller must run one frame per call, as m_remaining counts calls as
 * frames.
 */
#include "host/scenario_runner.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {
// Phases as the engine's EventTouch::Phase numbers them.
constexpr int kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3;
}  // namespace

ScenarioRunner::ScenarioRunner(StepSource source, Hooks hooks, int framesPerSecond)
    : m_source(std::move(source)), m_hooks(std::move(hooks)), m_fps(framesPerSecond) {}

ScenarioRunner::ScenarioRunner(std::vector<ScenarioStep> steps, Hooks hooks, int framesPerSecond)
    : ScenarioRunner(
          [steps = std::move(steps), next = size_t(0)]() mutable -> std::optional<ScenarioStep> {
              if (next >= steps.size()) return std::nullopt;
              return steps[next++];
          },
          std::move(hooks), framesPerSecond) {}

bool ScenarioRunner::hasNext() {
    if (!m_pending && !m_sourceEnded) {
        m_pending = m_source();
        m_sourceEnded = !m_pending;
    }
    return m_pending.has_value();
}

bool ScenarioRunner::beforeFrame() {
    if (m_quit) return false;
    // A count of 1 drops to 0 and falls through. At 30 frames per second `wait 0.1` sets 3: that
    // call and the next two return true here or below, and the fourth goes on to the following
    // step.
    if (m_remaining > 0 && --m_remaining > 0) return true;
    if (m_gesture) {
        const ScenarioStep& g = *m_gesture;
        if (m_gestureDone < m_gestureMoves) {
            ++m_gestureDone;
            // A drag of 0.1 s has 3 moves, at 1/3, 2/3 and 3/3 of the way, so the last one reaches
            // the end point a frame before the release.
            float k = static_cast<float>(m_gestureDone) / static_cast<float>(m_gestureMoves);
            m_hooks.touch(g.touch, g.from + (g.to - g.from) * k, kMoved);
            m_remaining = 1;
            return true;
        }
        m_hooks.touch(g.touch, g.kind == ScenarioStep::Kind::Tap ? g.from : g.to, kEnded);
        m_gesture.reset();
    }
    while (m_remaining == 0 && !m_gesture && !m_quit && hasNext()) executeNext();
    return !m_quit && (m_remaining > 0 || m_gesture || hasNext());
}

void ScenarioRunner::executeNext() {
    const ScenarioStep s = std::move(*m_pending);
    // A moved-from optional still holds a value; without the reset hasNext() would offer the
    // emptied step again.
    m_pending.reset();
    using K = ScenarioStep::Kind;
    switch (s.kind) {
        case K::Wait:
            // A wait under half a frame rounds to 0, and the next step then runs in the same
            // frame.
            m_remaining = std::lround(s.seconds * m_fps);
            break;
        case K::Tap:
            m_hooks.touch(s.touch, s.from, kBegan);
            m_gesture = s;
            m_gestureMoves = 0;
            m_gestureDone = 0;
            m_remaining = 1;
            break;
        case K::Drag:
            m_hooks.touch(s.touch, s.from, kBegan);
            m_gesture = s;
            m_gestureMoves = std::max(1L, std::lround(s.seconds * m_fps));
            m_gestureDone = 0;
            m_remaining = 1;
            break;
        case K::Down: m_hooks.touch(s.touch, s.from, kBegan); break;
        case K::Move: m_hooks.touch(s.touch, s.from, kMoved); break;
        case K::Up: m_hooks.touch(s.touch, s.from, kEnded); break;
        case K::Cancel: m_hooks.touch(s.touch, s.from, kCancelled); break;
        case K::Finger:
            // This hook and `network` may be left empty, which skips the step; the others are
            // called untested, and an empty std::function throws.
            if (m_hooks.finger) m_hooks.finger(s);
            break;
        case K::KeyBack:
        case K::KeyBackspace: {
            const bool backspace = s.kind == K::KeyBackspace;
            if (s.keyEdge == ScenarioStep::KeyEdge::PressAndRelease) m_hooks.key(backspace);
            else m_hooks.keyEdge(backspace, s.keyEdge == ScenarioStep::KeyEdge::Press);
            break;
        }
        case K::Reply: m_hooks.reply(s.name, s.text); break;
        case K::Raw: m_hooks.raw(s.text); break;
        case K::Background: m_hooks.background(); break;
        case K::Foreground: m_hooks.foreground(); break;
        case K::Shot: m_hooks.shot(s.text); break;
        case K::Dump: m_hooks.dump(s.text); break;
        case K::Quit: m_quit = true; break;
        case K::Http:
        case K::DownloadProgress:
        case K::DownloadFile:
        case K::DownloadBatch:
            if (m_hooks.network) m_hooks.network(s);
            break;
    }
}

}  // namespace host
