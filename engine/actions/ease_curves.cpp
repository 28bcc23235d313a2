// The easing curves; the usual closed forms, with the end points pinned where float rounding would
// otherwise miss them.
#include "engine/actions/ease_curves.h"

#include <cmath>

namespace engine::ease {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

float cubicIn(float t) { return t * t * t; }

float cubicOut(float t) {
    t -= 1.0f;
    return t * t * t + 1.0f;
}

// Two half-size cubics joined at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
float cubicInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}

// Goes past 1 before settling: t = 0.5 gives about 1.088.
float backOut(float t) {
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float bounceOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2.0f) * 0.5f;
    return bounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float elasticInOut(float t, float period) {
    // The decaying wave is not quite zero at the ends, so 0 and 1 are returned directly.
    if (t == 0.0f || t == 1.0f) return t;
    // The quarter-period shift makes the wave -1 at the middle, where t = 0.5 gives 1 - 0.5 = 0.5
    // and the halves join.
    const float s = period / 4.0f;
    t = t * 2.0f - 1.0f;
    const float wave = std::sin((t - s) * kTwoPi / period);
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * wave;
    return std::pow(2.0f, -10.0f * t) * wave * 0.5f + 1.0f;
}

}  // namespace engine::ease
