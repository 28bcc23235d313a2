// The easing curves: functions of t in [0, 1] with f(0) = 0 and f(1) = 1 exactly. Formulas are in
// docs/actions.md. Used by the ease actions; usable on their own (tweens of non-node values).
#pragma once

namespace engine::ease {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kDefaultElasticPeriod = 0.3f;

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float backOut(float t);
float bounceOut(float t);
float bounceIn(float t);
float bounceInOut(float t);
float elasticInOut(float t, float period = kDefaultElasticPeriod);

}  // namespace engine::ease
