// ScaleBy: multiplies the target's x and y scales by factors over the duration. Relative and
// stacking like MoveBy: the run adds start * (factor - 1) to the scale, applied as the change since
// the previous update, so two ScaleBy(2) started together on a scale of 1 end at 3.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    ScaleBy(float duration, float factorX, float factorY);
    float m_factorX, m_factorY;
    // Set by startWithTarget; the start is shifted by outside changes in update.
    float m_deltaX = 0.0f, m_deltaY = 0.0f;
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_previousX = 1.0f, m_previousY = 1.0f;
};

}  // namespace engine
