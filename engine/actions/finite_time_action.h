// FiniteTimeAction: an action with a known duration that can be set to any point of its run by
// update(t), t = elapsed / duration (0 at the start, 1 at the end; eases may go a little outside).
// Composites (sequence, spawn, repeat, eases) drive their parts through update(t) alone, so a part's
// own step() is only used when it runs at the top level of the ActionManager.
// Bad input: a non-finite or negative duration counts as 0 (logged when non-finite); an action given
// a non-finite value is "rejected": it keeps a duration of 0 and changes nothing on its target.
// Depends on: engine/actions/action.h, engine/base/log.h.
#pragma once

#include <initializer_list>

#include "engine/actions/action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    // Slack when comparing accumulated frame times with a duration: 12 steps of 1/30 s are 0.4 s.
    static constexpr double kTimeEpsilon = 1e-6;

    float getDuration() const { return m_duration; }
    // Sets the target to the state at t * duration. Never called after stop().
    virtual void update(float t) = 0;
    // clone() typed for composites that hold finite parts.
    RefPtr<FiniteTimeAction> cloneFinite() const;
    // True when creation refused a non-finite value; the action then does nothing.
    bool isRejected() const { return m_rejected; }

protected:
    explicit FiniteTimeAction(float duration);

    // Logs under `who` and rejects the action when any value is NaN or infinite. Returns true if so.
    bool rejectNonFinite(const char* who, std::initializer_list<float> values);

    float m_duration = 0.0f;  // >= 0, set at construction
    bool m_rejected = false;  // set by rejectNonFinite
};

}  // namespace engine
