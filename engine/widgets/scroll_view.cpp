/*
 * Scrolls by moving one inner node along x, and setScrollX is the gate that keeps it in range for
 * drags, jumps and glides alike. Touches arrive by two paths, the view's own handlers and
 * interceptTouchEvent for descendants, and both feed press, drag and endPress. A glide is only a
 * set of stored values that the scheduled stepAutoScroll plays out frame by frame.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // 120 frames of 1/30 s count as 4 s
const char* const kAutoScrollKey = "scrollView.autoScroll";
}  // namespace

RefPtr<ScrollView> ScrollView::create() { return RefPtr<ScrollView>(new ScrollView); }

ScrollView::ScrollView() {
    m_inner = Node::create();
    m_inner->setAnchorPoint({0.0f, 0.0f});
    // The qualified call is needed: ScrollView::addChild would add the inner container to itself.
    Node::addChild(m_inner);
    setTouchEnabled(true);
}

void ScrollView::onEnter() {
    Widget::onEnter();
    // Re-made at every entry: a clean-up ends the node's schedules.
    if (!isScheduled(kAutoScrollKey)) schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // Passing the present inner size through again widens it if the view has outgrown it, and
    // re-clamps the position.
    if (m_inner) setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    m_inner->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    setScrollX(getScrollX());
}

float ScrollView::getMinScrollX() const {
    // A view 300 wide on a strip 800 wide gives -500; a strip no wider than the view gives 0, so
    // nothing scrolls.
    return std::min(0.0f, getContentSize().width - m_inner->getContentSize().width);
}

void ScrollView::setScrollX(float x) {
    if (!std::isfinite(x)) return;
    m_inner->setPositionX(std::clamp(x, getMinScrollX(), 0.0f));
}

void ScrollView::jumpToLeft() {
    m_autoScrolling = false;
    setScrollX(0.0f);
}

void ScrollView::jumpToRight() {
    m_autoScrolling = false;
    setScrollX(getMinScrollX());
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) { startAutoScroll(0.0f, seconds, attenuated); }
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    startAutoScroll(getMinScrollX(), seconds, attenuated);
}

void ScrollView::startAutoScroll(float targetX, float seconds, bool attenuated) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        m_autoScrolling = false;
        setScrollX(targetX);
        return;
    }
    m_autoScrolling = true;
    // A glide starts from wherever the strip is now, so a new one can replace a running one
    // without a jump.
    m_autoFromX = getScrollX();
    m_autoToX = targetX;
    m_autoDuration = seconds;
    m_autoElapsed = 0.0;
    m_autoAttenuated = attenuated;
}

void ScrollView::stepAutoScroll(float dt) {
    if (!m_autoScrolling) return;
    m_autoElapsed += dt;
    if (m_autoElapsed + kTimeEpsilon >= m_autoDuration) {
        m_autoScrolling = false;
        setScrollX(m_autoToX);
        return;
    }
    double t = m_autoElapsed / m_autoDuration;
    // With attenuation, half the time covers 1 - 0.5^3 = 0.875 of the way.
    if (m_autoAttenuated) t = 1.0 - std::pow(1.0 - t, 3.0);  // fast start, gentle arrival
    setScrollX(static_cast<float>(m_autoFromX + (m_autoToX - m_autoFromX) * t));
}

// ---- touches

void ScrollView::press(Touch* touch) {
    m_pressed = true;
    m_dragging = false;
    m_pressX = touch->getLocation().x;
    m_autoScrolling = false;
}

void ScrollView::drag(Touch* touch, Widget* sender) {
    if (!m_pressed) return;
    if (!m_dragging) {
        if (std::fabs(touch->getLocation().x - m_pressX) <= kDragThreshold) return;
        m_dragging = true;
        // Widget::handleTouchMoved offers the move to ancestors before it reports it, so the child
        // gets Cancelled and no Moved for this event. A drag on the view itself has no sender.
        if (sender) sender->cancelTouch();
    }
    // The finger's movement in the view's own space, so that a scaled view follows the finger.
    const float dx = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getPreviousLocation()).x;
    // Only the movement since the previous event is applied, so the distance used up by the
    // threshold does not make the strip jump.
    setScrollX(getScrollX() + dx);
}

void ScrollView::endPress() {
    m_pressed = false;
    m_dragging = false;
}

bool ScrollView::handleTouchBegan(Touch* touch, Event* event) {
    // The base class decides whether the touch is claimed; a refused touch must not stop a glide.
    if (!Widget::handleTouchBegan(touch, event)) return false;
    press(touch);
    return true;
}

void ScrollView::handleTouchMoved(Touch* touch, Event* event) {
    Widget::handleTouchMoved(touch, event);
    drag(touch, nullptr);
}

void ScrollView::handleTouchEnded(Touch* touch, Event* event) {
    Widget::handleTouchEnded(touch, event);
    endPress();
}

void ScrollView::handleTouchCancelled(Touch* touch, Event* event) {
    Widget::handleTouchCancelled(touch, event);
    endPress();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began: press(touch); break;
        case TouchEventType::Moved: drag(touch, sender); break;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled: endPress(); break;
    }
    Widget::interceptTouchEvent(type, sender, touch);
}

}  // namespace engine
