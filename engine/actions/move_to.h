// MoveTo: moves the target from where it is at the start to an absolute position.
// Depends on: engine/actions/action_interval.h, engine/math/vec2.h.
#pragma once

#include "engine/actions/action_interval.h"
#include "engine/math/vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    MoveTo(float duration, Vec2 position);
    Vec2 m_end;
    Vec2 m_start;  // set by startWithTarget
};

}  // namespace engine
