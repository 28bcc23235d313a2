// FadeOut: fades the target to fully transparent from its opacity at the start (FadeTo 0).
// Depends on: engine/actions/fade_to.h.
#pragma once

#include "engine/actions/fade_to.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
