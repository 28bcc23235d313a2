// What the renderer hands to Node::draw: the node's transform to the frame, and what cascades.
#pragma once

#include <cstdint>

#include "engine/math/affine_transform.h"
#include "engine/math/color.h"

namespace engine {

struct DrawContext {
    AffineTransform toFrame;  // node space to frame pixels (y up; the renderer flips at the end)
    uint8_t opacity = 255;    // displayed opacity
    Color3B color;            // displayed colour
};

}  // namespace engine
