// TintTo: changes the target's colour from its value at the start to a given colour.
// Depends on: engine/actions/action_interval.h, engine/math/color.h.
#pragma once

#include "engine/actions/action_interval.h"
#include "engine/math/color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, Color3B color);
    static RefPtr<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    TintTo(float duration, Color3B color) : ActionInterval(duration), m_end(color) {}
    Color3B m_end;
    Color3B m_start;  // set by startWithTarget
};

}  // namespace engine
