// The ease curves a timeline key may name; each maps 0 to 0 and 1 to 1.
#include <cmath>

#include "engine/layout/timeline_data.h"
#include "engine/math/angles.h"

namespace engine {
namespace {
constexpr float kHalfPi = kPi / 2.0f;
// Sets how far BackOut passes its goal: with this value the curve peaks at about 1.1 near t =
// 0.58, then settles back to 1.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float applyTimelineEase(TimelineEase ease, float t) {
    switch (ease) {
        case TimelineEase::Linear: return t;
        case TimelineEase::SineIn: return 1.0f - std::cos(t * kHalfPi);
        case TimelineEase::SineOut: return std::sin(t * kHalfPi);
        case TimelineEase::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case TimelineEase::CubicIn: return t * t * t;
        case TimelineEase::CubicOut: {
            // u runs from -1 to 0, so the curve starts fast and flattens out: t = 0.5 gives -0.125
            // + 1 = 0.875.
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case TimelineEase::CubicInOut: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // The second half mirrors the first. Both meet at t = 0.5, where u is 1 and the result
            // 0.5.
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case TimelineEase::BackOut: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case TimelineEase::Step: return t < 1.0f ? 0.0f : 1.0f;
    }
    // Reached only for a value outside the enum, which then acts as linear.
    return t;
}

}  // namespace engine
