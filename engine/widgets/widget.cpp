/*
 * Turns raw listener events into press state and callback reports. handleTouchBegan claims a touch
 * and sets m_tracking; from then on each event goes first to the nearest ancestor widget, which
 * may call cancelTouch, and is reported only if m_tracking still holds. A widget that has lost the
 * touch keeps its listener's events flowing upwards, and a dragging container relies on that.
 */
#include "engine/widgets/widget.h"

#include "engine/director/director.h"

namespace engine {

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

void Widget::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!enabled) {
        // Disabling in mid-touch drops the touch without a Cancelled report; subclasses hear of it
        // through onEnabledChanged, not onPressStateChanged.
        m_tracking = false;
        m_highlighted = false;
    }
    onEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (enabled) {
        ensureListener();
    } else if (m_listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener);
        m_listener = nullptr;
        m_tracking = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void Widget::ensureListener() {
    // A listener that is still registered is kept, so repeated calls do not add a second one that
    // would report each touch twice.
    if (m_listener && m_listener->isRegistered()) return;
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(m_swallow);
    m_listener->onTouchBegan = [this](Touch* t, Event* e) { return handleTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](Touch* t, Event* e) { handleTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](Touch* t, Event* e) { handleTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](Touch* t, Event* e) { handleTouchCancelled(t, e); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_listener, this);
}

void Widget::onEnter() {
    // A clean-up ends the listener; a widget that is shown again gets a new one.
    if (m_touchEnabled) ensureListener();
    Node::onEnter();
}

bool Widget::hitTest(Vec2 world) const {
    const Size& size = getContentSize();
    return Rect{0.0f, 0.0f, size.width, size.height}.containsPoint(convertToNodeSpace(world));
}

bool Widget::isShownInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::clippingAncestorsContain(Vec2 world) const {
    // The walk starts at the parent, as the widget's own box is checked by hitTest. This keeps a
    // button scrolled out of its view from being pressed.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(world)) return false;
    }
    return true;
}

void Widget::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    onPressStateChanged();
}

void Widget::report(TouchEventType type) {
    if (!m_touchCallback) return;
    RefPtr<Widget> keep(this);  // the callback may remove the widget
    // A copy is called, so a callback that sets a new listener does not destroy the function while
    // it runs.
    TouchCallback callback = m_touchCallback;
    callback(this, type);
}

void Widget::propagateToAncestor(TouchEventType type, Touch* touch) {
    // Plain nodes in between are skipped. Only one widget is told here; it decides whether the
    // event climbs further.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, this, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget*, Touch* touch) {
    propagateToAncestor(type, touch);
}

bool Widget::handleTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (!m_enabled || !m_touchEnabled || !isShownInTree() || !hitTest(p) || !clippingAncestorsContain(p))
        return false;
    RefPtr<Widget> keep(this);
    m_tracking = true;
    m_touchBeganPosition = p;
    setHighlighted(true);
    propagateToAncestor(TouchEventType::Began, touch);
    // An ancestor may have cancelled the touch during the offer, in which case Began is left out.
    // The touch stays claimed all the same, so the ancestor goes on getting its events.
    if (m_tracking) report(TouchEventType::Began);
    return true;
}

void Widget::handleTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    propagateToAncestor(TouchEventType::Moved, touch);
    if (!m_tracking) return;
    setHighlighted(hitTest(touch->getLocation()));
    report(TouchEventType::Moved);
}

void Widget::handleTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    propagateToAncestor(TouchEventType::Ended, touch);
    if (!m_tracking) return;
    m_tracking = false;
    // This must be read before the highlight is cleared. It holds the hit test of the last move,
    // or of the start if there was none; the release point is not tested again.
    const bool over = m_highlighted;
    setHighlighted(false);
    report(over ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::handleTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    propagateToAncestor(TouchEventType::Cancelled, touch);
    cancelTouch();
}

void Widget::cancelTouch() {
    if (!m_tracking) return;
    // Cleared before the report, so a callback that calls cancelTouch again cannot cause a second
    // Cancelled.
    m_tracking = false;
    setHighlighted(false);
    report(TouchEventType::Cancelled);
}

}  // namespace engine
