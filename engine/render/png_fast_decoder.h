// PngFastDecoder: the PNG layouts the game's own art is made of (8-bit RGBA, RGB and palette, not
// interlaced, one zlib stream in one or more IDAT chunks, no chunks but IHDR, PLTE, tRNS, IDAT and
// IEND) decoded without libpng: the compressed image inflated by libdeflate in one call into a
// buffer of the size the header gives, each row unfiltered in place and converted into an ARGB8888
// surface row. The pixels are libpng's byte for byte (the tests compare both over every shipped
// asset and a table of small files of each colour type and filter).
//
// Anything else, and anything wrong (a checksum, a truncated or overlong stream, a chunk out of
// order, a palette index past the palette), is not handled: the caller then decodes with libpng,
// which gives its own result and error message, so the fast path never changes what a file
// decodes to or why it is refused; it only decodes the files it takes faster.
// Pure: no logging, no shared state (a decompressor per thread), so it may run on any thread.
// Depends on: libdeflate, SDL2 (the surface).
#pragma once

#include <cstddef>

struct SDL_Surface;

namespace engine {

// The decoded surface (ARGB8888, owned by the caller), or null when the file is not one this path
// takes. `opaque` is set when every alpha is 255. `verifyChecksums` false skips the chunk CRCs
// (the zlib stream's Adler-32 is always checked: one that fails is left to libpng, which may be
// told to ignore it).
SDL_Surface* decodePngFast(const unsigned char* data, size_t size, bool verifyChecksums, bool* opaque);

}  // namespace engine
