// ActionInterval: a finite action that runs over its duration, frame by frame.
// step(dt) adds dt to the elapsed time (kept in double so frame sums do not fall short) and calls
// update(elapsed / duration). The first step after the start counts its whole dt: an action run
// before frame N has advanced by that frame's dt at the end of frame N. When the elapsed time
// reaches the duration (within kTimeEpsilon) the action calls update(1), is done, and returns the
// time past its end; a duration of 0 finishes in the first step and returns the whole dt.
// Depends on: engine/actions/finite_time_action.h.
#pragma once

#include "engine/actions/finite_time_action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_done; }
    double getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

    double m_elapsed = 0.0;  // seconds since startWithTarget, advanced by step
    bool m_done = false;     // set by step once update(1) has run
};

}  // namespace engine
