/*
 * Interpolates both scales independently from the values read at the start to fixed ends. Each
 * update writes the result outright, so scale changes made by other code during the run are
 * overwritten.
 */
#include "engine/actions/scale_to.h"

#include "engine/actions/tween_math.h"
#include "engine/node/node.h"

namespace engine {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), m_endX(scaleX), m_endY(scaleY) {
    rejectNonFinite("ScaleTo", {scaleX, scaleY});
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_rejected || !m_target) return;
    // From 1 to 3 on x and 1 to 0 on y, t = 0.5 sets 2 and 0.5.
    m_target->setScale(tween::lerp(m_startX, m_endX, t), tween::lerp(m_startY, m_endY, t));
}

RefPtr<Action> ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

}  // namespace engine
