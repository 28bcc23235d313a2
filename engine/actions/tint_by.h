// TintBy: adds signed amounts to the red, green and blue of the target's colour at the start, over
// the duration; each channel is clamped to 0–255.
// Depends on: engine/actions/action_interval.h, engine/math/color.h.
#pragma once

#include <cstdint>

#include "engine/actions/action_interval.h"
#include "engine/math/color.h"

namespace engine {

class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    TintBy(float duration, int16_t dr, int16_t dg, int16_t db)
        : ActionInterval(duration), m_deltaR(dr), m_deltaG(dg), m_deltaB(db) {}
    int16_t m_deltaR, m_deltaG, m_deltaB;
    Color3B m_start;  // set by startWithTarget
};

}  // namespace engine
