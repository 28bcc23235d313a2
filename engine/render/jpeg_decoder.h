// JpegDecoder: a JPEG file to an ARGB8888 SDL surface through libjpeg, with the work bounded: at
// most kMaxScans scans (a progressive file of a hundred thousand tiny scans would otherwise keep
// a core busy for minutes at a size well within the pixel budget) and at most kMaxWorkingBytes of
// the library's own memory (the coefficient buffers of a progressive file). Grey, YCbCr, RGB and
// CMYK/YCCK (Adobe's inverted convention) files are read; anything libjpeg refuses is an error.
// Pure: no logging, no shared state, so decoding may run on any thread.
// Depends on: libjpeg, SDL2.
#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {

struct JpegLimits {
    static constexpr int kMaxScans = 100;
    static constexpr long kMaxWorkingBytes = 160l * 1024 * 1024;
};

// The surface (owned by the caller), or null with `error` set.
SDL_Surface* decodeJpeg(const void* data, size_t size, std::string& error);

}  // namespace engine
