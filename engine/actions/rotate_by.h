// RotateBy: turns the target by an angle (degrees, clockwise). Relative and stacking like MoveBy.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    RotateBy(float duration, float degrees);
    float m_delta;
    float m_start = 0.0f;     // set by startWithTarget, shifted by outside turns in update
    float m_previous = 0.0f;  // the angle this action last set
};

}  // namespace engine
