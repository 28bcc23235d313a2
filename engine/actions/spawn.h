// Spawn: runs its parts together, all started at once; the duration is the longest part's. Shorter
// parts end at their own time (run to update(1) once) and stay as they ended.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include <vector>

#include "engine/actions/action_interval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    using Parts = std::vector<RefPtr<FiniteTimeAction>>;
    // Null parts are skipped with a log line.
    static RefPtr<Spawn> create(Parts parts);
    template <typename... Part>
    static RefPtr<Spawn> create(Part&&... parts) {
        return create(Parts{RefPtr<FiniteTimeAction>(std::forward<Part>(parts))...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    const Parts& getParts() const { return m_parts; }

private:
    Spawn(Parts parts, float duration);
    Parts m_parts;
    std::vector<char> m_ended;  // per part: has run update(1) in this run
    unsigned m_run = 0;         // counts startWithTarget calls, to notice a restart from a part
};

}  // namespace engine
