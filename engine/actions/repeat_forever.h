// RepeatForever: runs an action again and again; never done (isDone is always false), ended only
// by stopping it. Each cycle restarts the inner action, which reads its start values afresh, and the
// time past the end of a cycle is carried into the next, so cycles do not drift: a 1 s cycle ends at
// every whole second of action time. A zero-length inner action runs once per frame; a very short
// one runs at most kMaxCyclesPerStep cycles in a frame.
// Depends on: engine/actions/finite_time_action.h.
#pragma once

#include "engine/actions/finite_time_action.h"

namespace engine {

class RepeatForever : public Action {
public:
    static constexpr int kMaxCyclesPerStep = 1000;
    // A null inner action gives an action that does nothing (until stopped).
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    RefPtr<Action> clone() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    explicit RepeatForever(RefPtr<FiniteTimeAction> inner) : m_inner(std::move(inner)) {}
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_run = 0;  // counts startWithTarget calls, to notice a restart from the inner action
};

}  // namespace engine
