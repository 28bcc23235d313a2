// PngFastDecoder: chunk walk, one inflate into the surface's own memory, unfiltering row by row,
// and the row conversions.
// Sections: the chunks · unfiltering · conversion · decoding.
#include "engine/render/png_fast_decoder.h"

#include <SDL.h>
#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {
namespace {

// ---- the chunks

uint32_t readBe32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

constexpr uint32_t chunkTag(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;  // as the format bounds it
constexpr uint32_t kMaxSide = 1000000u;            // libpng's default user limit on either side
constexpr size_t kMaxInflated = size_t(1) << 30;   // larger images are left to libpng
constexpr size_t kReadPadding = 4;                 // bytes after a row buffer, read but not used

enum ColourType : uint8_t { kRgb = 2, kPalette = 3, kRgba = 6 };

// What the chunk walk found: the header, the palette, and where the compressed image lies.
struct PngLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colourType = 0;
    int paletteCount = 0;
    unsigned char palette[256 * 3];
    int alphaCount = 0;  // tRNS entries (palette images only)
    unsigned char alpha[256];
    std::vector<std::pair<const unsigned char*, size_t>> idat;
    size_t idatBytes = 0;
};

// The header's image is one this path takes: 8 bits a channel, RGB, RGBA or palette, the only
// compression and filter methods, not interlaced, within libpng's limits.
bool readHeader(const unsigned char* body, PngLayout& layout) {
    layout.width = readBe32(body);
    layout.height = readBe32(body + 4);
    const uint8_t depth = body[8], type = body[9], compression = body[10], filter = body[11], interlace = body[12];
    layout.colourType = type;
    return layout.width > 0 && layout.height > 0 && layout.width <= kMaxSide && layout.height <= kMaxSide &&
           depth == 8 && (type == kRgb || type == kPalette || type == kRgba) && compression == 0 && filter == 0 &&
           interlace == 0;
}

// Walks the chunks from the signature to IEND. False for anything this path leaves to libpng: a
// chunk it does not know, one out of its place or of a wrong length, a CRC that fails (when
// checked), a file that ends before IEND.
bool readChunks(const unsigned char* data, size_t size, bool verifyChecksums, PngLayout& layout) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
    size_t at = sizeof kSignature;
    bool first = true;
    for (;;) {
        if (size - at < 12) return false;
        const uint32_t length = readBe32(data + at);
        if (length > kMaxChunkLength || length > size - at - 12) return false;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = data + at + 8;
        if (verifyChecksums && libdeflate_crc32(0, type, size_t(length) + 4) != readBe32(body + length)) return false;
        const uint32_t tag = readBe32(type);
        at += size_t(length) + 12;
        if (first) {
            if (tag != chunkTag("IHDR") || length != 13 || !readHeader(body, layout)) return false;
            first = false;
            continue;
        }
        const bool afterImage = !layout.idat.empty();
        switch (tag) {
            case chunkTag("PLTE"):
                if (layout.colourType != kPalette || layout.paletteCount > 0 || afterImage || length == 0 ||
                    length % 3 != 0 || length > sizeof layout.palette)
                    return false;
                std::memcpy(layout.palette, body, length);
                layout.paletteCount = int(length / 3);
                break;
            case chunkTag("tRNS"):
                if (layout.colourType != kPalette || layout.paletteCount == 0 || layout.alphaCount > 0 || afterImage ||
                    length == 0 || length > uint32_t(layout.paletteCount))
                    return false;
                std::memcpy(layout.alpha, body, length);
                layout.alphaCount = int(length);
                break;
            case chunkTag("IDAT"):
                if (layout.colourType == kPalette && layout.paletteCount == 0) return false;
                layout.idat.emplace_back(body, length);
                layout.idatBytes += length;
                break;
            case chunkTag("IEND"): return afterImage && length == 0;
            default: return false;  // IHDR again, or a chunk libpng may act on
        }
    }
}

// ---- unfiltering
// In place: `row` holds a filtered row and becomes the unfiltered one; `prior` is the unfiltered
// row above (zeros above the first). `bpp` is the bytes of a pixel, the distance of "left".

int paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

template <int Bpp>
void unfilterSub(unsigned char* row, size_t bytes) {
    for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - Bpp]);
}

void unfilterUp(unsigned char* row, const unsigned char* prior, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + prior[i]);
}

template <int Bpp>
void unfilterAverage(unsigned char* row, const unsigned char* prior, size_t bytes) {
    for (size_t i = 0; i < size_t(Bpp); ++i) row[i] = uint8_t(row[i] + (prior[i] >> 1));
    for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + ((unsigned(row[i - Bpp]) + prior[i]) >> 1));
}

