// Layer: a full-screen node that the game's screens derive from. Its position names its bottom-left
// corner, its content size is the design size, and it does not cascade its opacity to its children.
// A screen overrides the input hooks below and turns on the listeners that call them.
// Depends on: engine/node (Node), engine/input (listeners), engine/director (win size, dispatcher).
#pragma once

#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/node/node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    // The screens' own initialisation chains to this; false means the layer is unusable.
    virtual bool init() { return true; }
    const char* getTypeName() const override { return "Layer"; }

    // ---- hooks, called by the listeners made by the helpers below
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);

    // ---- helpers: make a listener bound to the hooks and register it. A fixed priority of 0 means
    // scene-graph priority on this layer; a listener with a fixed priority is removed when the layer
    // is cleaned up or destroyed, like a scene-graph one, so it never calls a dead layer.
    EventListenerTouchOneByOne* listenToTouches(bool swallow, int fixedPriority = 0);
    EventListenerKeyboard* listenToKeys(int fixedPriority = 0);
    EventListenerAcceleration* listenToAcceleration(int fixedPriority = 0);

    void cleanup() override;

protected:
    Layer();
    ~Layer() override;

private:
    void registerListener(EventListener* listener, int fixedPriority);
    void removeFixedListeners();

    std::vector<RefPtr<EventListener>> m_fixedListeners;
};

}  // namespace engine
