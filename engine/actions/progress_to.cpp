/*
 * Moves a percentage linearly between the value read at the start and a fixed end. startWithTarget
 * must run first, since it finds the interface that update writes through.
 */
#include "engine/actions/progress_to.h"

#include "engine/actions/tween_math.h"
#include "engine/base/log.h"
#include "engine/node/node.h"

namespace engine {

ProgressTo::ProgressTo(float duration, float percent) : ActionInterval(duration), m_end(percent) {
    rejectNonFinite("ProgressTo", {percent});
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float percent) {
    return RefPtr<ProgressTo>(new ProgressTo(duration, percent));
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast is redone at each start, so a run on an unsuitable node leaves null here and update
    // returns early.
    m_progress = dynamic_cast<ProgressTarget*>(target);
    if (!m_progress) {
        Log::warning("engine", "ProgressTo: the target (%s) shows no percentage; nothing to do", target->getTypeName());
        return;
    }
    m_start = m_progress->getPercentage();
}

void ProgressTo::update(float t) {
    if (m_rejected || !m_target || !m_progress) return;
    // From 20 to 80, t = 0.25 sets 35.
    m_progress->setPercentage(tween::lerp(m_start, m_end, t));
}

RefPtr<Action> ProgressTo::clone() const { return create(m_duration, m_end); }

}  // namespace engine
