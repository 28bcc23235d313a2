/*
 * Passes a number running between two fixed values to a call-back. The node is never written to,
 * but a target must be set for update to act.
 */
#include "engine/actions/tween_float.h"

#include "engine/actions/tween_math.h"

namespace engine {

TweenFloat::TweenFloat(float duration, float from, float to, Setter setter)
    : ActionInterval(duration), m_from(from), m_to(to), m_setter(std::move(setter)) {
    rejectNonFinite("TweenFloat", {from, to});
}

RefPtr<TweenFloat> TweenFloat::create(float duration, float from, float to, Setter setter) {
    return RefPtr<TweenFloat>(new TweenFloat(duration, from, to, std::move(setter)));
}

void TweenFloat::update(float t) {
    if (m_rejected || !m_target || !m_setter) return;
    m_setter(tween::lerp(m_from, m_to, t));
}

// The setter is copied, so anything it captured by reference is shared with the clone.
RefPtr<Action> TweenFloat::clone() const { return create(m_duration, m_from, m_to, m_setter); }

}  // namespace engine
