// ImageDecoder: the fast PNG path, else libpng reading from memory into the rows of an ARGB8888
// surface, else SDL_image.
#include "engine/render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/render/image_header.h"
#include "engine/render/jpeg_decoder.h"
#include "engine/render/png_fast_decoder.h"

namespace engine {
namespace {

struct MemoryReader {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at) png_error(png, "file is truncated");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

// libpng reports through these; the message is kept for the caller (errors) or dropped (warnings).
struct ErrorSink {
    char message[160];
};
void onPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

enum class PngResult { Decoded, Failed, NotHandled };

// The 8-bit, non-interlaced layouts whose rows are converted here, in one pass from the filtered-out
// row to the surface row. libpng's own transforms (expand, filler, bgr) make two or three passes over
// every row; these give the same bytes, colour channels of clear pixels included (smooth sampling
// blends them in at the edges).
enum class RowLayout { Rgba, Rgb, Palette, Other };

RowLayout rowLayoutOf(png_structp png, png_infop info) {
    if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return RowLayout::Other;
    switch (png_get_color_type(png, info)) {
        case PNG_COLOR_TYPE_RGB_ALPHA: return RowLayout::Rgba;
        case PNG_COLOR_TYPE_RGB: return png_get_valid(png, info, PNG_INFO_tRNS) ? RowLayout::Other : RowLayout::Rgb;
        case PNG_COLOR_TYPE_PALETTE: return RowLayout::Palette;
        default: return RowLayout::Other;
    }
}

// R, G, B, A bytes to B, G, R, A (ARGB8888 on a little-endian machine), in place. Answers the
// row's alpha bits ANDed together (0xff000000 when the row is opaque).
uint32_t rgbaToArgb(uint32_t* row, png_uint_32 width) {
    uint32_t alpha = 0xff000000u;
    for (png_uint_32 x = 0; x < width; ++x) {
        const uint32_t v = row[x];
        alpha &= v;
        row[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    }
    return alpha & 0xff000000u;
}

void rgbToArgb(const png_byte* in, uint32_t* out, png_uint_32 width) {
    for (png_uint_32 x = 0; x < width; ++x, in += 3)
        out[x] = 0xff000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[2]);
}

// ARGB of each index, as libpng's expansion gives it: an index past the palette is black, one past
// the transparency table opaque.
void paletteTable(png_structp png, png_infop info, uint32_t table[256]) {
    for (int i = 0; i < 256; ++i) table[i] = 0xff000000u;
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == 0) count = 0;
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) == 0 || !alpha) alphaCount = 0;
    for (int i = 0; i < std::min(count, 256); ++i)
        table[i] = uint32_t(i < alphaCount ? alpha[i] : 0xff) << 24 | uint32_t(palette[i].red) << 16 |
                   uint32_t(palette[i].green) << 8 | uint32_t(palette[i].blue);
}

// Only plain data lives in this frame: libpng leaves it with a longjmp on an error.
PngResult decodePng(const unsigned char* data, size_t size, bool verifyChecksums, bool ownRows, SDL_Surface** out,
                    bool* opaque, ErrorSink* sink) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, onPngError, onPngWarning);
    if (!png) return PngResult::NotHandled;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngResult::NotHandled;
    }
    MemoryReader reader{data, size, 0};
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    png_bytep volatile packed = nullptr;  // one row as the file holds it (RGB, palette)
    if (setjmp(png_jmpbuf(png))) {
        if (surface) SDL_FreeSurface(surface);
        SDL_free(rows);
        SDL_free(packed);
        png_destroy_read_struct(&png, &info, nullptr);
        return PngResult::Failed;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    if (!verifyChecksums) {
        // Chunk CRCs are then neither computed nor checked, nor is the zlib stream's Adler-32.
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    if (depth > 8) {  // 16-bit channels: SDL_image's reduction is the reference
        png_destroy_read_struct(&png, &info, nullptr);
        return PngResult::NotHandled;
    }
    const RowLayout layout = ownRows ? rowLayoutOf(png, info) : RowLayout::Other;
    if (layout == RowLayout::Other) {
        if (type == PNG_COLOR_TYPE_PALETTE || depth < 8 || png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // no-op for images with alpha
        png_set_bgr(png);  // B, G, R, A in memory: ARGB8888 on a little-endian machine
        png_set_interlace_handling(png);
    }
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t expected = layout == RowLayout::Palette ? size_t(width)
                            : layout == RowLayout::Rgb   ? size_t(width) * 3u
                                                         : size_t(width) * 4u;
    if (rowBytes != expected) png_error(png, "unexpected row layout");

    surface = SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) png_error(png, "out of memory");
    auto surfaceRow = [&](png_uint_32 y) {
        return reinterpret_cast<uint32_t*>(static_cast<png_bytep>(surface->pixels) + size_t(y) * surface->pitch);
    };
    if (layout == RowLayout::Other) {
        rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
        if (!rows) png_error(png, "out of memory");
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(surfaceRow(y));
        png_read_image(png, rows);
    } else if (layout == RowLayout::Rgba) {
        uint32_t alpha = 0xff000000u;
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(surfaceRow(y)), nullptr);
            alpha &= rgbaToArgb(surfaceRow(y), width);
        }
        *opaque = alpha == 0xff000000u;
    } else {
        uint32_t alpha = 0xff000000u;
        uint32_t table[256];
        if (layout == RowLayout::Palette) paletteTable(png, info, table);
        packed = static_cast<png_bytep>(SDL_malloc(rowBytes));
        if (!packed) png_error(png, "out of memory");
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, packed, nullptr);
            uint32_t* row = surfaceRow(y);
            if (layout == RowLayout::Rgb) {
                rgbToArgb(packed, row, width);
            } else {
                for (png_uint_32 x = 0; x < width; ++x) alpha &= (row[x] = table[packed[x]]);
            }
        }
        *opaque = (alpha & 0xff000000u) == 0xff000000u;
    }
    png_read_end(png, nullptr);
    SDL_free(rows);
    SDL_free(packed);
    png_destroy_read_struct(&png, &info, nullptr);
    *out = surface;
    return PngResult::Decoded;
}

