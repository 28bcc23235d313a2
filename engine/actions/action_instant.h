// ActionInstant: a zero-length action (call-back, show, hide, ...). It acts once per run, at its
// first update, whatever t it is given, and a top-level step hands the whole dt back as left-over
// so that what follows it in a sequence loses no time.
// Depends on: engine/actions/finite_time_action.h.
#pragma once

#include "engine/actions/finite_time_action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_done; }
    void update(float t) final;

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}
    // What the action does; m_target is set. Runs at most once between startWithTarget calls.
    virtual void execute() = 0;

private:
    bool m_done = false;      // set by step
    bool m_executed = false;  // set by update, cleared by startWithTarget
};

}  // namespace engine
