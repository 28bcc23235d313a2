// RotateTo: turns the target to an absolute angle (degrees, clockwise) the shorter way round, and
// ends on exactly that angle. The start is first taken to the whole-turn equivalent of the current
// angle nearest the end (350 becomes -10 on the way to 90), which looks the same on screen.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    RotateTo(float duration, float degrees);
    float m_end;
    float m_start = 0.0f;  // set by startWithTarget, within 180 degrees of m_end
};

}  // namespace engine
