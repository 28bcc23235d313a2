// PngWriter: ARGB8888 pixels to a lossless 8-bit RGBA PNG file, fast. Captures are written while
// a child watches, so the encoder favours speed over size: zlib's fastest level and no row filter
// (on the game's screens about three times as fast as libpng's defaults, files 10–25 % larger).
//
// A file is whole or absent: the pixels go to "<path>.part", every write is checked, the file is
// flushed and closed (both checked), and only then renamed to `path`. Any failure (a full disk, a
// folder that cannot be written, a short write) removes the temporary file and says why.
// Pure: no logging, no shared state, so it may run on any thread.
// Depends on: libpng, zlib, the C library.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct PngWriteResult {
    bool ok = false;
    std::string error;  // why, when !ok
};

// `pixels`: `height` rows of `width` ARGB8888 values (the platform's byte order), `pitch` bytes apart.
PngWriteResult writePngFile(const std::string& path, const void* pixels, int width, int height, size_t pitch);

// The temporary name a write goes through before it is renamed into place.
std::string pngPartialPath(const std::string& path);

}  // namespace engine
