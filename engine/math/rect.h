// An axis-aligned rectangle: origin is the bottom-left corner.
#pragma once

#include <algorithm>

#include "engine/math/size.h"
#include "engine/math/vec2.h"

namespace engine {

// Width and height are taken as non-negative: with a width of -10, maxX() falls below minX() and
// containsPoint() cannot succeed.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midY() const { return origin.y + size.height * 0.5f; }

    // Edges count as inside, as hit tests on a child's box expect.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersectsRect(const Rect& o) const {
        // Looks for a gap on either axis and negates the result. The comparisons are strict, so
        // boxes that only touch, such as x 0 to 10 beside x 10 to 20, intersect.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // An empty rectangle still counts as a point: a default Rect united with {10, 10, 5, 5} gives
    // {0, 0, 15, 15}.
    Rect unionWith(const Rect& o) const {
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
