// Place: puts the target at a position at once.
// Depends on: engine/actions/action_instant.h, engine/math/vec2.h.
#pragma once

#include "engine/actions/action_instant.h"
#include "engine/math/vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static RefPtr<Place> create(Vec2 position);
    RefPtr<Action> clone() const override;

protected:
    void execute() override;

private:
    explicit Place(Vec2 position);
    Vec2 m_position;
};

}  // namespace engine
