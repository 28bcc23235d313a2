// AffineBlitter: the row spans of the parallelogram (in doubles, once a row), then per pixel a
// bilinear sample in 16.16 fixed point, the colour, and the mix; SSE2 on x86-64 (its baseline), the
// same arithmetic in plain integers elsewhere. Division by 255 truncates, as SDL's blitters do.
#include "engine/render/affine_blitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// floor(x / 255) for 0 ≤ x ≤ 65279.
inline uint32_t div255(uint32_t x) { return (x + 1u + (x >> 8)) >> 8; }

// Where the texture is read for one pixel: two columns, two rows and the weights of the second
// of each (0–256).
struct Sample {
    const uint32_t* row0;
    const uint32_t* row1;
    int x0, x1;
    uint32_t wx, wy;
};

// A texel point in 16.16 (its sample position: texel centres at whole numbers) to the texels to
// read, clamped to the source box [minX, maxX] × [minY, maxY] (in 16.16 too).
struct Sampler {
    const uint8_t* base;
    int pitch;
    int32_t minX, maxX, minY, maxY;
    Sample at(int32_t u, int32_t v) const {
        u = std::clamp(u, minX, maxX);
        v = std::clamp(v, minY, maxY);
        Sample s;
        s.x0 = u >> 16;
        s.x1 = s.x0 + ((u < maxX) ? 1 : 0);
        const int y0 = v >> 16;
        const int y1 = y0 + ((v < maxY) ? 1 : 0);
        // A point on the last column or row has weight 0 for the next one, which may not exist.
        s.wx = s.x1 == s.x0 ? 0u : uint32_t((u >> 8) & 0xFF);
        s.wy = y1 == y0 ? 0u : uint32_t((v >> 8) & 0xFF);
        s.row0 = reinterpret_cast<const uint32_t*>(base + size_t(y0) * size_t(pitch));
        s.row1 = reinterpret_cast<const uint32_t*>(base + size_t(y1) * size_t(pitch));
        return s;
    }
};

#if defined(__SSE2__)
inline __m128i div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// The four texels weighted: down by wy, then across by wx (each weighted sum is at most
// 255 · 256 + 128, within 16 bits). Lanes 0–3: B, G, R, A.
inline __m128i bilinear(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p00)), _mm_cvtsi32_si128(int(p01))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p10)), _mm_cvtsi32_si128(int(p11))), zero);
    const __m128i half = _mm_set1_epi16(128);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - wy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(short(wy))));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    const short w1 = short(wx), w0 = short(256 - wx);
    __m128i h = _mm_mullo_epi16(v, _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0));
    h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
    return _mm_srli_epi16(_mm_add_epi16(h, half), 8);
}

// One frame pixel. `kModulate`: the colour is not plain white.
template <bool kModulate, BlendMode kBlend>
inline void blendPixel(uint32_t* dst, const Sample& s, __m128i colour) {
    const uint32_t p00 = s.row0[s.x0], p01 = s.row0[s.x1], p10 = s.row1[s.x0], p11 = s.row1[s.x1];
    if (((p00 | p01 | p10 | p11) >> 24) == 0) return;  // clear texels: nothing to mix
    const __m128i zero = _mm_setzero_si128();
    __m128i src;
    if (p00 == p01 && p00 == p10 && p00 == p11) {
        // Inside a flat area of the picture (most of cartoon art): the sample is the texel.
        if (!kModulate && kBlend == BlendMode::Normal && (p00 >> 24) == 255) {
            *dst = p00;
            return;
        }
        src = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p00)), zero);
    } else if ((s.wx | s.wy) == 0) {
        src = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p00)), zero);  // on a texel's centre: a copy
    } else {
        src = bilinear(p00, p01, p10, p11, s.wx, s.wy);
    }
    if (kModulate) src = div255(_mm_mullo_epi16(src, colour));
    const int a = _mm_extract_epi16(src, 3);
    if (a == 0) return;
    if (kBlend == BlendMode::Normal && a == 255) {
        *dst = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(src, zero)));
        return;
    }
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(*dst)), zero);
    // The colour channels times alpha; the alpha lane times 255 (kept) or 0 (additive keeps dst's).
    __m128i alpha = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_insert_epi16(alpha, kBlend == BlendMode::Normal ? 255 : 0, 3);
    const __m128i premultiplied = div255(_mm_mullo_epi16(src, alpha));
    __m128i out;
    if (kBlend == BlendMode::Normal)
        out = _mm_add_epi16(premultiplied, div255(_mm_mullo_epi16(d, _mm_set1_epi16(short(255 - a)))));
    else
        out = _mm_add_epi16(premultiplied, d);  // saturated by the pack
    *dst = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
}

