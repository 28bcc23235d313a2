// The named ease actions. Grouped in one header on purpose: each is an ActionEase with a one-line
// curve (from ease_curves.h) and a factory, and the set reads best side by side.
//   EaseCubicActionIn, EaseCubicActionOut, EaseCubicActionInOut, EaseBackOut, EaseBounceInOut,
//   EaseElasticInOut (with a period; default 0.3, a non-finite or non-positive one uses the default).
// Depends on: engine/actions/action_ease.h, engine/actions/ease_curves.h.
#pragma once

#include "engine/actions/action_ease.h"
#include "engine/actions/ease_curves.h"

namespace engine {

#define ENGINE_DECLARE_EASE(Name)                                    \
    class Name : public ActionEase {                                 \
    public:                                                          \
        static RefPtr<Name> create(RefPtr<FiniteTimeAction> inner);  \
        float ease(float t) const override;                          \
        RefPtr<Action> clone() const override;                       \
                                                                     \
    private:                                                         \
        explicit Name(RefPtr<FiniteTimeAction> inner) : ActionEase(std::move(inner)) {} \
    };

ENGINE_DECLARE_EASE(EaseCubicActionIn)
ENGINE_DECLARE_EASE(EaseCubicActionOut)
ENGINE_DECLARE_EASE(EaseCubicActionInOut)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)

#undef ENGINE_DECLARE_EASE

class EaseElasticInOut : public ActionEase {
public:
    static RefPtr<EaseElasticInOut> create(RefPtr<FiniteTimeAction> inner,
                                           float period = ease::kDefaultElasticPeriod);
    float ease(float t) const override { return ease::elasticInOut(t, m_period); }
    RefPtr<Action> clone() const override;
    float getPeriod() const { return m_period; }

private:
    EaseElasticInOut(RefPtr<FiniteTimeAction> inner, float period) : ActionEase(std::move(inner)), m_period(period) {}
    float m_period;
};

}  // namespace engine
