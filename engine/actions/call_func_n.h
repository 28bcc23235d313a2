// CallFuncN: like CallFunc, with the node the action runs on passed to the function.
// Depends on: engine/actions/action_instant.h.
#pragma once

#include <functional>

#include "engine/actions/action_instant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    // An empty function gives an action that does nothing.
    static RefPtr<CallFuncN> create(std::function<void(Node*)> function);
    RefPtr<Action> clone() const override;

protected:
    void execute() override;

private:
    explicit CallFuncN(std::function<void(Node*)> function) : m_function(std::move(function)) {}
    std::function<void(Node*)> m_function;
};

}  // namespace engine
