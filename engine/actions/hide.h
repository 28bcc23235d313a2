// Hide: makes the target invisible.
// Depends on: engine/actions/action_instant.h.
#pragma once

#include "engine/actions/action_instant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    RefPtr<Action> clone() const override;

protected:
    void execute() override;

private:
    Hide() = default;
};

}  // namespace engine
