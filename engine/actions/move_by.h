// MoveBy: moves the target by an offset. Relative and stacking: each update applies the change since
// the previous update, so moves made meanwhile by other actions or code (another MoveBy, a drag) add
// to it instead of being overwritten.
// Depends on: engine/actions/action_interval.h, engine/math/vec2.h.
#pragma once

#include "engine/actions/action_interval.h"
#include "engine/math/vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    Vec2 getDelta() const { return m_delta; }

private:
    MoveBy(float duration, Vec2 delta);
    Vec2 m_delta;
    Vec2 m_start;     // start position, shifted by outside moves; set by startWithTarget and update
    Vec2 m_previous;  // the position this action last set
};

}  // namespace engine
