/*
 * Turns the target by a fixed amount spread over t, while keeping turns made by other code between
 * updates.
 */
#include "engine/actions/rotate_by.h"

#include "engine/node/node.h"

namespace engine {

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), m_delta(degrees) {
    if (rejectNonFinite("RotateBy", {degrees})) m_delta = 0.0f;
}

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_rejected || !m_target) return;
    // With start 10 and delta 90, t = 0.5 sets 55; if other code then makes it 60, the start
    // becomes 15 and the run ends at 105.
    m_start += m_target->getRotation() - m_previous;
    m_target->setRotation(m_start + m_delta * t);
    m_previous = m_target->getRotation();
}

RefPtr<Action> RotateBy::clone() const { return create(m_duration, m_delta); }

}  // namespace engine
