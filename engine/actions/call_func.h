// CallFunc: calls a function once, when reached. The function may stop the node's actions, remove
// the node (the action manager keeps both alive until the step ends) or ask for another scene.
// Depends on: engine/actions/action_instant.h.
#pragma once

#include <functional>

#include "engine/actions/action_instant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // An empty function gives an action that does nothing.
    static RefPtr<CallFunc> create(std::function<void()> function);
    RefPtr<Action> clone() const override;

protected:
    void execute() override;

private:
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}
    std::function<void()> m_function;
};

}  // namespace engine
