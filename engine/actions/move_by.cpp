/*
 * Moves a node by an offset on top of moves made by others, which show up as a gap between its
 * position and the one last set.
 */
#include "engine/actions/move_by.h"

#include "engine/node/node.h"

namespace engine {

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), m_delta(delta) {
    if (rejectNonFinite("MoveBy", {delta.x, delta.y})) m_delta = Vec2{};
}

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return RefPtr<MoveBy>(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_rejected || !m_target) return;
    // From 0 with a delta of 10, update(0.5) sets 5; if other code then moves the node to 8, the
    // start becomes 3 and update(1) gives 13.
    m_start += m_target->getPosition() - m_previous;
    m_target->setPosition(m_start + m_delta * t);
    m_previous = m_target->getPosition();
}

RefPtr<Action> MoveBy::clone() const { return create(m_duration, m_delta); }

}  // namespace engine
