// Image headers: the size each accepted format states, read before decoding; anything else is not
// an accepted image.
#include "engine/render/image_header.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Builds small image headers byte by byte in memory and checks what readImageHeader makes of them.
// The builders png, bmp and jpeg put sizes into the byte order and field order of their format,
// using be32 and le32 for 32-bit numbers. Each HeaderCase pairs such bytes with the expected
// verdict and size, and one parameterised test body runs over the whole table. No pixel data
// follows the headers, so the size has to come from the header fields alone.
struct HeaderCase {
    const char* name;
    std::string bytes;
    bool accepted;
    uint32_t width, height;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case's name as the
// parameter instead of dumping its bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Most significant byte first: 300 is 0x0000012C and becomes 00 00 01 2C. le32 gives the same
// bytes reversed, 2C 01 00 00.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string png(uint32_t w, uint32_t h) {
    // The explicit length 16 keeps the zero bytes inside the literal; without it the string would
    // end at the first one.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
}
std::string bmp(uint32_t infoSize, uint32_t w, uint32_t h) {
    return "BM" + std::string(12, '\0') + le32(infoSize) + le32(w) + le32(h) + std::string(8, '\0');
}
// A JPEG whose frame comes after an application segment and a fill byte.
std::string jpeg(uint16_t w, uint16_t h) {
    // The literal is split around "abcd" because those letters are hex digits and would be
    // swallowed by the \x06 escape. The segment length 6 counts its own two bytes plus these four.
    // Height is written before width, so 640 × 480 ends in 01 E0 02 80.
    return std::string("\xFF\xD8\xFF\xE0\x00\x06" "abcd" "\xFF\xFF\xC2\x00\x11\x08", 16) +
           std::string{char(h >> 8), char(h & 0xff), char(w >> 8), char(w & 0xff)} + std::string(10, '\x01');
}

class ImageHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImageHeaderTest, StatesItsSizeOrIsNotAccepted) {
    const HeaderCase& c = GetParam();
    auto header = readImageHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    // A refused case returns just below, so the zero sizes in its table row are never compared.
    ASSERT_EQ(header.has_value(), c.accepted);
    if (!header) return;
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
}

// The truncated PNG keeps 20 bytes: the 16 fixed ones and the width, but no height. A negative BMP
// height means rows stored top-down, so -32 is reported as 32, while a negative width is refused.
// The core header stores 16-bit sizes, hence four bytes for 16 × 8.
INSTANTIATE_TEST_SUITE_P(
    Headers, ImageHeaderTest,
    ::testing::Values(HeaderCase{"Png", png(300, 200), true, 300, 200},
                      HeaderCase{"PngTruncatedHeader", png(300, 200).substr(0, 20), false, 0, 0},
                      HeaderCase{"Jpeg", jpeg(640, 480), true, 640, 480},
                      HeaderCase{"JpegWithoutAFrame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), false, 0, 0},
                      HeaderCase{"JpegSegmentPastTheEnd", std::string("\xFF\xD8\xFF\xE0\x7F\xFF", 6), false, 0, 0},
                      HeaderCase{"Bmp", bmp(40, 20000, 20000), true, 20000, 20000},
                      HeaderCase{"BmpTopDown", bmp(40, 64, uint32_t(-32)), true, 64, 32},
                      HeaderCase{"BmpCoreHeader", "BM" + std::string(12, '\0') + le32(12) + std::string("\x10\x00\x08\x00", 4) +
                                                     std::string(8, '\0'), true, 16, 8},
                      HeaderCase{"BmpNegativeWidth", bmp(40, uint32_t(-5), 5), false, 0, 0},
                      HeaderCase{"Qoi", "qoif" + be32(7) + be32(9) + std::string("\x04\x00", 2), true, 7, 9},
                      HeaderCase{"Gif", "GIF89a\x10\x00\x10\x00", false, 0, 0},
                      HeaderCase{"Empty", "", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
