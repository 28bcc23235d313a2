/*
 * Loops one inner action by feeding it the frame time and giving what is left over to the next
 * cycle. The run counter and the target are checked on every pass, as the inner action may stop or
 * restart this one.
 */
#include "engine/actions/repeat_forever.h"

#include "engine/base/log.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> inner) {
    if (!inner) Log::warning("engine", "RepeatForever: null action; nothing to repeat");
    return RefPtr<RepeatForever>(new RepeatForever(std::move(inner)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++m_run;
    if (m_inner) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner && m_target) m_inner->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    if (!m_inner || !m_target) return 0.0f;
    const unsigned run = m_run;
    float left = m_inner->step(dt);
    for (int cycles = 0; m_target && m_run == run && m_inner->isDone(); ++cycles) {
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A zero-length action would be done again at once, so its fresh cycle waits for the next
        // step.
        if (m_inner->getDuration() <= 0.0f || cycles >= kMaxCyclesPerStep) break;
        left = m_inner->step(left);
    }
    return 0.0f;
}

RefPtr<Action> RepeatForever::clone() const { return create(m_inner ? m_inner->cloneFinite() : nullptr); }

}  // namespace engine
