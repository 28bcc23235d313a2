/*
 * Builds a wait from its duration alone, so a clone starts with no elapsed time.
 */
#include "engine/actions/delay_time.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }
RefPtr<Action> DelayTime::clone() const { return create(m_duration); }

}  // namespace engine
