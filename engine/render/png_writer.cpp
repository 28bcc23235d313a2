// PngWriter: libpng with checked writes into a temporary file, flushed and renamed into place.
#include "engine/render/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <SDL_endian.h>

namespace engine {
namespace {

// What the libpng call-backs report back; plain data, as it lives across a longjmp.
struct Sink {
    FILE* file = nullptr;
    int writeErrno = 0;     // the first failed write's errno (0: none)
    char message[256] = {};  // libpng's own error, when it raised one
};

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) != length) {
        sink->writeErrno = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

void onFlush(png_structp png) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) {
        sink->writeErrno = errno ? errno : EIO;
        png_error(png, "flush failed");
    }
}

void onError(png_structp png, png_const_charp message) {
    Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Encodes into the open file; false with sink's fields set on failure. No C++ object with a
// destructor lives in this frame, so the longjmp of a libpng error skips nothing.
bool encode(Sink& sink, const unsigned char* pixels, int width, int height, size_t pitch) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) {
        std::snprintf(sink.message, sizeof sink.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(sink.message, sizeof sink.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, onWrite, onFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed first: zlib's fastest level and no row filter. libpng's default tries all five filters
    // on every row; on the game's flat art, filters buy little and run-length-only matching
    // (Z_RLE) makes bigger files no faster.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // ARGB8888 values in memory: B, G, R, A on a little-endian machine, A, R, G, B on a big one.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(png);
#else
    png_set_swap_alpha(png);
#endif
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * pitch));  // libpng copies the row first
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string describe(const Sink& sink) {
    if (sink.writeErrno) return std::strerror(sink.writeErrno);
    return sink.message[0] ? sink.message : "unknown error";
}

}  // namespace

std::string pngPartialPath(const std::string& path) { return path + ".part"; }

PngWriteResult writePngFile(const std::string& path, const void* pixels, int width, int height, size_t pitch) {
    PngWriteResult result;
    if (!pixels || width <= 0 || height <= 0 || pitch < size_t(width) * 4u) {
        result.error = "no pixels";
        return result;
    }
    const std::string partial = pngPartialPath(path);
    Sink sink;
    sink.file = std::fopen(partial.c_str(), "wb");
    if (!sink.file) {
        result.error = std::strerror(errno);
        return result;
    }
    bool ok = encode(sink, static_cast<const unsigned char*>(pixels), width, height, pitch);
    // What stdio still buffers goes to the system now, and the close is checked too: a full disk
    // shows at a write, the flush or the close, before anyone is told the picture is saved. No
    // fsync: the disk's write-back is not waited for (under other I/O it took half a second, and
    // the report's frame would wait with it); the rename still never exposes a partial file.
    if (ok && std::fflush(sink.file) != 0) ok = false, sink.writeErrno = errno ? errno : EIO;
    if (ok && std::ferror(sink.file)) ok = false, sink.writeErrno = EIO;
    if (std::fclose(sink.file) != 0 && ok) ok = false, sink.writeErrno = errno ? errno : EIO;
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0) {
        ok = false;
        sink.writeErrno = errno ? errno : EIO;
    }
    if (!ok) {
        std::remove(partial.c_str());
        result.error = describe(sink);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace engine
