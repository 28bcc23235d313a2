// SelectorCallAction: waits for a later frame, then calls once.
#include "bridge/selector_call_action.h"

#include "engine/director/director.h"

engine::RefPtr<SelectorCallAction> SelectorCallAction::create(NDKSelector selector,
                                                              std::optional<engine::Value> data) {
    return engine::RefPtr<SelectorCallAction>(new SelectorCallAction(selector, std::move(data)));
}

SelectorCallAction::SelectorCallAction(NDKSelector selector, std::optional<engine::Value> data)
    : m_selector(selector), m_data(std::move(data)),
      m_madeInFrame(engine::Director::getInstance().getFrameCount()) {}

float SelectorCallAction::step(float dt) {
    if (m_done) return dt;
    // While the director still shows the frame count noted at construction, the step uses up its
    // time and leaves the action unfinished, so a later step makes the call.
    if (engine::Director::getInstance().getFrameCount() == m_madeInFrame) return 0.0f;
    // Marked before the call, so a step made from inside the selector returns at once and cannot
    // call it twice.
    m_done = true;
    engine::Node* target = m_target;  // set while the action runs; cleared when it is stopped
    if (target && m_selector) {
        engine::Ref* receiver = target;
        (receiver->*m_selector)(target, m_data ? &*m_data : nullptr);
    }
    return dt;
}

engine::RefPtr<engine::Action> SelectorCallAction::clone() const {
    // Goes through the constructor, so the copy notes the current frame and is not done, even if
    // this action has already called.
    return engine::RefPtr<engine::Action>(new SelectorCallAction(m_selector, m_data));
}
