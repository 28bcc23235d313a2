// Action: something the ActionManager runs on a node, one frame step at a time.
// Contract of step(dt): advance by dt seconds and return the time left over once the action has
// finished within this step (0 while it still runs). Composite actions pass the left-over time to
// their next part, so a sequence loses no time between parts and a call-back at the end of a 0.4 s
// delay fires in the step whose time reaches 0.4 s.
// Depends on: engine/base (Ref), engine/node (the target).
#pragma once

#include "engine/base/ref_ptr.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds to the target and resets the action's own progress.
    virtual void startWithTarget(Node* target) { m_target = target; m_originalTarget = target; }
    // Unbinds; a stopped action does nothing more (no remaining call-backs run).
    virtual void stop() { m_target = nullptr; }
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;          // set by startWithTarget, cleared by stop
    Node* m_originalTarget = nullptr;  // the node the action was run on
    int m_tag = kInvalidTag;
};

}  // namespace engine
