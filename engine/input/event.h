// Event: what a listener's handler receives besides the payload. Events live on the dispatcher's
// stack for the duration of one delivery; handlers must not keep the pointer.
// Depends on: nothing but the Node forward declaration.
#pragma once

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    Type getType() const { return m_type; }
    // The node of the scene-graph listener being called; null for a fixed-priority listener.
    // Set by the dispatcher before each handler call.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }
    // Stops delivery to the listeners after the current one.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    Node* m_currentTarget = nullptr;
    bool m_stopped = false;
};

}  // namespace engine
