// TweenFloat: drives any float through a setter, from one value to another over the duration
// (a volume, a custom shader amount, a property no other action covers).
// Depends on: engine/actions/action_interval.h.
#pragma once

#include <functional>

#include "engine/actions/action_interval.h"

namespace engine {

class TweenFloat : public ActionInterval {
public:
    using Setter = std::function<void(float value)>;
    static RefPtr<TweenFloat> create(float duration, float from, float to, Setter setter);
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    TweenFloat(float duration, float from, float to, Setter setter);
    float m_from, m_to;
    Setter m_setter;
};

}  // namespace engine
