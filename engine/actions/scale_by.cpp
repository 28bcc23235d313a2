/*
 * Turns the factors into fixed amounts to add when the run starts, then applies them in proportion
 * to t on top of outside changes to the scale.
 */
#include "engine/actions/scale_by.h"

#include "engine/node/node.h"

namespace engine {

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ActionInterval(duration), m_factorX(factorX), m_factorY(factorY) {
    // Factors of 1 make both deltas zero, and a clone made from them changes nothing either.
    if (rejectNonFinite("ScaleBy", {factorX, factorY})) m_factorX = m_factorY = 1.0f;
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = m_previousX = target->getScaleX();
    m_startY = m_previousY = target->getScaleY();
    // A scale of 2 with factor 1.5 gives a delta of 1; later outside changes do not alter it.
    m_deltaX = m_startX * m_factorX - m_startX;
    m_deltaY = m_startY * m_factorY - m_startY;
}

void ScaleBy::update(float t) {
    if (m_rejected || !m_target) return;
    // Whatever changed since the last update came from elsewhere and moves the start along with
    // it.
    m_startX += m_target->getScaleX() - m_previousX;
    m_startY += m_target->getScaleY() - m_previousY;
    m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
    m_previousX = m_target->getScaleX();
    m_previousY = m_target->getScaleY();
}

RefPtr<Action> ScaleBy::clone() const { return create(m_duration, m_factorX, m_factorY); }

}  // namespace engine
