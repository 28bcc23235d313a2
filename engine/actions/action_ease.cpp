/*
 * Forwards start, stop and progress to one inner action, bending only the progress value through
 * the subclass's curve.
 */
#include "engine/actions/action_ease.h"

#include "engine/base/log.h"

namespace engine {

ActionEase::ActionEase(RefPtr<FiniteTimeAction> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), m_inner(std::move(inner)) {
    if (!m_inner) Log::warning("engine", "ease: null action; nothing to ease");
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!m_inner) return;
    m_innerRunning = true;
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The flag keeps stop from reaching an inner action that was never started or is already
    // stopped.
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_inner && m_target) m_inner->update(ease(t));
}

}  // namespace engine