inline __m128i colourVector(Color4B c) { return _mm_set_epi16(0, 0, 0, 0, c.a, c.r, c.g, c.b); }
#else
struct Channels {
    uint32_t c[4];  // B, G, R, A
};
inline uint32_t channel(uint32_t p, int i) { return (p >> (8 * i)) & 0xFFu; }

template <bool kModulate, BlendMode kBlend>
inline void blendPixel(uint32_t* dst, const Sample& s, const Channels& colour) {
    const uint32_t p00 = s.row0[s.x0], p01 = s.row0[s.x1], p10 = s.row1[s.x0], p11 = s.row1[s.x1];
    if (((p00 | p01 | p10 | p11) >> 24) == 0) return;
    uint32_t src[4];
    for (int i = 0; i < 4; ++i) {
        const uint32_t left = (channel(p00, i) * (256u - s.wy) + channel(p10, i) * s.wy + 128u) >> 8;
        const uint32_t right = (channel(p01, i) * (256u - s.wy) + channel(p11, i) * s.wy + 128u) >> 8;
        src[i] = (left * (256u - s.wx) + right * s.wx + 128u) >> 8;
        if (kModulate) src[i] = div255(src[i] * colour.c[i]);
    }
    const uint32_t a = src[3];
    if (a == 0) return;
    if (kBlend == BlendMode::Normal && a == 255) {
        *dst = src[0] | (src[1] << 8) | (src[2] << 16) | (255u << 24);
        return;
    }
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t d = channel(*dst, i);
        uint32_t v;
        if (kBlend == BlendMode::Normal) v = (i == 3 ? a : div255(src[i] * a)) + div255(d * (255u - a));
        else v = i == 3 ? d : std::min(255u, div255(src[i] * a) + d);
        out |= v << (8 * i);
    }
    *dst = out;
}

inline Channels colourVector(Color4B c) { return {{c.b, c.g, c.r, c.a}}; }
#endif

// Narrows [lo, hi) to the x where 0 ≤ slope·x + offset ≤ 1.
void keepWithin(double slope, double offset, double& lo, double& hi) {
    if (std::fabs(slope) < 1e-12) {
        if (offset < 0.0 || offset > 1.0) hi = lo;
        return;
    }
    const double a = -offset / slope, b = (1.0 - offset) / slope;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
}

constexpr double kFixedOne = 65536.0;

template <bool kModulate, BlendMode kBlend>
void drawRows(const AffineBlitter::Frame& frame, const Sampler& sampler, const AffineBlitter::Quad& q, Color4B color,
              int firstRow, int endRow) {
    const auto& p = q.corner;
    const auto& t = q.texel;
    // Frame point → (s, t) on the parallelogram's edges → texel point.
    const double ex = double(p[1].x) - p[0].x, ey = double(p[1].y) - p[0].y;
    const double fx = double(p[2].x) - p[0].x, fy = double(p[2].y) - p[0].y;
    const double det = ex * fy - ey * fx;
    const double sx = fy / det, sy = -fx / det;  // ds/dx, ds/dy
    const double tx = -ey / det, ty = ex / det;  // dt/dx, dt/dy
    const double ue = double(t[1].x) - t[0].x, uf = double(t[2].x) - t[0].x;
    const double ve = double(t[1].y) - t[0].y, vf = double(t[2].y) - t[0].y;
    const double dudx = ue * sx + uf * tx, dvdx = ve * sx + vf * tx;
    const int32_t stepU = int32_t(std::lround(dudx * kFixedOne)), stepV = int32_t(std::lround(dvdx * kFixedOne));
    const auto colour = colourVector(color);
    for (int y = firstRow; y < endRow; ++y) {
        const double cy = double(y) + 0.5 - p[0].y;
        // At the row's centre line: s = sx·(x − p0.x) + sy·cy, the same for t.
        const double s0 = sy * cy - sx * p[0].x, t0 = ty * cy - tx * p[0].x;
        double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
        keepWithin(sx, s0, lo, hi);
        keepWithin(tx, t0, lo, hi);
        if (!(lo < hi)) continue;
        // Pixel i is covered when its centre i + 0.5 lies in [lo, hi).
        const int first = int(std::max(0.0, std::ceil(lo - 0.5)));
        const int end = int(std::min(double(frame.width), std::ceil(hi - 0.5)));
        if (first >= end) continue;
        const double cx = double(first) + 0.5;
        const double s = sx * cx + s0, tt = tx * cx + t0;
        // The sample position: texel centres are at whole numbers.
        const double u = t[0].x + s * ue + tt * uf - 0.5, v = t[0].y + s * ve + tt * vf - 0.5;
        int32_t fu = int32_t(std::clamp(std::lround(u * kFixedOne), -(1l << 30), 1l << 30));
        int32_t fv = int32_t(std::clamp(std::lround(v * kFixedOne), -(1l << 30), 1l << 30));
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(frame.pixels) + size_t(y) * size_t(frame.pitch));
        for (int x = first; x < end; ++x, fu += stepU, fv += stepV)
            blendPixel<kModulate, kBlend>(row + x, sampler.at(fu, fv), colour);
    }
}
}  // namespace

