// Repeat: runs an action a number of times, then is done. Each iteration restarts the action (it
// reads its start values again, so a MoveBy repeated 3 times moves three times its offset), and time
// past the end of one iteration counts towards the next. The duration is times * the inner duration.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // More repeats than this are refused (bounds the work of a zero-length inner action).
    static constexpr unsigned kMaxTimes = 1000000;
    // A null inner action or 0 times gives an action that does nothing and ends at once.
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> inner, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned getTimes() const { return m_times; }

private:
    Repeat(RefPtr<FiniteTimeAction> inner, unsigned times);
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    unsigned m_completed = 0;  // iterations run to their end in this run
    bool m_innerRunning = false;
    unsigned m_run = 0;        // counts startWithTarget calls, to notice a restart from the inner action
};

}  // namespace engine
