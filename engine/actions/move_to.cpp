/*
 * Moves a node between the position read at the start and a fixed end. Each update sets an
 * absolute position, so moves made by other code in between are overwritten.
 */
#include "engine/actions/move_to.h"

#include "engine/actions/tween_math.h"
#include "engine/node/node.h"

namespace engine {

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), m_end(position) {
    // The end keeps the refused value, so a clone is rejected in the same way.
    rejectNonFinite("MoveTo", {position.x, position.y});
}

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) { return RefPtr<MoveTo>(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_rejected || !m_target) return;
    m_target->setPosition(tween::lerp(m_start, m_end, t));
}

RefPtr<Action> MoveTo::clone() const { return create(m_duration, m_end); }

}  // namespace engine
