// Fuzz target: untrusted image bytes (a promotion download, a file put in the writable folder)
// through the loader the game uses for them: the header read, the pixel budget, the decoder the
// header names (PNG, JPEG, BMP, QOI), the JPEG scan and memory bounds, and the size check after
// decoding. Checked: an image that loads has the header's size, within the budget, in the
// texture's pixel format; anything else is refused with a reason, never a crash or a hang.
// The same bytes also go through the fast PNG path with checksums skipped (as own assets are
// decoded): whatever it decodes, libpng decodes to the very same bytes.
// Depends on: engine/render (texture, image header, image decoder, fast PNG path), SDL2,
// fuzz/fuzz_support.h.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/image_decoder.h"
#include "engine/render/image_header.h"
#include "engine/render/png_fast_decoder.h"
#include "engine/render/texture.h"
#include "fuzz/fuzz_support.h"

namespace {
// Small, so that a run explores formats rather than spending its time on large pictures.
constexpr uint64_t kFuzzPixelBudget = 512u * 512u;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::ImageLoad load = engine::Texture::loadImageMemory(data, size, kFuzzPixelBudget, true);
    const std::optional<engine::ImageHeader> header = engine::readImageHeader(data, size);
    if (header && header->format == engine::ImageHeader::Format::Png && header->pixels() <= kFuzzPixelBudget) {
        bool opaque = false;
        if (SDL_Surface* fast = engine::decodePngFast(data, size, false, &opaque)) {
            engine::DecodedImage reference = engine::decodeImageThroughLibpng(data, size, false);
            SLS_FUZZ_CHECK(reference.surface != nullptr);
            SLS_FUZZ_CHECK(reference.surface->w == fast->w && reference.surface->h == fast->h &&
                           reference.surface->pitch == fast->pitch);
            SLS_FUZZ_CHECK(std::memcmp(reference.surface->pixels, fast->pixels, size_t(fast->pitch) * size_t(fast->h)) == 0);
            SLS_FUZZ_CHECK(reference.opaque == opaque);
            SDL_FreeSurface(reference.surface);
            SDL_FreeSurface(fast);
        }
    }
    if (!load.ok()) {
        SLS_FUZZ_CHECK(!load.reason().empty());
        return 0;
    }
    SLS_FUZZ_CHECK(header.has_value());
    SLS_FUZZ_CHECK(header->pixels() <= kFuzzPixelBudget);
    SLS_FUZZ_CHECK(uint32_t(load.surface->w) == header->width && uint32_t(load.surface->h) == header->height);
    SLS_FUZZ_CHECK(load.surface->format->format == SDL_PIXELFORMAT_ARGB8888);
    // Every pixel can be read: the surface is as large as it says.
    const auto* pixels = static_cast<const uint8_t*>(load.surface->pixels);
    uint32_t sum = 0;
    for (int y = 0; y < load.surface->h; ++y) sum += pixels[size_t(y) * load.surface->pitch + size_t(load.surface->w) * 4 - 1];
    (void)sum;
    return 0;
}
