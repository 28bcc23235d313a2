// AffineBlitter: draws a parallelogram of a texture (unscaled, turned, scaled, skewed or mirrored)
// into an ARGB8888 frame in memory: the headless frame's textured draws, from the textures' own
// decoded pixels. SDL's software renderer would need an SDL texture (a second copy of the pixels)
// and makes such draws slowly: its scaled copy goes through two temporary surfaces, its turned copy
// through a rotozoom of its own, each allocated anew, and its triangles are stepped texel by
// texel. Here each row of the frame is one run of fixed-point steps through the texture.
//
// What it draws is what SDL's renderer draws within a level or two away from the edges: a frame
// pixel is covered when its centre lies inside the parallelogram; the texture is sampled
// bilinearly at the pixel's centre, clamped to the source's texels (the sprite frame in its sheet);
// the sample is multiplied by the colour (r, g, b and alpha, each /255) and mixed as SDL mixes:
// Normal: dst = src·a + dst·(1 − a) on every channel, alpha too; Additive: dst = min(255, src·a +
// dst), alpha kept. Pure pixels: no SDL, any thread.
// Depends on: engine/math (Color4B), engine/render/blend_mode.
#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/render/blend_mode.h"

namespace engine {

class AffineBlitter {
public:
    // ARGB8888 pixels (a 32-bit word per pixel, alpha in the top byte), rows `pitch` bytes apart.
    struct Frame {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
    };
    struct Texels {
        const uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
    };
    struct Point {
        float x = 0.0f, y = 0.0f;
    };
    // Three corners of the parallelogram in frame pixels (origin top-left, y down), each with its
    // texture point in texels (origin top-left): the fourth corner is corner1 + corner2 − corner0.
    // Samples are clamped to the texels' box of the four texture points (within the texture).
    struct Quad {
        Point corner[3];
        Point texel[3];
    };

    // Draws the quad; one that is flat, non-finite or off the frame draws nothing.
    static void draw(const Frame& frame, const Texels& texels, const Quad& quad, Color4B color, BlendMode blend);
};

}  // namespace engine
