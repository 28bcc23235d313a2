// Show: makes the target visible.
// Depends on: engine/actions/action_instant.h.
#pragma once

#include "engine/actions/action_instant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    RefPtr<Action> clone() const override;

protected:
    void execute() override;

private:
    Show() = default;
};

}  // namespace engine
