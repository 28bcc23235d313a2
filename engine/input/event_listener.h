// EventListener: the base of the listeners the dispatcher delivers to. A listener is registered
// either with scene-graph priority (bound to a node: live only while that node is in the running
// scene and not paused, removed when the node is cleaned up) or with a fixed priority (live until
// removed). A listener can be registered once at a time.
// Depends on: engine/base (Ref).
#pragma once

#include <cstdint>

#include "engine/base/ref_ptr.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };

    Type getListenerType() const { return m_type; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }
    // Null for a fixed-priority listener.
    Node* getSceneGraphNode() const { return m_node; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    // The fields below are set by the EventDispatcher on registration and cleared on removal.
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    uint64_t m_orderOfAdding = 0;
};

}  // namespace engine