// Through SDL_image's loader of that one format: its content-guessing loader would decode
// whatever the bytes look like (an SVG behind a JPEG header, at any size).
SDL_Surface* loadWithSdlImage(ImageHeader::Format format, const void* data, size_t size, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    switch (format) {
        case ImageHeader::Format::Png: surface = IMG_LoadPNG_RW(rw); break;
        case ImageHeader::Format::Bmp: surface = IMG_LoadBMP_RW(rw); break;
        case ImageHeader::Format::Qoi: surface = IMG_LoadQOI_RW(rw); break;
        case ImageHeader::Format::Jpeg: break;  // decodeJpeg's
    }
    SDL_RWclose(rw);
    if (!surface) {
        error = IMG_GetError();
        if (error.empty()) error = "cannot decode";
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) error = std::string("cannot convert: ") + SDL_GetError();
        surface = converted;
    }
    return surface;
}

}  // namespace

namespace {
// Which PNG decoders may be used, from the fastest: the fast path, libpng with our row
// conversions, libpng's transforms alone.
enum class PngPath { Fast, LibpngRows, LibpngTransforms };

DecodedImage decode(const void* data, size_t size, bool verifyChecksums, PngPath path) {
    const bool ownRows = path != PngPath::LibpngTransforms;
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the PNG rows are laid out for a little-endian ARGB8888");
    DecodedImage result;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The header names the one decoder the bytes go to; they are never guessed at.
    const std::optional<ImageHeader> header = readImageHeader(bytes, size);
    if (!header || size > size_t(INT32_MAX)) {
        result.error = "not a PNG, JPEG, BMP or QOI image whose size can be read";
        return result;
    }
    SDL_Surface* surface = nullptr;
    bool handled = false;
    if (header->format == ImageHeader::Format::Png && path == PngPath::Fast) {
        surface = decodePngFast(bytes, size, verifyChecksums, &result.opaque);
        handled = surface != nullptr;
    }
    if (header->format == ImageHeader::Format::Png && !handled) {
        ErrorSink sink{};
        switch (decodePng(bytes, size, verifyChecksums, ownRows, &surface, &result.opaque, &sink)) {
            case PngResult::Decoded: handled = true; break;
            case PngResult::Failed: result.error = sink.message; return result;
            case PngResult::NotHandled: break;
        }
    } else if (header->format == ImageHeader::Format::Jpeg) {
        surface = decodeJpeg(data, size, result.error);
        if (!surface) return result;
        handled = true;
    }
    if (!handled) {
        surface = loadWithSdlImage(header->format, data, size, result.error);
        if (!surface) return result;
    }
    // What was decoded must be what the header promised (and what the budget was checked on).
    if (uint32_t(surface->w) != header->width || uint32_t(surface->h) != header->height) {
        char why[160];
        std::snprintf(why, sizeof why, "decoded to %d x %d px, its header states %u x %u", surface->w, surface->h,
                      header->width, header->height);
        SDL_FreeSurface(surface);
        result.error = why;
        result.opaque = false;
        return result;
    }
    result.surface = surface;
    return result;
}
}  // namespace

bool statesOpaquePixels(const void* data, size_t size) {
    const auto* d = static_cast<const unsigned char*>(data);
    const std::optional<ImageHeader> header = readImageHeader(d, size);
    if (!header || header->format != ImageHeader::Format::Png || size < 33) return false;
    const unsigned char depth = d[24], type = d[25], interlace = d[28];
    if (depth != 8 || interlace != 0 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_PALETTE)) return false;
    // The chunks up to the image data: a tRNS among them makes some pixels clear.
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
        if (std::memcmp(d + at + 4, "tRNS", 4) == 0) return false;
        if (std::memcmp(d + at + 4, "IDAT", 4) == 0) return true;
        if (length > size - at - 12) return false;
        at += size_t(length) + 12;
    }
    return false;
}

DecodedImage decodeImage(const void* data, size_t size, bool verifyChecksums) {
    return decode(data, size, verifyChecksums, PngPath::Fast);
}

DecodedImage decodeImageThroughLibpng(const void* data, size_t size, bool verifyChecksums) {
    return decode(data, size, verifyChecksums, PngPath::LibpngRows);
}

DecodedImage decodeImageThroughLibpngTransforms(const void* data, size_t size) {
    return decode(data, size, true, PngPath::LibpngTransforms);
}

}  // namespace engine
