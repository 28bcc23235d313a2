// Image decoding of untrusted bytes: each accepted format goes to its own decoder only (bytes
// behind a header are never guessed at), the work of a JPEG is bounded (its scans), and images
// from outside can be decoded ahead, off the main thread, so that the texture cache takes their
// pixels without decoding.
#include "engine/render/image_decoder.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/render/jpeg_decoder.h"
#include "engine/render/texture_cache.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

SDL_Surface* gradient(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | uint32_t(x * 7) << 8 | uint32_t(y * 13);
    return s;
}

std::string rwBytes(const std::function<void(SDL_RWops*)>& write) {
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    write(rw);
    const auto size = size_t(SDL_RWtell(rw));
    SDL_RWclose(rw);
    return std::string(buffer.data(), size);
}

std::string pngOf(int w, int h) {
    SDL_Surface* s = gradient(w, h);
    std::string bytes = rwBytes([&](SDL_RWops* rw) { IMG_SavePNG_RW(s, rw, 0); });
    SDL_FreeSurface(s);
    return bytes;
}

std::string bmpOf(int w, int h) {
    SDL_Surface* s = gradient(w, h);
    std::string bytes = rwBytes([&](SDL_RWops* rw) { SDL_SaveBMP_RW(s, rw, 0); });
    SDL_FreeSurface(s);
    return bytes;
}

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A QOI file of plain RGBA pixels.
std::string qoiOf(int w, int h) {
    std::string bytes = "qoif" + be32(uint32_t(w)) + be32(uint32_t(h)) + std::string("\x04\x00", 2);
    for (int i = 0; i < w * h; ++i) bytes += std::string{char(0xff), char(i * 3), char(i * 5), char(i * 7), char(0xff)};
    return bytes + std::string("\0\0\0\0\0\0\0\x01", 8);
}

// A JPEG encoded by libjpeg: baseline, or progressive with libjpeg's own script of scans.
std::string jpegOf(int w, int h, bool progressive) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) row[size_t(x) * 3] = static_cast<unsigned char>(x * 9 + c.next_scanline);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

// A progressive JPEG whose last scan comes again and again before the end (as a hostile server
// makes one: every scan is cheap to send and costs a pass over the image to decode).
std::string jpegWithScans(int extraScans) {
    std::string bytes = jpegOf(64, 64, true);
    const size_t lastScan = bytes.rfind(std::string("\xFF\xDA", 2));
    const std::string scan = bytes.substr(lastScan, bytes.size() - 2 - lastScan);
    std::string repeated;
    for (int i = 0; i < extraScans; ++i) repeated += scan;
    return bytes.substr(0, bytes.size() - 2) + repeated + "\xFF\xD9";
}

// What a server sent as a promotion image: a JPEG start-of-frame stating 257 x 257, then an SVG
// of any size. A decoder that guesses from the content draws the SVG.
std::string svgBehind(const std::string& header) {
    return header +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"4000\">"
           "<rect width=\"4000\" height=\"4000\" fill=\"red\"/></svg>\n";
}
// No NUL byte before the SVG (a segment length of 257), so that a content guesser finds "<svg".
const std::string kJpegHeader = "\xFF\xD8\xFF\xC0\x01\x01\x08\x01\x01\x01\x01\x03\x01\x22\x01\x02\x11\x01\x03\x11\x01";
const std::string kBmpHeader = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0\x01\x01\0\0\x01\x01\0\0", 12) +
                               std::string(8, '\0');

struct DecodeCase {
    const char* name;
    std::function<std::string()> bytes;
    int width, height;      // 0: refused
    const char* because;    // refused: in the error
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class ImageDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecodeTest, DecodesToTheHeadersSizeOrIsRefused) {
    const std::string bytes = GetParam().bytes();
    DecodedImage decoded = decodeImage(bytes.data(), bytes.size(), true);
    if (GetParam().width == 0) {
        EXPECT_EQ(decoded.surface, nullptr);
        EXPECT_NE(decoded.error.find(GetParam().because), std::string::npos) << decoded.error;
    } else {
        ASSERT_NE(decoded.surface, nullptr) << decoded.error;
        EXPECT_EQ(decoded.surface->w, GetParam().width);
        EXPECT_EQ(decoded.surface->h, GetParam().height);
        EXPECT_EQ(decoded.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    }
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageDecodeTest,
    ::testing::Values(
        DecodeCase{"Png", [] { return pngOf(33, 17); }, 33, 17, ""},
        DecodeCase{"Bmp", [] { return bmpOf(33, 17); }, 33, 17, ""},
        DecodeCase{"Qoi", [] { return qoiOf(33, 17); }, 33, 17, ""},
        DecodeCase{"BaselineJpeg", [] { return jpegOf(33, 17, false); }, 33, 17, ""},
        DecodeCase{"ProgressiveJpeg", [] { return jpegOf(33, 17, true); }, 33, 17, ""},
        DecodeCase{"ProgressiveJpegAtTheScanLimit",
                   [] { return jpegWithScans(JpegLimits::kMaxScans - 10); }, 64, 64, ""},
        DecodeCase{"ProgressiveJpegOverTheScanLimit",
                   [] { return jpegWithScans(JpegLimits::kMaxScans); }, 0, 0, "more than 100 scans"},
        DecodeCase{"SvgBehindAJpegHeader", [] { return svgBehind(kJpegHeader); }, 0, 0, ""},
        DecodeCase{"SvgBehindABmpHeader", [] { return svgBehind(kBmpHeader); }, 0, 0, ""},
        DecodeCase{"SvgAlone", [] { return svgBehind(""); }, 0, 0, "not a PNG, JPEG, BMP or QOI"},
        DecodeCase{"Gif", [] { return std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14); }, 0, 0,
                   "not a PNG, JPEG, BMP or QOI"}),
    [](const auto& info) { return std::string(info.param.name); });

// An outside image decoded ahead (on the thread that fetched it) is taken by the texture cache as
// it was decoded: the file is not decoded again on the main thread (here it has been spoiled).
TEST_F(RenderFixture, ImagesDecodedAheadAreTakenWithoutADecode) {
    const std::string path = m_dir + "adImage.png";
    std::ofstream(path, std::ios::binary) << pngOf(12, 9);
    TextureCache::decodeAhead(path, path, Texture::kMaxPixels, 1 << 20);
    EXPECT_EQ(TextureCache::decodedAheadFailure(path), std::string());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "spoiled";
    Texture* texture = TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 12);
    EXPECT_EQ(texture->getPixelsHigh(), 9);
    // Taken once: a later load reads the file as it is now.
    TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(TextureCache::getInstance().addImage(path), nullptr);

    const std::string broken = m_dir + "exitImage.png";
    std::ofstream(broken, std::ios::binary) << svgBehind(kJpegHeader);
    TextureCache::decodeAhead(broken, broken, Texture::kMaxPixels, 1 << 20);
    const std::optional<std::string> failure = TextureCache::decodedAheadFailure(broken);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("cannot decode"), std::string::npos) << *failure;
    EXPECT_FALSE(TextureCache::decodedAheadFailure(broken).has_value());  // said once, then forgotten
    TextureCache::dropDecodedAhead();
}

}  // namespace
}  // namespace engine::testing
