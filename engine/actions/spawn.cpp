/*
 * Drives several parts from one clock: the common progress is turned into seconds, then into each
 * part's own progress. Flags per part keep one that has ended from being updated or stopped again
 * until the next start clears them.
 */
#include "engine/actions/spawn.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

// m_ended is sized from m_parts, which is declared first and so already holds the moved-in parts.
Spawn::Spawn(Parts parts, float duration)
    : ActionInterval(duration), m_parts(std::move(parts)), m_ended(m_parts.size(), 0) {}

RefPtr<Spawn> Spawn::create(Parts parts) {
    std::erase_if(parts, [](const RefPtr<FiniteTimeAction>& p) {
        if (!p) Log::warning("engine", "Spawn: null part skipped");
        return !p;
    });
    float longest = 0.0f;
    for (auto& p : parts) longest = std::max(longest, p->getDuration());
    return RefPtr<Spawn>(new Spawn(std::move(parts), longest));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_run;
    const unsigned run = m_run;
    std::fill(m_ended.begin(), m_ended.end(), 0);
    for (auto& p : m_parts) {
        p->startWithTarget(target);
        // A part's start may restart this action; that newer run has started the parts itself, so
        // the outer loop gives up.
        if (m_run != run) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (!m_ended[i]) m_parts[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const unsigned run = m_run;
    const double time = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (m_ended[i]) continue;
        FiniteTimeAction* part = m_parts[i].get();
        const double duration = part->getDuration();
        // The longest part follows t as it is (eases may overshoot); shorter ones stop at their end.
        float local = 1.0f;
        // With parts of 1 s and 4 s, t = 0.5 is 2 s: the short part gets 1 and ends, the long one
        // gets 0.5.
        if (duration >= m_duration && duration > 0.0) local = t;
        else if (duration > 0.0 && time + kTimeEpsilon < duration) local = static_cast<float>(time / duration);
        if (local == 1.0f) m_ended[i] = 1;
        part->update(local);
        // After a stop or restart from inside the part, the flags no longer describe this run.
        if (!m_target || m_run != run) return;
        if (m_ended[i]) part->stop();
    }
}

RefPtr<Action> Spawn::clone() const {
    Parts copies;
    copies.reserve(m_parts.size());
    for (auto& p : m_parts) copies.push_back(p->cloneFinite());
    return RefPtr<Spawn>(new Spawn(std::move(copies), m_duration));
}

}  // namespace engine
