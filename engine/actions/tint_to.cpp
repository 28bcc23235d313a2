/*
 * Blends each colour channel separately from the value read at the start to the given end. Both
 * overloads of create lead to the same constructor.
 */
#include "engine/actions/tint_to.h"

#include "engine/actions/tween_math.h"
#include "engine/node/node.h"

namespace engine {

RefPtr<TintTo> TintTo::create(float duration, Color3B color) { return RefPtr<TintTo>(new TintTo(duration, color)); }
RefPtr<TintTo> TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    using tween::lerp, tween::toByte;
    // Red from 0 to 200 is 50 at t = 0.25. The blend is done in float and turned into a byte only
    // at the end.
    m_target->setColor({toByte(lerp(m_start.r, m_end.r, t)), toByte(lerp(m_start.g, m_end.g, t)),
                        toByte(lerp(m_start.b, m_end.b, t))});
}

RefPtr<Action> TintTo::clone() const { return create(m_duration, m_end); }

}  // namespace engine
