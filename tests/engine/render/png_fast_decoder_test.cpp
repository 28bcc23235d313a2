// The fast PNG path: the layouts it takes (every shipped asset, and small files of each colour
// type and filter written by libpng) decode to libpng's very bytes; everything else, and every
// fault, is left to libpng, so that what a file decodes to, or why it is refused, is libpng's.
#include "engine/render/png_fast_decoder.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image_decoder.h"

namespace engine::testing::png_fast {
namespace {

// Holds the fast PNG decoder to libpng's results on the same bytes. Those bytes come from three
// sources: the PNG files under the assets directory, small images that libpng writes from a
// PngFixture, and palette files assembled chunk by chunk with one chosen fault. All three go
// through expectFastPathAsLibpng, which checks whether the fast path accepted the file and then
// compares pixels, opacity and error text. A separate test covers statesOpaquePixels, which
// answers from the encoded bytes without a decoded surface.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

::testing::AssertionResult sameBytes(SDL_Surface* a, SDL_Surface* b) {
    // A missing surface is a failed comparison, even when both are missing, so callers that accept
    // a refusal must test for null first.
    if (!a || !b) return ::testing::AssertionFailure() << "missing surface";
    if (a->w != b->w || a->h != b->h || a->pitch != b->pitch) return ::testing::AssertionFailure() << "layouts differ";
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + size_t(y) * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + size_t(y) * b->pitch;
        // Only the w * 4 bytes of pixels are compared; any padding up to the pitch may differ.
        if (std::memcmp(ra, rb, size_t(a->w) * 4) != 0) return ::testing::AssertionFailure() << "row " << y << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Reads each pixel as a 32-bit value with alpha in the top byte, so 0x80ffffff makes the surface
// not opaque. The pitch counts bytes, hence the division by 4 when indexing pixels.
bool allOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((static_cast<const uint32_t*>(s->pixels)[size_t(y) * s->pitch / 4 + x] >> 24) != 0xff) return false;
    return true;
}

// The fast path takes these bytes (or not), and what it gives is libpng's (its own transforms'
// where they decode the file: they always check the checksums), opacity included.
void expectFastPathAsLibpng(const std::string& bytes, bool verify, bool taken) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    bool opaque = false;
    SDL_Surface* fast = decodePngFast(data, bytes.size(), verify, &opaque);
    // A null surface is how the fast path declines a file, so this fails both when it refuses a
    // layout it should take and when it accepts one it should leave.
    EXPECT_EQ(fast != nullptr, taken);
    DecodedImage reference = decodeImageThroughLibpngTransforms(bytes.data(), bytes.size());
    // Unlike the reference above, this decoder is given the verify flag, so it is the one whose
    // outcome must match in both modes.
    DecodedImage libpng = decodeImageThroughLibpng(bytes.data(), bytes.size(), verify);
    if (fast) {
        EXPECT_TRUE(sameBytes(fast, libpng.surface));
        // The reference may refuse a file that the other two accept: with a wrong IDAT CRC and
        // verify off, there is no reference surface to compare.
        if (reference.surface) {
            EXPECT_TRUE(sameBytes(fast, reference.surface));
        }
        // The flag must agree with a scan of the actual pixels, in both directions.
        EXPECT_EQ(opaque, allOpaque(fast));
        SDL_FreeSurface(fast);
    }
    // Through the decoder the game calls: the outcome is libpng's, taken or not.
    DecodedImage decoded = decodeImage(bytes.data(), bytes.size(), verify);
    EXPECT_EQ(decoded.surface != nullptr, libpng.surface != nullptr) << decoded.error << " / " << libpng.error;
    // The error text is compared as well, so a refused file must give the same reason through
    // either route.
    EXPECT_EQ(decoded.error, libpng.error);
    if (decoded.surface && libpng.surface) {
        EXPECT_TRUE(sameBytes(decoded.surface, libpng.surface));
    }
    // What the header promises, decoding finds (a frame relies on it before the pixels are there).
    if (decoded.surface && statesOpaquePixels(bytes.data(), bytes.size())) {
        EXPECT_TRUE(decoded.opaque);
    }
    // The checks above are EXPECTs, which carry on after a failure, so these surfaces are freed
    // even then.
    for (SDL_Surface* s : {reference.surface, decoded.surface, libpng.surface})
        if (s) SDL_FreeSurface(s);
}

TEST(PngFastDecoder, TakesEveryShippedAssetWithLibpngsBytes) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLS_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = readFile(entry.path().string());
        // Checksums are skipped and the fast path must accept: an asset saved in a layout it
        // leaves to libpng, such as an interlaced one, fails here.
        expectFastPathAsLibpng(bytes, false, true);
        ++checked;
    }
    // Guards against a wrong or nearly empty directory, where the loop would pass having checked
    // little or nothing.
    EXPECT_GT(checked, 50);
}

