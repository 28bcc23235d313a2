/*
 * Fits a fixed design area into a frame of a different size. Both setters end in update(), which
 * turns the two sizes and the policy into one scale per axis; the visible area, the viewport and
 * the point conversion are worked out from those scales on demand. letterbox() stands apart and
 * uses no view state.
 */
#include "engine/director/view.h"

#include <algorithm>
#include <cmath>

namespace engine {

void View::setFrameSize(float width, float height) {
    // The negated comparison refuses NaN too. The last good size stays, so update() never divides
    // by zero.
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
    // A 1280 × 640 frame over a 960 × 640 design gives 1.333 and 1. ShowAll takes 1, leaving side
    // bars of 160; NoBorder takes 1.333, so 480 design rows stay visible, starting at 80.
    m_scaleX = m_frameSize.width / m_designSize.width;
    m_scaleY = m_frameSize.height / m_designSize.height;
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
    // The viewport is centred, so its top margin equals its bottom one and serves after the flip
    // of y. Points in the bars give coordinates outside the design area.
    float y = (m_frameSize.height - p.y - vp.minY()) / m_scaleY;
    return {x, y};
}

Rect View::letterbox(Size outer, Size shape) {
    if (!(outer.width > 0.0f) || !(outer.height > 0.0f) || !(shape.width > 0.0f) || !(shape.height > 0.0f))
        return {0.0f, 0.0f, std::max(outer.width, 0.0f), std::max(outer.height, 0.0f)};
    const float scale = std::min(outer.width / shape.width, outer.height / shape.height);
    // The side that fits exactly keeps the whole outer length; the other is rounded, so that a
    // 3:2 window has no bar at all.
    const float w = std::min(outer.width, std::round(shape.width * scale));
    const float h = std::min(outer.height, std::round(shape.height * scale));
    return {std::floor((outer.width - w) / 2.0f), std::floor((outer.height - h) / 2.0f), w, h};
}

}  // namespace engine
