/*
 * Maps the progress of the whole run onto iterations of one inner action that is reused, not
 * copied. update finishes each iteration that has been reached, restarts the inner action for the
 * next and passes the remaining fraction on. The run counter lets it notice when the inner action
 * has restarted it.
 */
#include "engine/actions/repeat.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {
namespace {
float repeatDuration(const RefPtr<FiniteTimeAction>& inner, unsigned times) {
    return inner ? static_cast<float>(static_cast<double>(inner->getDuration()) * times) : 0.0f;
}
}  // namespace

Repeat::Repeat(RefPtr<FiniteTimeAction> inner, unsigned times)
    : ActionInterval(repeatDuration(inner, times)), m_inner(std::move(inner)), m_times(times) {}

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> inner, unsigned times) {
    if (!inner) Log::warning("engine", "Repeat: null action; nothing to repeat");
    if (times > kMaxTimes) {
        Log::warning("engine", "Repeat: %u times refused, using %u", times, kMaxTimes);
        times = kMaxTimes;
    }
    // With zero times no method dereferences the null inner action: start and update test m_times,
    // stop tests m_innerRunning.
    if (!inner) times = 0;
    return RefPtr<Repeat>(new Repeat(std::move(inner), times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_run;
    m_completed = 0;
    m_innerRunning = false;
    if (m_times > 0) {
        m_innerRunning = true;
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (m_times == 0) return;
    const unsigned run = m_run;
    const double inner = m_inner->getDuration();
    // Iterations reached, as a real number; float rounding of t scales with it.
    const double reached = static_cast<double>(t) * m_times;
    // The time tolerance is divided by the inner duration because reached counts iterations, not
    // seconds.
    const double slack = (inner > 0.0 ? kTimeEpsilon / inner : 0.0) + std::abs(reached) * 2.4e-7;
    // With 4 times and t = 0.625, reached is 2.5: two iterations end here and the third gets 0.5
    // below. A zero-length inner action runs all its remaining iterations in this one update.
    while (m_completed < m_times && (inner <= 0.0 || t == 1.0f || reached + slack >= m_completed + 1.0)) {
        m_inner->update(1.0f);
        // The inner update may have stopped or restarted this action, so the counters can no
        // longer be used for the old run.
        if (!m_target || m_run != run) return;
        m_inner->stop();
        m_innerRunning = false;
        if (++m_completed == m_times) return;
        m_inner->startWithTarget(m_target);
        m_innerRunning = true;
        if (!m_target || m_run != run) return;
    }
    if (m_completed < m_times) m_inner->update(static_cast<float>(reached - m_completed));
}

RefPtr<Action> Repeat::clone() const {
    return RefPtr<Repeat>(new Repeat(m_inner ? m_inner->cloneFinite() : nullptr, m_times));
}

}  // namespace engine
