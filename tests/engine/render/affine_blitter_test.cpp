// AffineBlitter against SDL's software renderer: each case draws one texture through SDL (a scaled
// copy, a turned and mirrored copy, a skewed or additive run of triangles, as the renderer would
// hand them to SDL) and through the blitter onto the same background; the two frames must agree
// within a few levels inside the quad and exactly beyond its edges.
#include "engine/render/affine_blitter.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "test_support/case_name.h"

namespace engine::testing {
namespace {

constexpr int kFrameW = 160, kFrameH = 120;
constexpr int kTexW = 48, kTexH = 40;

enum class Call { Copy, CopyEx, Geometry };

struct BlitCase {
    const char* label;
    Call call;
    // Copy and CopyEx: the source rectangle, where it goes, turned clockwise about dst's centre.
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    // Geometry: the three corners (bottom-left, bottom-right, top-left as the renderer gives them)
    // and their texture points (0–1); the fourth follows.
    SDL_FPoint corner[3];
    SDL_FPoint uv[3];
    Color4B color;
    BlendMode blend;
    bool opaqueTexels;
    // SDL's copies sample bilinearly as the blitter does; its triangles take the nearest texel, up
    // to half a texel's step of this picture away (some 7 levels).
    int worstLevels;
};
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.label; }

// A smooth picture (a texel differs from its neighbours by a few levels, so SDL's sampling and the
// blitter's bilinear one agree closely), with alpha from clear to opaque unless opaque.
std::vector<uint32_t> texels(bool opaque) {
    std::vector<uint32_t> p(size_t(kTexW) * kTexH);
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            const uint32_t r = uint32_t(40 + x * 4), g = uint32_t(200 - y * 4), b = uint32_t(60 + (x + y) * 2);
            const uint32_t a = opaque ? 255u : uint32_t(std::min(255, (x + y) * 3));
            p[size_t(y) * kTexW + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return p;
}

// A background of two greys in 8-pixel squares, opaque like the game's frame after its clear.
void paintBackground(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint32_t v = ((x / 8 + y / 8) % 2) ? 0x50u : 0xA0u;
            static_cast<uint32_t*>(s->pixels)[size_t(y) * (s->pitch / 4) + x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
}

AffineBlitter::Quad quadOf(const BlitCase& c) {
    AffineBlitter::Quad q;
    if (c.call == Call::Geometry) {
        for (int k = 0; k < 3; ++k) {
            q.corner[k] = {c.corner[k].x, c.corner[k].y};
            q.texel[k] = {c.uv[k].x * kTexW, c.uv[k].y * kTexH};
        }
        return q;
    }
    const double r = c.angle * 3.14159265358979323846 / 180.0, cs = std::cos(r), sn = std::sin(r);
    const double cx = c.dst.x + 0.5 * c.dst.w, cy = c.dst.y + 0.5 * c.dst.h, hw = 0.5 * c.dst.w, hh = 0.5 * c.dst.h;
    auto at = [&](double dx, double dy) {
        return AffineBlitter::Point{float(cx + dx * cs - dy * sn), float(cy + dx * sn + dy * cs)};
    };
    const bool fx = c.flip & SDL_FLIP_HORIZONTAL, fy = c.flip & SDL_FLIP_VERTICAL;
    const float u0 = float(fx ? c.src.x + c.src.w : c.src.x), u1 = float(fx ? c.src.x : c.src.x + c.src.w);
    const float v0 = float(fy ? c.src.y + c.src.h : c.src.y), v1 = float(fy ? c.src.y : c.src.y + c.src.h);
    q.corner[0] = at(-hw, -hh), q.corner[1] = at(hw, -hh), q.corner[2] = at(-hw, hh);
    q.texel[0] = {u0, v0}, q.texel[1] = {u1, v0}, q.texel[2] = {u0, v1};
    return q;
}

// How far inside the quad a pixel's centre lies, in pixels (negative: outside).
double depthInside(const AffineBlitter::Quad& q, double px, double py) {
    const double ex = q.corner[1].x - q.corner[0].x, ey = q.corner[1].y - q.corner[0].y;
    const double fx = q.corner[2].x - q.corner[0].x, fy = q.corner[2].y - q.corner[0].y;
    const double det = ex * fy - ey * fx, dx = px - q.corner[0].x, dy = py - q.corner[0].y;
    const double s = (fy * dx - fx * dy) / det, t = (ex * dy - ey * dx) / det;
    // Each edge's distance: the parameter times the height of the parallelogram over that edge.
    const double heightOverE = std::fabs(det) / std::hypot(ex, ey), heightOverF = std::fabs(det) / std::hypot(fx, fy);
    return std::min({t * heightOverE, (1.0 - t) * heightOverE, s * heightOverF, (1.0 - s) * heightOverF});
}

class AffineBlitterVersusSdl : public ::testing::TestWithParam<BlitCase> {};

TEST_P(AffineBlitterVersusSdl, AgreesInsideAndLeavesTheRestAlone) {
    const BlitCase& c = GetParam();
    std::vector<uint32_t> pixels = texels(c.opaqueTexels);
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* byBlitter = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(bySdl && byBlitter);
    paintBackground(bySdl);
    paintBackground(byBlitter);

    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
    ASSERT_NE(texture, nullptr);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kTexW * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (c.call == Call::Geometry) {
        const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
        SDL_Vertex v[4];
        for (int k = 0; k < 3; ++k) v[k] = {c.corner[k], col, c.uv[k]};
        v[3] = {{c.corner[1].x + c.corner[2].x - c.corner[0].x, c.corner[1].y + c.corner[2].y - c.corner[0].y},
                col,
                {c.uv[1].x + c.uv[2].x - c.uv[0].x, c.uv[1].y + c.uv[2].y - c.uv[0].y}};
        // SDL draws two triangles that make an axis-aligned rectangle as a plain copy, which cannot
        // turn a sheet frame: the renderer nudges them as here.
        v[3].position.x += 1.0f / 1024.0f;
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    } else {
        SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        if (c.call == Call::Copy) SDL_RenderCopyF(renderer, texture, &c.src, &c.dst);
        else SDL_RenderCopyExF(renderer, texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
    }
    SDL_RenderFlush(renderer);

    const AffineBlitter::Quad quad = quadOf(c);
    AffineBlitter::draw({static_cast<uint32_t*>(byBlitter->pixels), kFrameW, kFrameH, byBlitter->pitch},
                        {pixels.data(), kTexW, kTexH, kTexW * 4}, quad, c.color, c.blend);

    int worstInside = 0, worstOutside = 0, inside = 0;
    double sum = 0.0;
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            const uint32_t a = static_cast<uint32_t*>(bySdl->pixels)[size_t(y) * (bySdl->pitch / 4) + x];
            const uint32_t b = static_cast<uint32_t*>(byBlitter->pixels)[size_t(y) * (byBlitter->pitch / 4) + x];
            int diff = 0;
            for (int k = 0; k < 32; k += 8) diff = std::max(diff, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
            sum += diff;
            const double depth = depthInside(quad, x + 0.5, y + 0.5);
            if (depth >= 1.5) worstInside = std::max(worstInside, diff), ++inside;
            else if (depth <= -1.5) worstOutside = std::max(worstOutside, diff);
        }
    EXPECT_GT(inside, 200);  // the case draws something sizeable on the frame
    EXPECT_LE(worstInside, c.worstLevels);
    EXPECT_EQ(worstOutside, 0);
    EXPECT_LT(sum / (kFrameW * kFrameH), 1.5);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byBlitter);
}

constexpr SDL_Rect kWhole{0, 0, kTexW, kTexH};
constexpr Color4B kPlain{255, 255, 255, 255};
constexpr Color4B kTinted{230, 140, 90, 170};

// Corners as the renderer hands them over: bottom-left, bottom-right, top-left (y down).
const BlitCase kCases[] = {
    {"scaled down a tenth", Call::Copy, kWhole, {20.0f, 30.0f, 43.2f, 36.0f}, 0.0, SDL_FLIP_NONE, {}, {}, kPlain,
     BlendMode::Normal, false, 4},
    {"scaled up and tinted", Call::Copy, {8, 4, 32, 30}, {10.0f, 12.0f, 70.0f, 66.0f}, 0.0, SDL_FLIP_NONE, {}, {},
     kTinted, BlendMode::Normal, false, 4},
    {"opaque and scaled, crossing the frame's edge", Call::Copy, kWhole, {130.0f, -10.0f, 60.0f, 50.0f}, 0.0,
     SDL_FLIP_NONE, {}, {}, kPlain, BlendMode::Normal, true, 4},
    {"turned a third", Call::CopyEx, kWhole, {50.0f, 30.0f, 48.0f, 40.0f}, 30.0, SDL_FLIP_NONE, {}, {}, kPlain,
     BlendMode::Normal, false, 4},
    {"turned back and mirrored", Call::CopyEx, kWhole, {40.0f, 25.0f, 60.0f, 50.0f}, -160.0, SDL_FLIP_HORIZONTAL, {},
     {}, kTinted, BlendMode::Normal, false, 4},
    {"mirrored upside down, unturned", Call::CopyEx, kWhole, {60.0f, 40.0f, 48.0f, 40.0f}, 0.0, SDL_FLIP_VERTICAL, {},
     {}, kPlain, BlendMode::Normal, true, 4},
    {"skewed: a little turn, uneven scale", Call::Geometry, {}, {}, 0.0, SDL_FLIP_NONE,
     {{30.0f, 95.0f}, {73.2f, 94.2f}, {30.7f, 58.8f}}, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}}, kPlain,
     BlendMode::Normal, false, 8},
    {"a sheet frame stored turned", Call::Geometry, {}, {}, 0.0, SDL_FLIP_NONE,
     {{20.0f, 100.0f}, {100.0f, 100.0f}, {20.0f, 20.0f}}, {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}, kPlain,
     BlendMode::Normal, true, 8},
    {"additive and tinted particle", Call::Geometry, {}, {}, 0.0, SDL_FLIP_NONE,
     {{90.0f, 100.0f}, {140.0f, 80.0f}, {70.0f, 50.0f}}, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}}, kTinted,
     BlendMode::Additive, false, 8},
};

INSTANTIATE_TEST_SUITE_P(Draws, AffineBlitterVersusSdl, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testing_support::caseName(info.param.label); });

}  // namespace
}  // namespace engine::testing
