// JpegDecoder: libjpeg reading from memory, its errors and its scan count caught by a longjmp.
#include "engine/render/jpeg_decoder.h"

#include <SDL.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace engine {
namespace {

struct ErrorExit {
    jpeg_error_mgr base;  // first: libjpeg hands this pointer back as cinfo->err
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 32];
};

void onError(j_common_ptr cinfo) {
    auto* sink = reinterpret_cast<ErrorExit*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::snprintf(sink->message, sizeof sink->message, "%s", text);
    std::longjmp(sink->jump, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings and traces are not wanted

struct ScanLimit {
    jpeg_progress_mgr base;  // first: libjpeg hands this pointer back as cinfo->progress
    ErrorExit* sink;
};

// Called by libjpeg at least once per scan it reads; stops a file with too many.
void onProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > JpegLimits::kMaxScans) {
        auto* limit = reinterpret_cast<ScanLimit*>(cinfo->progress);
        std::snprintf(limit->sink->message, sizeof limit->sink->message, "more than %d scans", JpegLimits::kMaxScans);
        std::longjmp(limit->sink->jump, 1);
    }
}

// C, M, Y, K as Adobe writes them (inverted) to opaque ARGB.
void cmykToArgb(const JSAMPLE* in, uint32_t* out, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        const uint32_t k = in[3];
        out[x] = 0xff000000u | (uint32_t(in[0]) * k / 255u) << 16 | (uint32_t(in[1]) * k / 255u) << 8 |
                 uint32_t(in[2]) * k / 255u;
    }
}

// Only plain data lives in this frame (the longjmp leaves it); what must be freed is reached
// through `cinfo`, `surface` and `cmykRow`, which are volatile or set before the jump can happen.
SDL_Surface* decode(const unsigned char* data, size_t size, ErrorExit* sink) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&sink->base);
    sink->base.error_exit = onError;
    sink->base.emit_message = onMessage;
    SDL_Surface* volatile surface = nullptr;
    JSAMPLE* volatile cmykRow = nullptr;
    if (setjmp(sink->jump)) {
        if (surface) SDL_FreeSurface(surface);
        SDL_free(cmykRow);
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = JpegLimits::kMaxWorkingBytes;
    ScanLimit limit{{}, sink};
    limit.base.progress_monitor = onProgress;
    cinfo.progress = &limit.base;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // B, G, R, A in memory: ARGB8888 on a little-endian machine.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    surface = SDL_CreateRGBSurfaceWithFormat(0, int(cinfo.output_width), int(cinfo.output_height), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        std::snprintf(sink->message, sizeof sink->message, "out of memory");
        std::longjmp(sink->jump, 1);
    }
    if (cmyk) {
        cmykRow = static_cast<JSAMPLE*>(SDL_malloc(size_t(cinfo.output_width) * 4u));
        if (!cmykRow) {
            std::snprintf(sink->message, sizeof sink->message, "out of memory");
            std::longjmp(sink->jump, 1);
        }
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                size_t(cinfo.output_scanline) * surface->pitch);
        JSAMPROW target = cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) {
            std::snprintf(sink->message, sizeof sink->message, "file is truncated");
            std::longjmp(sink->jump, 1);
        }
        if (cmyk) cmykToArgb(cmykRow, row, cinfo.output_width);
    }
    jpeg_finish_decompress(&cinfo);
    SDL_free(cmykRow);
    jpeg_destroy_decompress(&cinfo);
    return surface;
}

}  // namespace

SDL_Surface* decodeJpeg(const void* data, size_t size, std::string& error) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the JPEG rows are laid out for a little-endian ARGB8888");
    ErrorExit sink{};
    SDL_Surface* surface = decode(static_cast<const unsigned char*>(data), size, &sink);
    if (!surface) error = sink.message[0] ? sink.message : "JPEG error";
    return surface;
}

}  // namespace engine
