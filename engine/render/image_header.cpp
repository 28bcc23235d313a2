/*
 * Reads an image's format and pixel size from its first bytes, without decoding any pixels.
 * readImageHeader offers the bytes to one reader per format until one accepts them. Each reader
 * checks the length before it touches a field, then the signature, and answers nothing when either
 * fails.
 */
#include "engine/render/image_header.h"

#include <cstring>

namespace engine {
namespace {

uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }
uint32_t le16(const unsigned char* p) { return (uint32_t(p[1]) << 8) | p[0]; }
uint32_t le32(const unsigned char* p) { return (le16(p + 2) << 16) | le16(p); }

// The 24 bytes cover the signature (8), the first chunk's length (4) and type (4), then width and
// height (4 each).
std::optional<ImageHeader> png(const unsigned char* d, size_t n) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, be32(d + 16), be32(d + 20)};
}

// The first start-of-frame segment states the size; the segments before it are skipped by length.
std::optional<ImageHeader> jpeg(const unsigned char* d, size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return std::nullopt;
        const unsigned char marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's two, hence the 2 added when
        // skipping: a segment at 2 with length 16 ends at 20.
        const uint32_t length = be16(d + i + 2);
        // C4, C8 and CC lie inside the range but do not start a frame.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Seven bytes are the length (2), the precision (1), the height (2) and the width (2);
            // the last one read is d[i + 8].
            if (length < 7 || i + 9 > n) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, be16(d + i + 7), be16(d + i + 5)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;  // no frame before the data
        i += 2 + length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> bmp(const unsigned char* d, size_t n) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return std::nullopt;
    const uint32_t infoSize = le32(d + 14);
    // The 12-byte info header stores 16-bit sizes; the others are read as signed 32-bit ones.
    if (infoSize == 12) return ImageHeader{ImageHeader::Format::Bmp, le16(d + 18), le16(d + 20)};
    const int32_t width = static_cast<int32_t>(le32(d + 18));
    const int32_t height = static_cast<int32_t>(le32(d + 22));  // negative: stored top-down
    // INT32_MIN has no positive counterpart in 32 bits, so negating it below would overflow.
    if (width <= 0 || height == INT32_MIN) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Bmp, uint32_t(width), uint32_t(height < 0 ? -height : height)};
}

std::optional<ImageHeader> qoi(const unsigned char* d, size_t n) {
    if (n < 14 || std::memcmp(d, "qoif", 4) != 0) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Qoi, be32(d + 4), be32(d + 8)};
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const unsigned char* data, size_t size) {
    if (!data) return std::nullopt;
    for (auto reader : {png, jpeg, bmp, qoi})
        if (auto header = reader(data, size)) return header;
    return std::nullopt;
}

const char* imageFormatName(ImageHeader::Format format) {
    switch (format) {
        case ImageHeader::Format::Png: return "PNG";
        case ImageHeader::Format::Jpeg: return "JPEG";
        case ImageHeader::Format::Bmp: return "BMP";
        case ImageHeader::Format::Qoi: return "QOI";
    }
    return "?";
}

}  // namespace engine
