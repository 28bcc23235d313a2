/*
 * Builds a fade whose end is fixed, so clones need only the duration.
 */
#include "engine/actions/fade_in.h"

namespace engine {

RefPtr<FadeIn> FadeIn::create(float duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }
RefPtr<Action> FadeIn::clone() const { return create(m_duration); }

}  // namespace engine
