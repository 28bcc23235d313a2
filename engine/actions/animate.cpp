/*
 * Plays a list of frame call-backs by time. Creation cleans the delays and sums them into the
 * duration, and the constructor turns them into ascending start times. Each update then searches
 * those times for the frame that is due and applies it unless it is already the one shown.
 */
#include "engine/actions/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine {
namespace {
// Corrects the delays in place, so it has to run before the frames are moved into the constructor,
// whose start times stay ascending only with finite, non-negative delays.
float totalDelay(std::vector<AnimationFrame>& frames) {
    double total = 0.0;
    for (auto& f : frames) {
        if (!std::isfinite(f.delay)) {
            Log::warning("engine", "Animate: non-finite frame delay refused, using 0");
            f.delay = 0.0f;
        }
        f.delay = std::max(f.delay, 0.0f);
        total += f.delay;
    }
    return static_cast<float>(total);
}
}  // namespace

Animate::Animate(std::vector<AnimationFrame> frames, float duration)
    : ActionInterval(duration), m_frames(std::move(frames)) {
    double start = 0.0;
    for (auto& f : m_frames) {
        m_starts.push_back(start);
        start += f.delay;
    }
}

RefPtr<Animate> Animate::create(std::vector<AnimationFrame> frames) {
    const float duration = totalDelay(frames);
    return RefPtr<Animate>(new Animate(std::move(frames), duration));
}

RefPtr<Animate> Animate::create(float delayPerFrame, const std::vector<std::function<void(Node*)>>& frames) {
    std::vector<AnimationFrame> list;
    list.reserve(frames.size());
    for (auto& f : frames) list.push_back(AnimationFrame{f, delayPerFrame});
    return create(std::move(list));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shown = -1;
}

void Animate::update(float t) {
    if (!m_target || m_frames.empty()) return;
    long index = static_cast<long>(m_frames.size()) - 1;
    if (t < 1.0f) {
        // Delays of 0.1, 0.2 and 0.1 give starts 0, 0.1 and 0.3; at t = 0.5 the time is 0.2, the
        // search stops at 0.3 and the index is 1.
        const double time = static_cast<double>(t) * m_duration + kTimeEpsilon;
        // The last frame whose start has been reached.
        auto it = std::upper_bound(m_starts.begin(), m_starts.end(), time);
        // A t below 0 comes before every start; the clamp then keeps frame 0.
        index = std::max(0L, static_cast<long>(it - m_starts.begin()) - 1);
    }
    if (index == m_shown) return;
    m_shown = index;
    if (m_frames[index].apply) m_frames[index].apply(m_target);
}

// The delays are already clean here, so the copy goes straight to the constructor.
RefPtr<Action> Animate::clone() const { return RefPtr<Animate>(new Animate(m_frames, m_duration)); }

}  // namespace engine
