/*
 * Reduces a frame size, a design size and a policy to two scale factors, from which the visible
 * area, the viewport and the point conversion are computed on demand. Both setters store their
 * input and then refresh the scales, so the getters need no update call first.
 */
#include "engine/director/view.h"

#include <algorithm>

namespace engine {

void View::setFrameSize(float width, float height) {
    // The negated comparison also turns away NaN, so the divisors in update() stay above zero.
    if (!(width > 0.0f) || !(height > 0.0f)) return;  // a minimised window reports 0 × 0
    m_frameSize = {width, height};
    update();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    m_designSize = {width, height};
    m_policy = policy;
    update();
}

void View::update() {
    m_scaleX = m_frameSize.width / m_designSize.width;
    m_scaleY = m_frameSize.height / m_designSize.height;
    // For a 1920 × 1080 frame and a 960 × 640 design the ratios are 2 and 1.6875: ShowAll takes
    // 1.6875, NoBorder 2.
    if (m_policy == ResolutionPolicy::ShowAll) m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    if (m_policy == ResolutionPolicy::NoBorder) m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
}

Size View::getVisibleSize() const {
    if (m_policy != ResolutionPolicy::NoBorder) return m_designSize;
    return {m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY};
}

Vec2 View::getVisibleOrigin() const {
    if (m_policy != ResolutionPolicy::NoBorder) return {};
    Size visible = getVisibleSize();
    return {(m_designSize.width - visible.width) / 2.0f, (m_designSize.height - visible.height) / 2.0f};
}

Rect View::getViewport() const {
    float w = m_designSize.width * m_scaleX, h = m_designSize.height * m_scaleY;
    return {(m_frameSize.width - w) / 2.0f, (m_frameSize.height - h) / 2.0f, w, h};
}

Vec2 View::frameToDesign(Vec2 p) const {
    Rect vp = getViewport();
    float x = (p.x - vp.minX()) / m_scaleX;
    // The flip comes first, because the viewport's origin is measured from the bottom.
    float y = (m_frameSize.height - p.y - vp.minY()) / m_scaleY;
    return {x, y};
}

}  // namespace engine
