/*
 * Interpolates to a fixed angle from a start chosen once per run, so update itself needs no
 * wrap-around handling.
 */
#include "engine/actions/rotate_to.h"

#include <cmath>

#include "engine/actions/tween_math.h"
#include "engine/node/node.h"

namespace engine {

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {
    rejectNonFinite("RotateTo", {degrees});
}

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_rejected) return;
    // fmod gives a result strictly between -360 and 360, so one correction is enough. From 10 to
    // 350 the difference 340 becomes -20, and the start becomes 370.
    float diff = std::fmod(m_end - target->getRotation(), 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    m_start = m_end - diff;
}

void RotateTo::update(float t) {
    if (m_rejected || !m_target) return;
    m_target->setRotation(tween::lerp(m_start, m_end, t));
}

RefPtr<Action> RotateTo::clone() const { return create(m_duration, m_end); }

}  // namespace engine
