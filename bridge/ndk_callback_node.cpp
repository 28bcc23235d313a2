// NDKCallbackNode: a plain record (copyable and movable).
#include "bridge/ndk_callback_node.h"

NDKCallbackNode::NDKCallbackNode(std::string groupName, std::string name, NDKSelector selector,
                                 engine::Node* target)
    : m_selector(selector), m_name(std::move(name)), m_group(std::move(groupName)), m_target(target) {}
