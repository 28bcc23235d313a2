/*
 * Runs a stored function with the action's current target as argument; a clone copies the
 * function, not the target.
 */
#include "engine/actions/call_func_n.h"

namespace engine {

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return RefPtr<CallFuncN>(new CallFuncN(std::move(function)));
}

void CallFuncN::execute() {
    if (m_function) m_function(m_target);
}

RefPtr<Action> CallFuncN::clone() const { return create(m_function); }

}  // namespace engine
