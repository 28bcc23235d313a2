// ActionInterval: elapsed-time bookkeeping and the left-over time of the final step.
#include "engine/actions/action_interval.h"

namespace engine {

// Clearing both fields lets the same action object run again from the beginning.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_done = false;
}

float ActionInterval::step(float dt) {
    if (m_done) return dt;
    m_elapsed += dt;
    const double duration = m_duration;
    if (m_duration <= 0.0f || m_elapsed + kTimeEpsilon >= duration) {
        m_done = true;
        // With a duration of 1.0 and 0.9 already elapsed, a dt of 0.25 leaves 0.15 for the caller.
        const double left = m_duration <= 0.0f ? dt : m_elapsed - duration;
        update(1.0f);
        // Finishing inside the epsilon can make the difference slightly negative; that counts as
        // 0.
        return left > 0.0 ? static_cast<float>(left) : 0.0f;
    }
    update(static_cast<float>(m_elapsed / duration));
    return 0.0f;
}

}  // namespace engine
