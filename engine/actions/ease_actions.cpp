// The named ease actions: factories, curves and clones.
#include "engine/actions/ease_actions.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {

// Generates the three members of one ease class: create wraps the inner action, ease forwards to
// the given curve, and clone copies the inner action instead of sharing it, as a running action
// keeps its own progress. A null inner action gives a clone that also has none.
#define ENGINE_DEFINE_EASE(Name, curve)                                                     \
    RefPtr<Name> Name::create(RefPtr<FiniteTimeAction> inner) {                             \
        return RefPtr<Name>(new Name(std::move(inner)));                                    \
    }                                                                                       \
    float Name::ease(float t) const { return curve(t); }                                    \
    RefPtr<Action> Name::clone() const { return create(m_inner ? m_inner->cloneFinite() : nullptr); }

ENGINE_DEFINE_EASE(EaseCubicActionIn, ease::cubicIn)
ENGINE_DEFINE_EASE(EaseCubicActionOut, ease::cubicOut)
ENGINE_DEFINE_EASE(EaseCubicActionInOut, ease::cubicInOut)
ENGINE_DEFINE_EASE(EaseBackOut, ease::backOut)
ENGINE_DEFINE_EASE(EaseBounceInOut, ease::bounceInOut)

#undef ENGINE_DEFINE_EASE

RefPtr<EaseElasticInOut> EaseElasticInOut::create(RefPtr<FiniteTimeAction> inner, float period) {
    // The curve divides by the period, so 0 would turn its result into NaN.
    if (!std::isfinite(period) || period <= 0.0f) {
        Log::warning("engine", "EaseElasticInOut: period refused, using %.1f", ease::kDefaultElasticPeriod);
        period = ease::kDefaultElasticPeriod;
    }
    return RefPtr<EaseElasticInOut>(new EaseElasticInOut(std::move(inner), period));
}

// The period is passed on explicitly; left out, the copy would fall back to the default one.
RefPtr<Action> EaseElasticInOut::clone() const {
    return create(m_inner ? m_inner->cloneFinite() : nullptr, m_period);
}

}  // namespace engine
