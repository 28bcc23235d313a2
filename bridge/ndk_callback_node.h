// NDKCallbackNode: one record of the bridge's selector list: which selector to call on which
// target when a message of a given name arrives, and the group under which its owner removes it.
// The target is held weakly: the record keeps no reference on it and reads as null once the target
// has been destroyed, so a late answer never reaches freed memory.
// Depends on: engine/base (Ref, WeakRef, Value), engine/node.
#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/base/value.h"
#include "engine/node/node.h"

// A selector: a member function of a Ref-derived class, called with (the target, the message's
// parameters converted to a Value, or null when the message had none). The data lives until the
// selector returns.
using NDKSelector = void (engine::Ref::*)(engine::Node* sender, const engine::Value* data);

class NDKCallbackNode {
public:
    NDKCallbackNode(std::string groupName, std::string name, NDKSelector selector, engine::Node* target);

    NDKSelector getSelector() const { return m_selector; }
    // The target, or null once it has been destroyed.
    engine::Node* getTarget() const { return m_target.get(); }
    std::string getName() const { return m_name; }
    std::string getGroup() const { return m_group; }

private:
    NDKSelector m_selector;
    std::string m_name;
    std::string m_group;
    engine::WeakRef<engine::Node> m_target;
};
