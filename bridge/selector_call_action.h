// SelectorCallAction: the one-shot action through which the bridge delivers an answer. Run on the
// record's target, it calls the selector once with the converted parameters and is done. It never
// calls in the frame in which it was made, so an answer is never delivered inside the send that
// asked for it, nor in the frame it arrived. Stopping the target's actions drops the call.
// Depends on: engine/actions, engine/director (the frame count), bridge/ndk_callback_node.h.
#pragma once

#include <cstdint>
#include <optional>

#include "bridge/ndk_callback_node.h"
#include "engine/actions/action.h"

class SelectorCallAction : public engine::Action {
public:
    // `data` empty: the selector gets a null data pointer.
    static engine::RefPtr<SelectorCallAction> create(NDKSelector selector, std::optional<engine::Value> data);

    float step(float dt) override;
    bool isDone() const override { return m_done; }
    engine::RefPtr<engine::Action> clone() const override;

private:
    SelectorCallAction(NDKSelector selector, std::optional<engine::Value> data);

    NDKSelector m_selector;
    std::optional<engine::Value> m_data;
    uint64_t m_madeInFrame;  // the director's frame count when made
    bool m_done = false;
};
