// RemoveSelf: removes the target from its parent, with clean-up by default (which ends the target's
// actions, this one included: whatever follows it in a sequence does not run).
// Depends on: engine/actions/action_instant.h.
#pragma once

#include "engine/actions/action_instant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    RefPtr<Action> clone() const override;

protected:
    void execute() override;

private:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
    bool m_cleanup;
};

}  // namespace engine
