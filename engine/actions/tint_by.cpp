/*
 * Adds a share of each signed delta to the colour read at the start. Outside colour changes during
 * the run are overwritten, as the start is not shifted.
 */
#include "engine/actions/tint_by.h"

#include "engine/actions/tween_math.h"
#include "engine/node/node.h"

namespace engine {

RefPtr<TintBy> TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return RefPtr<TintBy>(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    using tween::toByte;
    // Red 200 with delta 100 reaches 250 at t = 0.5 and is held at 255 by the end.
    m_target->setColor({toByte(m_start.r + m_deltaR * t), toByte(m_start.g + m_deltaG * t),
                        toByte(m_start.b + m_deltaB * t)});
}

RefPtr<Action> TintBy::clone() const { return create(m_duration, m_deltaR, m_deltaG, m_deltaB); }

}  // namespace engine
