/*
 * Clones carry the duration alone, because the constructor fixes the end opacity.
 */
#include "engine/actions/fade_out.h"

namespace engine {

RefPtr<FadeOut> FadeOut::create(float duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }
RefPtr<Action> FadeOut::clone() const { return create(m_duration); }

}  // namespace engine
