// Image headers: the format and the pixel size an encoded image states before it is decoded, so
// that an image whose decoding would cost more memory than it may is refused first ("image
// bombs": a few bytes that decode to gigabytes). Only formats whose size can be read this way are
// ever decoded: PNG, JPEG, BMP and QOI.
// Depends on nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

struct ImageHeader {
    enum class Format { Png, Jpeg, Bmp, Qoi };
    Format format;
    uint32_t width;
    uint32_t height;

    uint64_t pixels() const { return uint64_t(width) * height; }
};

// The header of the image in `data`, or nothing when the bytes are not one of the accepted
// formats or the size cannot be found in them.
std::optional<ImageHeader> readImageHeader(const unsigned char* data, size_t size);

const char* imageFormatName(ImageHeader::Format format);

}  // namespace engine
