/*
 * Blends opacity between the value read at the start and a fixed end, in float, converting to a
 * byte at each update.
 */
#include "engine/actions/fade_to.h"

#include "engine/actions/tween_math.h"
#include "engine/node/node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return RefPtr<FadeTo>(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    m_target->setOpacity(tween::toByte(tween::lerp(float(m_start), float(m_end), t)));
}

// The start value is left out, as the copy reads its own when started.
RefPtr<Action> FadeTo::clone() const { return create(m_duration, m_end); }

}  // namespace engine
