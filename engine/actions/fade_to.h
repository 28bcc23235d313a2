// FadeTo: changes the target's opacity (0–255) from its value at the start to a given one, rounding
// to the nearest step. FadeIn and FadeOut are FadeTo 255 and FadeTo 0.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include <cstdint>

#include "engine/actions/action_interval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}

private:
    uint8_t m_end;
    uint8_t m_start = 255;  // set by startWithTarget
};

}  // namespace engine
