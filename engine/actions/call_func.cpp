/*
 * Runs a stored function when executed; an empty one is skipped, since calling it would throw
 * std::bad_function_call.
 */
#include "engine/actions/call_func.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::execute() {
    if (m_function) m_function();
}

RefPtr<Action> CallFunc::clone() const { return create(m_function); }

}  // namespace engine
