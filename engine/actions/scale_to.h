// ScaleTo: scales the target from its scale at the start to absolute x and y scales.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    ScaleTo(float duration, float scaleX, float scaleY);
    float m_endX, m_endY;
    float m_startX = 1.0f, m_startY = 1.0f;  // set by startWithTarget
};

}  // namespace engine
