// ActionInstant: one execution per run.
#include "engine/actions/action_instant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
    m_executed = false;
}

float ActionInstant::step(float dt) {
    m_done = true;
    update(1.0f);
    return dt;
}

void ActionInstant::update(float t) {
    (void)t;
    if (m_executed || !m_target) return;
    // Marked before execute, so an update made from inside it does not act again; a rejected
    // action is marked too.
    m_executed = true;
    if (!m_rejected) execute();
}

}  // namespace engine