template <int Bpp>
void unfilterPaethScalar(unsigned char* row, const unsigned char* prior, size_t bytes) {
    for (size_t i = 0; i < size_t(Bpp); ++i) row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = Bpp; i < bytes; ++i)
        row[i] = uint8_t(row[i] + paethPredictor(row[i - Bpp], prior[i], prior[i - Bpp]));
}

#if defined(__SSE2__)
// A pixel of three or four bytes at a time, in 16-bit lanes: the predictor's three distances and
// its choice without a branch (ties go to left, then above, as the format says).
// Four bytes are read whatever the pixel's size (the row buffers are padded for it); a
// three-byte pixel's fourth lane is never stored. Stored from the register, byte by byte for three
// (a copy through memory would stall the next load behind the store).
__m128i loadPixel(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}
template <int Bpp>
void storePixel(unsigned char* p, __m128i lanes) {
    const uint32_t v = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    if constexpr (Bpp == 4) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
}
__m128i absolute16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }
__m128i choose(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

template <int Bpp>
void unfilterPaeth(unsigned char* row, const unsigned char* prior, size_t bytes) {
    __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128(), c;
    const __m128i lowByte = _mm_set1_epi16(0xff);
    for (size_t i = 0; i < bytes; i += Bpp) {
        c = b;
        b = loadPixel(prior + i);
        const __m128i x = loadPixel(row + i);
        __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
        __m128i pc = absolute16(_mm_add_epi16(pa, pb));
        pa = absolute16(pa);
        pb = absolute16(pb);
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i nearest =
            choose(_mm_cmpeq_epi16(pa, smallest), a, choose(_mm_cmpeq_epi16(pb, smallest), b, c));
        a = _mm_and_si128(_mm_add_epi16(nearest, x), lowByte);
        storePixel<Bpp>(row + i, a);
    }
}
#else
template <int Bpp>
void unfilterPaeth(unsigned char* row, const unsigned char* prior, size_t bytes) {
    unfilterPaethScalar<Bpp>(row, prior, bytes);
}
#endif

template <int Bpp>
bool unfilterRow(unsigned char filter, unsigned char* row, const unsigned char* prior, size_t bytes) {
    switch (filter) {
        case 0: return true;
        case 1: unfilterSub<Bpp>(row, bytes); return true;
        case 2: unfilterUp(row, prior, bytes); return true;
        case 3: unfilterAverage<Bpp>(row, prior, bytes); return true;
        case 4:
            if constexpr (Bpp == 1) unfilterPaethScalar<Bpp>(row, prior, bytes);
            else unfilterPaeth<Bpp>(row, prior, bytes);
            return true;
        default: return false;  // libpng refuses it, with its own message
    }
}

// ---- conversion
// Each converts one unfiltered row into a surface row (ARGB8888 on a little-endian machine, as
// libpng's expand, filler and bgr transforms give it) and answers the AND of its alpha bytes'
// bits, in the top byte.

uint32_t convertRgba(const unsigned char* in, uint32_t* out, uint32_t width) {
    uint32_t alpha = 0xff000000u;
    for (uint32_t x = 0; x < width; ++x) {
        uint32_t v;  // A B G R from the low address up
        std::memcpy(&v, in + size_t(x) * 4, 4);
        alpha &= v;
        out[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    }
    return alpha & 0xff000000u;
}

uint32_t convertRgb(const unsigned char* in, uint32_t* out, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, in += 3)
        out[x] = 0xff000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[2]);
    return 0xff000000u;
}

// Also raises `highest` to the row's highest index (one past the palette is left to libpng).
uint32_t convertPalette(const unsigned char* in, uint32_t* out, uint32_t width, const uint32_t table[256],
                        unsigned& highest) {
    uint32_t alpha = 0xff000000u;
    unsigned top = highest;
    for (uint32_t x = 0; x < width; ++x) {
        top = std::max<unsigned>(top, in[x]);
        alpha &= (out[x] = table[in[x]]);
    }
    highest = top;
    return alpha & 0xff000000u;
}

// ---- decoding

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() {
        if (d) libdeflate_free_decompressor(d);
    }
};

// An ARGB8888 surface of `bytes` bytes of pixels at least (the inflated image may be larger
// than the pixels, see decodePngFast), not cleared first (every pixel is written), freed by
// SDL_FreeSurface as one of SDL's own.
SDL_Surface* uninitialisedSurface(uint32_t width, uint32_t height, size_t bytes) {
    const size_t pitch = size_t(width) * 4u;
    void* pixels = SDL_SIMDAlloc(std::max(bytes, pitch * height));
    if (!pixels) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, int(width), int(height), 32, int(pitch),
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    surface->flags &= ~Uint32(SDL_PREALLOC);
    surface->flags |= SDL_SIMD_ALIGNED;
    return surface;
}

