// ProgressTo: moves the percentage of a ProgressTarget node from its value at the start to a given
// one. On a node that is no ProgressTarget it logs once at the start and does nothing.
// Depends on: engine/actions/action_interval.h, engine/actions/progress_target.h.
#pragma once

#include "engine/actions/action_interval.h"
#include "engine/actions/progress_target.h"

namespace engine {

class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    ProgressTo(float duration, float percent);
    float m_end;
    float m_start = 0.0f;                   // set by startWithTarget
    ProgressTarget* m_progress = nullptr;   // the target seen as a ProgressTarget, or null
};

}  // namespace engine
