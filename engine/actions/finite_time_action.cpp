// FiniteTimeAction: duration validation and the rejection of non-finite values.
#include "engine/actions/finite_time_action.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {

FiniteTimeAction::FiniteTimeAction(float duration) {
    if (!std::isfinite(duration)) {
        Log::warning("engine", "action: non-finite duration refused, using 0");
        duration = 0.0f;
    }
    m_duration = duration > 0.0f ? duration : 0.0f;
}

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    RefPtr<Action> copy = clone();
    // The cast relies on a finite action's clone being finite too; the local copy keeps the object
    // alive until the returned pointer holds it.
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get()));
}

// Derived constructors call this after the base has set the duration, so the 0 written here
// stands. It stops at the first bad value, so a call logs at most once.
bool FiniteTimeAction::rejectNonFinite(const char* who, std::initializer_list<float> values) {
    for (float v : values) {
        if (std::isfinite(v)) continue;
        Log::warning("engine", "%s: non-finite value refused; the action does nothing", who);
        m_rejected = true;
        m_duration = 0.0f;
        return true;
    }
    return false;
}

}  // namespace engine
