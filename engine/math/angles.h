// Angles: π as a float, once for the engine (node rotation, particle angles, eases).
// Depends on nothing.
#pragma once

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegreesToRadians = kPi / 180.0f;

}  // namespace engine