// ---- small files written by libpng

struct PngFixture {
    // Also used as the gtest case name, so it may hold only letters, digits and underscores and
    // must be unique within its suite. The cases fill this struct by position, so reordering the
    // fields would silently change their meaning.
    const char* name;
    int colourType;
    int depth = 8;
    int filter = PNG_FILTER_NONE;  // the one filter libpng may use on every row
    int width = 19;
    int height = 7;
    bool interlaced = false;
    int alphaEntries = 0;    // palette: tRNS entries; RGB: a transparent colour when > 0
    bool textChunk = false;  // an ancillary chunk this path does not know
    size_t idatBytes = 0;    // when set, the image is split into IDAT chunks of at most this size
    // Whether the fast path is expected to accept the file; when false, it must return null and
    // leave the file to libpng.
    bool taken = true;
};
// gtest finds this overload and prints the case name instead of dumping the struct's bytes.
void PrintTo(const PngFixture& s, std::ostream* os) { *os << s.name; }

// libpng's write callback: the io pointer is the address of the output string, registered through
// png_set_write_fn.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Samples vary in every channel, alpha included, with clear pixels whose colour is not zero.
std::string writePng(const PngFixture& fixture) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. The empty
    // result tells the caller that writing failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToString, nullptr);
    png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height), fixture.depth, fixture.colourType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // An 8-bit palette gets 200 entries rather than the full 256; smaller depths use every index
    // they can express, 16 for 4 bits.
    const int paletteSize = fixture.depth >= 8 ? 200 : 1 << fixture.depth;
    std::vector<png_color> palette(static_cast<size_t>(paletteSize));
    std::vector<png_byte> alpha(static_cast<size_t>(std::max(fixture.alphaEntries, 1)));
    if (fixture.colourType == PNG_COLOR_TYPE_PALETTE) {
        // The casts wrap modulo 256, so entry 40 is (24, 215, 8).
        for (int i = 0; i < paletteSize; ++i) palette[size_t(i)] = {png_byte(i * 7), png_byte(255 - i), png_byte(i * 13)};
        png_set_PLTE(png, info, palette.data(), paletteSize);
        // Entry 0 gets alpha 0 while its colour is (0, 255, 0), which gives a clear pixel with a
        // colour to preserve. Entries past alphaEntries have no tRNS value and are opaque.
        for (int i = 0; i < fixture.alphaEntries; ++i) alpha[size_t(i)] = png_byte(i * 41);
        if (fixture.alphaEntries > 0) png_set_tRNS(png, info, alpha.data(), fixture.alphaEntries, nullptr);
    } else if (fixture.alphaEntries > 0) {
        // For types without a palette, tRNS names one colour to be transparent, so alphaEntries
        // acts only as a switch here.
        png_color_16 transparent{};
        transparent.red = 37, transparent.green = 101, transparent.blue = 59, transparent.gray = 37;
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    if (fixture.textChunk) {
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>("Comment");
        text.text = const_cast<char*>("made by the test");
        png_set_text(png, info, &text, 1);
    }
    // The filter choice and the IDAT size below must be set before any row is written.
    png_set_filter(png, 0, fixture.filter);
    if (fixture.idatBytes) png_set_compression_buffer_size(png, fixture.idatBytes);
    png_write_info(png, info);
    const int channels = fixture.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : fixture.colourType == PNG_COLOR_TYPE_RGB      ? 3
                         : fixture.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    const int bytesPerSample = fixture.depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(size_t(fixture.height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < fixture.height; ++y) {
        std::vector<png_byte>& row = rows[size_t(y)];
        row.assign(size_t(fixture.width * channels * bytesPerSample + 8), 0);
        for (int x = 0; x < fixture.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The last term keeps the samples from being a plain gradient. At x = 2, y = 1 the
                // first channel is 74 + 101 + 0 + 2 = 177.
                int v = (x * 37 + y * 101 + c * 59 + (x * y) % 13) & 0xff;
                // Alpha is the fourth channel of RGBA and the second of grey with alpha. At x = 2,
                // y = 3 the sum is 5, so alpha is 0 while red is 383 & 0xff = 127.
                if (c == 3 || (channels == 2 && c == 1)) v = (x + y) % 5 == 0 ? 0 : v;  // some clear pixels
                // The remainder keeps every index inside the palette. At 19 x 7 with 200 entries
                // the indices run from 0 to 36, so an image with 17 alphas uses both translucent
                // and opaque entries.
                if (fixture.colourType == PNG_COLOR_TYPE_PALETTE) v = (x + 3 * y) % paletteSize;
                if (fixture.depth < 8) {
                    // PNG packs the leftmost pixel into the highest bits: at depth 4, x = 0 is
                    // shifted by 4 and x = 1 by 0.
                    const int perByte = 8 / fixture.depth, bit = 8 - fixture.depth * (x % perByte + 1);
                    row[size_t(x / perByte)] |= png_byte((v & ((1 << fixture.depth) - 1)) << bit);
                } else if (bytesPerSample == 2) {
                    // 16-bit samples are stored high byte first.
                    row[size_t((x * channels + c) * 2)] = png_byte(v);
                    row[size_t((x * channels + c) * 2 + 1)] = png_byte(v * 3);
                } else {
                    row[size_t(x * channels + c)] = png_byte(v);
                }
            }
        }
        // The pointers stay valid because rows was given its full size beforehand and each row is
        // already filled.
        pointers.push_back(row.data());
    }
    // Makes all the passes itself when the image is interlaced, so the rows are given once in
    // either case.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

class PngLayoutTest : public ::testing::TestWithParam<PngFixture> {};

TEST_P(PngLayoutTest, DecodesAsLibpngDoesOrIsLeftToIt) {
    const std::string bytes = writePng(GetParam());
    // Empty bytes mean that libpng failed to write the fixture, so there would be nothing to
    // decode.
    ASSERT_FALSE(bytes.empty());
    // These files have correct checksums, so the flag must change neither the acceptance nor the
    // pixels.
    for (bool verify : {true, false}) {
        SCOPED_TRACE(verify ? "checksums checked" : "checksums skipped");
        expectFastPathAsLibpng(bytes, verify, GetParam().taken);
    }
}

constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA, kRgb = PNG_COLOR_TYPE_RGB, kPalette = PNG_COLOR_TYPE_PALETTE;

// After the filter the values are width, height, interlaced, alphaEntries, textChunk, idatBytes
// and taken. Images one pixel wide cover rows where no pixel has a left neighbour, which the Sub,
// Average and Paeth filters refer to. ManyIdatChunks caps each chunk at 64 bytes, so the
// compressed stream has to be joined across chunks.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PngLayoutTest,
    ::testing::Values(
        PngFixture{"RgbaNone", kRgba}, PngFixture{"RgbaSub", kRgba, 8, PNG_FILTER_SUB},
        PngFixture{"RgbaUp", kRgba, 8, PNG_FILTER_UP}, PngFixture{"RgbaAverage", kRgba, 8, PNG_FILTER_AVG},
        PngFixture{"RgbaPaeth", kRgba, 8, PNG_FILTER_PAETH}, PngFixture{"RgbaEveryFilter", kRgba, 8, PNG_ALL_FILTERS},
        PngFixture{"RgbaPaethOnePixelWide", kRgba, 8, PNG_FILTER_PAETH, 1, 9},
        PngFixture{"RgbPaethOnePixelWide", kRgb, 8, PNG_FILTER_PAETH, 1, 9},
        PngFixture{"PaletteOnePixelWide", kPalette, 8, PNG_ALL_FILTERS, 1, 9},
        PngFixture{"RgbNone", kRgb}, PngFixture{"RgbSub", kRgb, 8, PNG_FILTER_SUB}, PngFixture{"RgbUp", kRgb, 8, PNG_FILTER_UP},
        PngFixture{"RgbAverage", kRgb, 8, PNG_FILTER_AVG}, PngFixture{"RgbPaeth", kRgb, 8, PNG_FILTER_PAETH},
        PngFixture{"PaletteNone", kPalette}, PngFixture{"PaletteSub", kPalette, 8, PNG_FILTER_SUB},
        PngFixture{"PaletteUp", kPalette, 8, PNG_FILTER_UP}, PngFixture{"PaletteAverage", kPalette, 8, PNG_FILTER_AVG},
        PngFixture{"PalettePaeth", kPalette, 8, PNG_FILTER_PAETH},
        PngFixture{"PaletteWithSomeAlphas", kPalette, 8, PNG_ALL_FILTERS, 19, 7, false, 17},
        PngFixture{"ManyIdatChunks", kRgba, 8, PNG_ALL_FILTERS, 19, 7, false, 0, false, 64},
        // Left to libpng:
        PngFixture{"Grey", PNG_COLOR_TYPE_GRAY, 8, PNG_ALL_FILTERS, 19, 7, false, 0, false, 0, false},
        PngFixture{"GreyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_ALL_FILTERS, 19, 7, false, 0, false, 0, false},
        PngFixture{"Rgba16Bit", kRgba, 16, PNG_ALL_FILTERS, 19, 7, false, 0, false, 0, false},
        PngFixture{"Palette4Bit", kPalette, 4, PNG_ALL_FILTERS, 19, 7, false, 5, false, 0, false},
        PngFixture{"Interlaced", kRgba, 8, PNG_ALL_FILTERS, 19, 7, true, 0, false, 0, false},
        PngFixture{"RgbWithATransparentColour", kRgb, 8, PNG_ALL_FILTERS, 19, 7, false, 1, false, 0, false},
        PngFixture{"AnotherChunk", kRgba, 8, PNG_ALL_FILTERS, 19, 7, false, 0, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Opaque by the header: 8-bit RGB and palette files without a tRNS chunk, and no others.
TEST(PngFastDecoder, StatesOpaquePixelsOnlyWithoutAlphaOrTransparency) {
    const struct {
        PngFixture fixture;
        bool opaque;
    } cases[] = {{PngFixture{"Rgb", kRgb}, true},
                 {PngFixture{"Palette", kPalette}, true},
                 {PngFixture{"PaletteWithAlphas", kPalette, 8, PNG_FILTER_NONE, 19, 7, false, 3}, false},
                 {PngFixture{"RgbWithATransparentColour", kRgb, 8, PNG_FILTER_NONE, 19, 7, false, 1}, false},
                 {PngFixture{"Rgba", kRgba}, false},
                 {PngFixture{"Grey", PNG_COLOR_TYPE_GRAY}, false},
                 {PngFixture{"InterlacedRgb", kRgb, 8, PNG_FILTER_NONE, 19, 7, true}, false}};
    for (const auto& c : cases) {
        const std::string bytes = writePng(c.fixture);
        // The name is added to the message because the cases share one loop and would otherwise
        // fail without saying which.
        EXPECT_EQ(statesOpaquePixels(bytes.data(), bytes.size()), c.opaque) << c.fixture.name;
    }
    // Four bytes are less than the eight-byte signature, so the answer must be no without reading
    // further.
    EXPECT_FALSE(statesOpaquePixels("\x89PNG", 4));
}

// ---- faults, in files put together chunk by chunk

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// One PNG chunk before it is serialised; assemble derives the length and CRC, so a case only edits
// the type or body, or clears goodCrc.
struct Chunk {
    std::string type, body;
    bool goodCrc = true;
};

std::string assemble(const std::vector<Chunk>& chunks) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& c : chunks) {
        const std::string typed = c.type + c.body;
        // The CRC covers the type and the body but not the length, while the length written below
        // counts the body alone.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
        // Flipping one bit is enough to guarantee a mismatch.
        if (!c.goodCrc) crc ^= 1;
        out += be32(uint32_t(c.body.size())) + typed + be32(uint32_t(crc));
    }
    return out;
}

std::string zlibOf(const std::string& raw) {
    // size goes into compress2 as the buffer's capacity and comes back as the number of bytes
    // written, which the resize below relies on.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6);
    out.resize(size);
    return out;
}

// The side of the hand-made square images. One raw image is 6 rows of a filter byte and 6 indices,
// 42 bytes in all.
constexpr int kSide = 6;
std::string header(int colourType) {
    // The 13 bytes of IHDR: width, height, a depth of 8, the colour type, then zeros for
    // compression, filter and interlace method.
    return be32(kSide) + be32(kSide) + std::string{char(8), char(colourType), 0, 0, 0};
}
// Unfiltered palette rows; `index` gives each pixel's index.
std::string paletteRows(const std::function<int(int, int)>& index, char filter = 0) {
    std::string raw;
    for (int y = 0; y < kSide; ++y) {
        // Every row starts with its filter type. A case can pass a value PNG does not define, such
        // as 5, to get an invalid row.
        raw += filter;
        for (int x = 0; x < kSide; ++x) raw += char(index(x, y));
    }
    return raw;
}
const std::string kPalette4 = std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0", 12);
// The explicit length is needed because the first byte is zero: built from the literal alone, the
// string would be empty and paletteFile would write no tRNS chunk.
const std::string kTwoAlphas("\x00\x80", 2);
// The indices stay between 0 and 3, within the four palette entries.
std::string goodRows() { return paletteRows([](int x, int y) { return (x + y) % 4; }); }

// A palette image with its chunks as given; unchanged, the fast path takes it.
std::string paletteFile(const std::string& raw, const std::string& alpha = kTwoAlphas,
                        std::function<void(std::vector<Chunk>&)> change = nullptr) {
    // The positions matter to the cases that edit by iterator: IHDR is first, PLTE second and IEND
    // last.
    std::vector<Chunk> chunks{{"IHDR", header(3)}, {"PLTE", kPalette4}};
    if (!alpha.empty()) chunks.push_back({"tRNS", alpha});
    chunks.push_back({"IDAT", zlibOf(raw)});
    chunks.push_back({"IEND", ""});
    // Runs before assemble computes the CRCs, so an edited body still gets a matching one. A case
    // therefore tests its own fault and not a checksum error, unless it clears goodCrc.
    if (change) change(chunks);
    return assemble(chunks);
}

struct FaultCase {
    const char* name;
    // A function, so that each file is built when its test runs and not while the list of cases is
    // set up.
    std::function<std::string()> bytes;
    bool verify;
    bool taken;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PngFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PngFaultTest, OutcomeIsLibpngs) { expectFastPathAsLibpng(GetParam().bytes(), GetParam().verify, GetParam().taken); }

// Returns the first chunk of that type, or the first chunk of all when none matches, so a mistyped
// name would alter IHDR. The reference is valid only until the vector is changed.
Chunk& named(std::vector<Chunk>& chunks, const char* type) {
    for (Chunk& c : chunks)
        if (c.type == type) return c;
    return chunks.front();
}

// The first three cases are controls that the fast path must take. Truncated cuts 30 bytes, which
// removes the 12-byte IEND and reaches into IDAT. TooFewRows keeps (6 + 1) * 5 = 35 of the 42 raw
// bytes. IndexPastThePalette uses indices up to 5 with only four colours. MoreAlphasThanColours
// gives five alphas for those four.
INSTANTIATE_TEST_SUITE_P(
    Faults, PngFaultTest,
    ::testing::Values(
        FaultCase{"Intact", [] { return paletteFile(goodRows()); }, true, true},
        FaultCase{"NoTransparency", [] { return paletteFile(goodRows(), ""); }, true, true},
        FaultCase{"BytesAfterTheEnd", [] { return paletteFile(goodRows()) + "trailing"; }, true, true},
        FaultCase{"ImageCrcChecked",
                  [] { return paletteFile(goodRows(), kTwoAlphas, [](auto& c) { named(c, "IDAT").goodCrc = false; }); },
                  true, false},
        FaultCase{"ImageCrcSkipped",
                  [] { return paletteFile(goodRows(), kTwoAlphas, [](auto& c) { named(c, "IDAT").goodCrc = false; }); },
                  false, true},
        FaultCase{"TransparencyCrcChecked",
                  [] { return paletteFile(goodRows(), kTwoAlphas, [](auto& c) { named(c, "tRNS").goodCrc = false; }); },
                  true, false},
        FaultCase{"Adler32",
                  [] {
                      // A zlib stream ends with its Adler-32, so changing the last byte damages
                      // only that checksum; the compressed rows and the chunk's CRC stay correct.
                      return paletteFile(goodRows(), kTwoAlphas, [](auto& c) { named(c, "IDAT").body.back() ^= 0x40; });
                  },
                  true, false},
        FaultCase{"Adler32Skipped",
                  [] {
                      // The same damage with verify off must still be declined, unlike the wrong
                      // IDAT CRC, which is accepted in that mode.
                      return paletteFile(goodRows(), kTwoAlphas, [](auto& c) { named(c, "IDAT").body.back() ^= 0x40; });
                  },
                  false, false},
        FaultCase{"Truncated", [] { const std::string f = paletteFile(goodRows()); return f.substr(0, f.size() - 30); },
                  true, false},
        FaultCase{"NoEnd", [] { return paletteFile(goodRows(), kTwoAlphas, [](auto& c) { c.pop_back(); }); }, true, false},
        FaultCase{"BadFilterByte", [] { return paletteFile(paletteRows([](int, int) { return 1; }, 5)); }, true, false},
        FaultCase{"TooFewRows", [] { return paletteFile(goodRows().substr(0, (kSide + 1) * (kSide - 1))); }, true, false},
        FaultCase{"TooManyRows", [] { return paletteFile(goodRows() + goodRows()); }, true, false},
        FaultCase{"IndexPastThePalette", [] { return paletteFile(paletteRows([](int x, int) { return x; })); }, true,
                  false},
        FaultCase{"MoreAlphasThanColours", [] { return paletteFile(goodRows(), "\x01\x02\x03\x04\x05"); }, true, false},
        FaultCase{"NoPalette",
                  [] { return paletteFile(goodRows(), "", [](auto& c) { c.erase(c.begin() + 1); }); }, true, false},
        FaultCase{"PaletteOfAWrongLength",
                  [] { return paletteFile(goodRows(), "", [](auto& c) { named(c, "PLTE").body += "\x01"; }); }, true,
                  false},
        FaultCase{"TransparencyAfterTheImage",
                  [] {
                      // end() - 1 is the place before IEND, so the tRNS chunk follows IDAT, while
                      // PNG requires it to come first.
                      return paletteFile(goodRows(), "", [](auto& c) { c.insert(c.end() - 1, Chunk{"tRNS", "\x7f"}); });
                  },
                  true, false},
        FaultCase{"EndWithABody", [] { return paletteFile(goodRows(), "", [](auto& c) { named(c, "IEND").body.assign(1, 'x'); }); }, true,
                  false},
        FaultCase{"UnknownCriticalChunk",
                  [] {
                      // The capital first letter marks the chunk as critical, which means a
                      // decoder that does not know it may not ignore it.
                      return paletteFile(goodRows(), "", [](auto& c) { c.insert(c.begin() + 1, Chunk{"ABCD", "x"}); });
                  },
                  true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing::png_fast
