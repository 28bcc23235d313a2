// FadeIn: fades the target to fully opaque from its opacity at the start (FadeTo 255).
// Depends on: engine/actions/fade_to.h.
#pragma once

#include "engine/actions/fade_to.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
