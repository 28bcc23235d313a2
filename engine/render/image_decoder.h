// ImageDecoder: encoded image bytes to an ARGB8888 SDL surface, the texture's own pixel format, in
// one pass. The PNG layouts the game's art is made of (8-bit RGBA, RGB, palette) go first to the
// fast path (png_fast_decoder.h: libdeflate and our own unfiltering); every PNG it does not take,
// or finds anything wrong with, is decoded by libpng straight into the surface's rows (palette,
// grey and missing alpha expanded on the way, channels in ARGB order; the common 8-bit layouts by
// one conversion of each row here), which then decides the outcome and the error message. JPEGs
// go to libjpeg with its work bounded (jpeg_decoder.h); other PNGs, BMPs and QOIs through
// SDL_image's loader of that format and one conversion. The header (image_header.h) names the one
// decoder the bytes go to, they are never guessed at, and a decoded size other than the header's
// is a failure. The checks of a PNG's checksums (chunk CRCs, the zlib stream's Adler-32) can be
// skipped for files that cannot have been damaged on the way: our own shipped assets (see Texture).
// Pure: no logging, no shared state, so decoding may run on any thread.
// Depends on: engine/render/image_header, engine/render/jpeg_decoder, engine/render/png_fast_decoder,
// libpng, SDL2, SDL2_image.
#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {

struct DecodedImage {
    SDL_Surface* surface = nullptr;  // ARGB8888, owned by the receiver; null on failure
    std::string error;               // why, when surface is null
    bool opaque = false;             // every alpha is 255 (found by the row conversions; else not known)
};

// `data` must hold an image whose header was checked against the pixel budget (what decodes to
// another size than its header states is refused after decoding).
DecodedImage decodeImage(const void* data, size_t size, bool verifyChecksums);
// Whether the decoded image will be found opaque from its header alone (an 8-bit, non-interlaced
// RGB or palette PNG with no tRNS chunk before its image data): decodeImage then sets `opaque`
// whenever it decodes the bytes, so a frame can know the texture covers what lies under it before
// its pixels are there.
bool statesOpaquePixels(const void* data, size_t size);
// The same without the fast path: libpng and the row conversions, as before the fast path was
// written (the decode benchmark's reference).
DecodedImage decodeImageThroughLibpng(const void* data, size_t size, bool verifyChecksums);
// The same through libpng's own row transforms only (never the fast path): the reference that
// decodeImage's fast path and one-pass row conversions must match byte for byte (tests).
DecodedImage decodeImageThroughLibpngTransforms(const void* data, size_t size);

}  // namespace engine
