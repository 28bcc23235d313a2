// ScrollView: a horizontal strip. Its own content size is the view (the window onto the strip);
// the children live in an inner container whose width is the strip's full width. Dragging moves the
// inner container, clamped so that the strip never leaves the view; the scroll functions glide to
// an end over a given time, decelerating when asked. A drag that has moved more than
// kDragThreshold sideways takes the touch over from the child button it began on: the button gets
// Cancelled, never Ended. Any new touch on the view stops a glide.
// Children added through ScrollView::addChild go into the inner container (code holding the view
// as a plain Node must use getInnerContainer()).
// Depends on: engine/widgets (Widget), engine/node.
#pragma once

#include <string>

#include "engine/widgets/widget.h"

namespace engine {

class ScrollView : public Widget {
public:
    static constexpr float kDragThreshold = 10.0f;

    static RefPtr<ScrollView> create();
    const char* getTypeName() const override { return "ScrollView"; }

    Node* getInnerContainer() const { return m_inner.get(); }
    // At least the view's size; re-clamps the scroll position.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return m_inner->getContentSize(); }
    void setContentSize(const Size& size) override;

    void addChild(Node* child) { m_inner->addChild(child); }
    void addChild(Node* child, int localZOrder) { m_inner->addChild(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag) { m_inner->addChild(child, localZOrder, tag); }
    void addChild(Node* child, int localZOrder, const std::string& name) {
        m_inner->addChild(child, localZOrder, name);
    }
    Node* getChildByTag(int tag) const { return m_inner->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const { return m_inner->getChildByName(name); }

    // Left end: the strip's left edge on the view's left edge (inner x = 0); right end: the strip's
    // right edge on the view's right edge. A time of 0 or less jumps.
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void jumpToLeft();
    void jumpToRight();
    bool isAutoScrolling() const { return m_autoScrolling; }
    void stopAutoScroll() { m_autoScrolling = false; }
    // The inner container's x: 0 at the left end, getMinScrollX() at the right end.
    float getScrollX() const { return m_inner->getPositionX(); }
    float getMinScrollX() const;

    void setClippingEnabled(bool clipping) { m_clipping = clipping; }
    bool isClippingEnabled() const override { return m_clipping; }

    void onEnter() override;

protected:
    ScrollView();

    bool handleTouchBegan(Touch* touch, Event* event) override;
    void handleTouchMoved(Touch* touch, Event* event) override;
    void handleTouchEnded(Touch* touch, Event* event) override;
    void handleTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    void press(Touch* touch);
    void drag(Touch* touch, Widget* sender);
    void endPress();
    void startAutoScroll(float targetX, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    void setScrollX(float x);

    RefPtr<Node> m_inner;
    bool m_clipping = true;
    bool m_pressed = false;   // a touch is down on the view or on one of its children
    bool m_dragging = false;  // that touch has passed the threshold
    float m_pressX = 0.0f;    // world x where the touch went down
    bool m_autoScrolling = false;
    float m_autoFromX = 0.0f;
    float m_autoToX = 0.0f;
    double m_autoDuration = 0.0;
    double m_autoElapsed = 0.0;
    bool m_autoAttenuated = false;
};

}  // namespace engine
