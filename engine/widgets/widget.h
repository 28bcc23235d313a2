// Widget: the base of the touch widgets (Button, ScrollView). A touch-enabled widget has its own
// swallowing touch listener with scene-graph priority; it claims a touch that begins on it while it
// is enabled and shown, and reports the touch to its listener callback as Began, Moved, then Ended
// (released over it) or Cancelled (released elsewhere, or taken over by a container). Every touch
// event is also offered to the nearest ancestor widget (interceptTouchEvent), which is how a scroll
// view drags when the finger went down on one of its buttons.
// Anchor point (0.5, 0.5): a widget's position names its centre.
// Depends on: engine/node (Node), engine/input.
#pragma once

#include <functional>

#include "engine/input/event_dispatcher.h"
#include "engine/node/node.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    const char* getTypeName() const override { return "Widget"; }

    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    // Pressed look: set while a claimed touch is over the widget.
    bool isHighlighted() const { return m_highlighted; }

    // The world point lies on the widget's box (its content rectangle through the world transform).
    virtual bool hitTest(Vec2 world) const;
    // Containers that clip (scroll views) report it; touches outside a clipping ancestor miss.
    virtual bool isClippingEnabled() const { return false; }

    Vec2 getTouchBeganPosition() const { return m_touchBeganPosition; }

    // Called by a container that takes the touch over: the widget reports Cancelled and ignores
    // the rest of the touch (it still passes the touch on to its ancestors).
    void cancelTouch();

    void onEnter() override;

protected:
    Widget();

    // Offered every touch event of a descendant widget; the default passes it on upwards.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Hooks for subclasses.
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}

    virtual bool handleTouchBegan(Touch* touch, Event* event);
    virtual void handleTouchMoved(Touch* touch, Event* event);
    virtual void handleTouchEnded(Touch* touch, Event* event);
    virtual void handleTouchCancelled(Touch* touch, Event* event);

    void propagateToAncestor(TouchEventType type, Touch* touch);
    void report(TouchEventType type);
    void setHighlighted(bool highlighted);
    bool isShownInTree() const;
    bool clippingAncestorsContain(Vec2 world) const;

private:
    void ensureListener();

    TouchCallback m_touchCallback;
    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_swallow = true;
    bool m_highlighted = false;
    bool m_tracking = false;  // a claimed touch that is still the widget's own
    Vec2 m_touchBeganPosition;
    RefPtr<EventListenerTouchOneByOne> m_listener;
};

}  // namespace engine