void AffineBlitter::draw(const Frame& frame, const Texels& texels, const Quad& quad, Color4B color, BlendMode blend) {
    if (!frame.pixels || !texels.pixels || color.a == 0 || texels.width <= 0 || texels.height <= 0) return;
    const Point fourth{quad.corner[1].x + quad.corner[2].x - quad.corner[0].x,
                       quad.corner[1].y + quad.corner[2].y - quad.corner[0].y};
    const Point tfourth{quad.texel[1].x + quad.texel[2].x - quad.texel[0].x,
                        quad.texel[1].y + quad.texel[2].y - quad.texel[0].y};
    float minY = fourth.y, maxY = fourth.y, minU = tfourth.x, maxU = tfourth.x, minV = tfourth.y, maxV = tfourth.y;
    for (int i = 0; i < 3; ++i) {
        const Point& c = quad.corner[i];
        const Point& t = quad.texel[i];
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(t.x) || !std::isfinite(t.y)) return;
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        minU = std::min(minU, t.x), maxU = std::max(maxU, t.x);
        minV = std::min(minV, t.y), maxV = std::max(maxV, t.y);
    }
    const double ex = double(quad.corner[1].x) - quad.corner[0].x, ey = double(quad.corner[1].y) - quad.corner[0].y;
    const double fx = double(quad.corner[2].x) - quad.corner[0].x, fy = double(quad.corner[2].y) - quad.corner[0].y;
    if (std::fabs(ex * fy - ey * fx) < 1e-6) return;
    // The source box: whole texels touched by the texture points, inside the texture.
    const int boxX0 = std::clamp(int(std::floor(minU + 1e-3f)), 0, texels.width - 1);
    const int boxX1 = std::clamp(int(std::ceil(maxU - 1e-3f)), boxX0 + 1, texels.width);
    const int boxY0 = std::clamp(int(std::floor(minV + 1e-3f)), 0, texels.height - 1);
    const int boxY1 = std::clamp(int(std::ceil(maxV - 1e-3f)), boxY0 + 1, texels.height);
    const Sampler sampler{reinterpret_cast<const uint8_t*>(texels.pixels), texels.pitch, int32_t(boxX0) << 16,
                          int32_t(boxX1 - 1) << 16, int32_t(boxY0) << 16, int32_t(boxY1 - 1) << 16};
    const int firstRow = int(std::clamp(std::floor(double(minY)), 0.0, double(frame.height)));
    const int endRow = int(std::clamp(std::ceil(double(maxY)), 0.0, double(frame.height)));
    if (firstRow >= endRow) return;
    const bool modulate = !(color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255);
    if (blend == BlendMode::Additive) {
        if (modulate) drawRows<true, BlendMode::Additive>(frame, sampler, quad, color, firstRow, endRow);
        else drawRows<false, BlendMode::Additive>(frame, sampler, quad, color, firstRow, endRow);
    } else {
        if (modulate) drawRows<true, BlendMode::Normal>(frame, sampler, quad, color, firstRow, endRow);
        else drawRows<false, BlendMode::Normal>(frame, sampler, quad, color, firstRow, endRow);
    }
}

}  // namespace engine