// `inflated` lies in the surface's own pixel block, at or after the rows written: each row is
// copied out (to be unfiltered beside the row above) before its pixels are written, and the
// written rows never reach a row not yet copied (see decodePngFast).
template <int Bpp>
bool unfilterAndConvert(const PngLayout& layout, const unsigned char* inflated, SDL_Surface* surface, bool* opaque) {
    const size_t rowBytes = size_t(layout.width) * Bpp;
    std::vector<unsigned char> rows(2 * (rowBytes + kReadPadding), 0);  // this row and the one above
    unsigned char* row = rows.data();
    unsigned char* prior = rows.data() + rowBytes + kReadPadding;  // zeros above the first row
    uint32_t table[256];
    if constexpr (Bpp == 1) {
        for (int i = 0; i < 256; ++i) table[i] = 0xff000000u;
        for (int i = 0; i < layout.paletteCount; ++i)
            table[i] = uint32_t(i < layout.alphaCount ? layout.alpha[i] : 0xffu) << 24 |
                       uint32_t(layout.palette[3 * i]) << 16 | uint32_t(layout.palette[3 * i + 1]) << 8 |
                       uint32_t(layout.palette[3 * i + 2]);
    }
    unsigned highest = 0;
    uint32_t alpha = 0xff000000u;
    for (uint32_t y = 0; y < layout.height; ++y) {
        const unsigned char* line = inflated + size_t(y) * (rowBytes + 1);
        std::memcpy(row, line + 1, rowBytes);
        if (!unfilterRow<Bpp>(line[0], row, prior, rowBytes)) return false;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) + size_t(y) * surface->pitch);
        if constexpr (Bpp == 4) alpha &= convertRgba(row, out, layout.width);
        else if constexpr (Bpp == 3) alpha &= convertRgb(row, out, layout.width);
        else alpha &= convertPalette(row, out, layout.width, table, highest);
        std::swap(row, prior);
    }
    if (Bpp == 1 && int(highest) >= layout.paletteCount) return false;
    *opaque = alpha == 0xff000000u;
    return true;
}

}  // namespace

SDL_Surface* decodePngFast(const unsigned char* data, size_t size, bool verifyChecksums, bool* opaque) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the rows are laid out for a little-endian ARGB8888");
    PngLayout layout;
    if (!readChunks(data, size, verifyChecksums, layout)) return nullptr;
    const int bpp = layout.colourType == kRgba ? 4 : layout.colourType == kRgb ? 3 : 1;
    const size_t lineBytes = size_t(layout.width) * size_t(bpp) + 1;
    if (lineBytes > kMaxInflated / layout.height) return nullptr;
    const size_t inflatedBytes = lineBytes * layout.height;

    // The compressed image in one piece: the one IDAT as it lies in the file, or several joined.
    std::vector<unsigned char> joined;
    const unsigned char* compressed = layout.idat.front().first;
    if (layout.idat.size() > 1) {
        joined.reserve(layout.idatBytes);
        for (const auto& [at, length] : layout.idat) joined.insert(joined.end(), at, at + length);
        compressed = joined.data();
    }
    // The image is inflated into the surface's own pixel block, so that no second buffer of its
    // size is taken and given back (and its pages faulted in) for every image: at its start when
    // the inflated rows are larger than the pixels (RGBA: a filter byte a row more), else at its
    // end. Row y's pixels then end before row y + 1 of the inflated image begins (RGBA: y + 1
    // bytes before; RGB: width - 1 bytes, palette: 3 × width - 1, for each row after it), so
    // writing a row never spoils one not yet read.
    const size_t pixelBytes = size_t(layout.width) * 4u * layout.height;
    const size_t inflatedAt = pixelBytes > inflatedBytes ? pixelBytes - inflatedBytes : 0;
    SDL_Surface* surface = uninitialisedSurface(layout.width, layout.height, inflatedAt + inflatedBytes);
    if (!surface) return nullptr;
    unsigned char* inflated = static_cast<unsigned char*>(surface->pixels) + inflatedAt;
    thread_local Decompressor decompressor;
    size_t usedIn = 0, madeOut = 0;
    bool isOpaque = false;
    // Exactly the image, all of the stream, its Adler-32 right: anything else is libpng's to judge.
    const bool decoded =
        decompressor.d &&
        libdeflate_zlib_decompress_ex(decompressor.d, compressed, layout.idatBytes, inflated, inflatedBytes, &usedIn,
                                      &madeOut) == LIBDEFLATE_SUCCESS &&
        usedIn == layout.idatBytes && madeOut == inflatedBytes &&
        (bpp == 4   ? unfilterAndConvert<4>(layout, inflated, surface, &isOpaque)
         : bpp == 3 ? unfilterAndConvert<3>(layout, inflated, surface, &isOpaque)
                    : unfilterAndConvert<1>(layout, inflated, surface, &isOpaque));
    if (!decoded) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    *opaque = isOpaque;
    return surface;
}

}  // namespace engine
