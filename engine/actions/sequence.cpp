#include "engine/actions/sequence.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {
namespace {
Sequence::Parts withoutNulls(Sequence::Parts parts) {
    std::erase_if(parts, [](const RefPtr<FiniteTimeAction>& p) {
        if (!p) Log::warning("engine", "Sequence: null part skipped");
        return !p;
    });
    return parts;
}
float sumOfDurations(const Sequence::Parts& parts) {
    double total = 0.0;
    for (auto& p : parts) total += p->getDuration();
    return static_cast<float>(total);
}
}  // namespace

Sequence::Sequence(Parts parts, float duration) : ActionInterval(duration), m_parts(std::move(parts)) {
    double start = 0.0;
    for (auto& p : m_parts) {
        m_starts.push_back(start);
        start += p->getDuration();
    }
}

RefPtr<Sequence> Sequence::create(Parts parts) {
    parts = withoutNulls(std::move(parts));
    const float duration = sumOfDurations(parts);
    return RefPtr<Sequence>(new Sequence(std::move(parts), duration));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    ++m_run;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_parts.size()) m_parts[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const unsigned run = m_run;
    // A part that stops or restarts this sequence from inside its update ends this update.
    auto interrupted = [&] { return !m_target || m_run != run; };
    const double time = static_cast<double>(t) * m_duration;
    // t carries float rounding, relative to the time reached.
    const double slack = kTimeEpsilon + std::abs(time) * 2.4e-7;
    while (m_current < m_parts.size()) {
        FiniteTimeAction* part = m_parts[m_current].get();
        if (!m_currentStarted) {
            m_currentStarted = true;
            part->startWithTarget(m_target);
        }
        const double start = m_starts[m_current];
        const double duration = part->getDuration();
        const bool last = m_current + 1 == m_parts.size();
        if (time + slack < start) return;  // an ease went below 0: the first part is not reached
        if (time + slack >= start + duration && !(last && duration > 0.0 && t != 1.0f)) {
            part->update(1.0f);
            if (interrupted()) return;
            part->stop();
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        // Inside this part (or past the end of the last one, when an ease overshoots).
        part->update(static_cast<float>((time - start) / duration));
        return;
    }
}

RefPtr<Action> Sequence::clone() const {
    Parts copies;
    copies.reserve(m_parts.size());
    for (auto& p : m_parts) copies.push_back(p->cloneFinite());
    return RefPtr<Sequence>(new Sequence(std::move(copies), m_duration));
}

}  // namespace engine
