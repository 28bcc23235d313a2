// Interpolation helpers shared by the interval actions.
// lerp is exact at both ends (t = 0 gives a, t = 1 gives b) so an action ends on its target value;
// for t outside [0, 1] (eases that overshoot) it extrapolates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/vec2.h"

namespace engine::tween {

inline float lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

}  // namespace engine::tween
