// ActionEase: wraps a finite action and runs it along a curve: the inner action is updated with
// ease(t) instead of t. Same duration as the inner action; starting and stopping pass through.
// A null inner action gives an ease that does nothing and ends at once (logged).
// Depends on: engine/actions/action_interval.h.
#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(RefPtr<FiniteTimeAction> inner);
    RefPtr<FiniteTimeAction> m_inner;
    bool m_innerRunning = false;
};

}  // namespace engine
