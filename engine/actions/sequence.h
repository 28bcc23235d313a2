// Sequence: runs its parts one after the other. The duration is the sum of the parts'.
// The sequence's time is mapped onto the parts: within one update every part whose end has been
// reached is run to its end (update(1)) and the next one is started at once, in order, so no frame
// is lost between parts and several instant parts in a row all run in the same step. A part starts
// (reads its start values) only when it is reached. If a part stops the sequence (a call-back that
// stops the node's actions or removes the node with clean-up), no later part runs.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include <vector>

#include "engine/actions/action_interval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    using Parts = std::vector<RefPtr<FiniteTimeAction>>;
    // Null parts are skipped with a log line. An empty sequence finishes in its first step.
    static RefPtr<Sequence> create(Parts parts);
    template <typename... Part>
    static RefPtr<Sequence> create(Part&&... parts) {
        return create(Parts{RefPtr<FiniteTimeAction>(std::forward<Part>(parts))...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    const Parts& getParts() const { return m_parts; }

private:
    Sequence(Parts parts, float duration);
    Parts m_parts;
    std::vector<double> m_starts;  // start time of each part
    size_t m_current = 0;          // the part running now; == size once all have ended
    bool m_currentStarted = false;
    unsigned m_run = 0;            // counts startWithTarget calls, to notice a restart from a part
};

}  // namespace engine
