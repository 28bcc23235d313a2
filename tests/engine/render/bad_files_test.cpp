// Bad files: each gives exactly one log line and an empty or fallback node, and the frame still draws.
#include <zlib.h>

#include <functional>

#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// One row of the table: prepare runs before logging is watched and make runs while it is, so a
// loader's complaint counts only if make triggers it. The name becomes part of the test's name, so
// it must be unique and hold no spaces.
struct BadFileCase {
    const char* name;
    std::function<void(RenderFixture&)> prepare;  // writes the bad file
    std::function<RefPtr<Node>()> make;           // the node made from it
};

// RenderFixture is not itself a parameterised test, so the parameter comes in through
// WithParamInterface beside it.
class BadFilesTest : public RenderFixture, public ::testing::WithParamInterface<BadFileCase> {
};

// Stops after the 13 bytes of IHDR data, with no checksum and no image data: 29 bytes in all. The
// explicit lengths keep the NUL bytes, at which a plain literal would end.
std::string pngHeaderClaiming(uint32_t w, uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char((v >> shift) & 0xffu));
    return b + std::string("\x08\x06\0\0\0", 5);
}

// Images that state a huge size in a few bytes (each would cost gigabytes decoded), and a format
// whose size cannot be read before decoding.
std::string bmpClaiming(int32_t w, int32_t h) {
    // A 14-byte file header and a 40-byte info header with no pixels after them. Fields are
    // little-endian, and those not set below stay zero.
    std::string b = "BM";
    b.resize(54, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xffu);
    };
    put(10, 54);
    put(14, 40);
    put(18, uint32_t(w));
    // A negative height means rows stored top-down; -20000 goes in as its two's complement,
    // 0xFFFFB1E0, so a reader must take the sign off before it judges the size.
    put(22, uint32_t(h));
    b[26] = 1;
    b[28] = 32;
    return b;
}
std::string jpegClaiming(uint16_t w, uint16_t h) {
    // "ab" apart: a hex escape would swallow the letters, leaving the literal shorter than 13.
    std::string b("\xFF\xD8\xFF\xE0\x00\x04" "ab" "\xFF\xC0\x00\x11\x08", 13);
    // The JPEG frame header states height before width, high byte first: 20000 is written as 4E
    // 20.
    for (uint16_t v : {h, w}) {
        b.push_back(char(v >> 8));
        b.push_back(char(v & 0xff));
    }
    return b + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}
// A real PNG of w x h, 1-bit grey and all black: a few kilobytes that decode to w x h pixels.
std::string blackPng(uint32_t w, uint32_t h) {
    auto be32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xffu));
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data alone, while the checksum covers the type and the data, hence the
    // joined body.
    auto chunk = [&](const char* type, const std::string& data) {
        be32(png, uint32_t(data.size()));
        const std::string body = type + data;
        png += body;
        be32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string header;
    be32(header, w);
    be32(header, h);
    chunk("IHDR", header + std::string("\x01\0\0\0\0", 5));
    // Each row is padded to whole bytes: 4000 pixels take 500 bytes plus the filter byte, so 2200
    // rows make 1,102,200 bytes before compression.
    const std::string rows(size_t(h) * (1 + (w + 7) / 8), '\0');  // each row: filter 0, then its bits
    uLongf size = compressBound(uLong(rows.size()));
    std::string packed(size, '\0');
    // size goes in as the room available and comes back as the bytes written; without the resize
    // below, the IDAT chunk would carry trailing zeros.
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 9);
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", "");
    return png;
}
void writeBytes(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // make opens the file.
    std::ofstream(FileUtils::getInstance().getWritablePath() + name, std::ios::binary) << bytes;
}

TEST_P(BadFilesTest, OneLogLineAndAFallbackNode) {
    GetParam().prepare(*this);
    std::vector<std::string> lines;
    Log::setObserver([&](const LogRecord& r) { lines.push_back(r.text); });
    RefPtr<Node> node = GetParam().make();
    // The observer holds a reference to the local lines, so it is removed before an assertion can
    // leave the test; lines logged while drawing are not counted.
    Log::setObserver(nullptr);
    ASSERT_TRUE(node);
    EXPECT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(node->getContentSize(), Size());
    if (auto* sprite = dynamic_cast<Sprite*>(node.get())) {
        EXPECT_EQ(sprite->getTexture(), nullptr);
    }
    if (auto* particles = dynamic_cast<ParticleSystem*>(node.get())) {
        EXPECT_FALSE(particles->isActive());
        // A restart must not bring a system without a usable file to life.
        particles->resetSystem();
        EXPECT_FALSE(particles->isActive());
    }
    m_scene->addChild(node);
    for (int i = 0; i < 3; ++i) Director::getInstance().mainLoop(1.0f / 60.0f);
    render();
    EXPECT_TRUE(near(at(5, 5), kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFilesTest,
    ::testing::Values(
        BadFileCase{"MissingImage", [](RenderFixture&) {}, [] { return RefPtr<Node>(Sprite::create("none.png")); }},
        BadFileCase{"TruncatedPng",
                    [](RenderFixture&) {
                        // 16 x 16 is a modest size, so the refusal has to come from the missing
                        // rest of the file.
                        std::string bytes = pngHeaderClaiming(16, 16);
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "cut.png", std::ios::binary) << bytes;
                    },
                    [] { return RefPtr<Node>(Sprite::create("cut.png")); }},
        BadFileCase{"HugePng",
                    [](RenderFixture&) {
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "huge.png", std::ios::binary)
                            << pngHeaderClaiming(100000, 4);
                    },
                    [] { return RefPtr<Node>(Sprite::create("huge.png")); }},
        // Within the longest side and whole: only the budget refuses it.
        BadFileCase{"PngOverThePixelBudget", [](RenderFixture&) { writeBytes("wide.png", blackPng(4000, 2200)); },
                    [] { return RefPtr<Node>(Sprite::create("wide.png")); }},
        BadFileCase{"BmpBomb", [](RenderFixture&) { writeBytes("bomb.bmp", bmpClaiming(20000, -20000)); },
                    [] { return RefPtr<Node>(Sprite::create("bomb.bmp")); }},
        BadFileCase{"JpegBomb", [](RenderFixture&) { writeBytes("bomb.jpg", jpegClaiming(20000, 20000)); },
                    [] { return RefPtr<Node>(Sprite::create("bomb.jpg")); }},
        BadFileCase{"GifWhoseSizeIsNotChecked", [](RenderFixture&) { writeBytes("a.gif", "GIF89a\x10\x00\x10\x00"); },
                    [] { return RefPtr<Node>(Sprite::create("a.gif")); }},
        BadFileCase{"SheetThatIsNotAPlist",
                    [](RenderFixture&) {
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "sheet.plist") << "{ not: xml";
                    },
                    [] {
                        // Loaded inside make so that its log line is counted; the sprite itself
                        // names no file.
                        SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
                        return RefPtr<Node>(Sprite::create());
                    }},
        BadFileCase{"MissingFrame", [](RenderFixture&) {},
                    [] { return RefPtr<Node>(Sprite::createWithSpriteFrameName("c9.png")); }},
        BadFileCase{"ParticleFileThatIsNotAPlist",
                    [](RenderFixture&) {
                        // Well-formed XML, unlike the sheet above, but with an array at its root
                        // instead of a dictionary.
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "p.plist")
                            << "<plist><array><string>x</string></array></plist>";
                    },
                    [] { return RefPtr<Node>(ParticleSystem::create("p.plist")); }},
        BadFileCase{"MissingFont", [](RenderFixture&) {},
                    [] { return RefPtr<Node>(Label::createWithTTF("20", "fonts/none.ttf", 18.0f)); }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, AnImageOfExactlyThePixelBudgetLoads) {
    // Pairs with the 4000 x 2200 case, built the same way: 8,294,400 pixels must load and
    // 8,800,000 must not, which catches a limit that refuses its own exact value.
    writeBytes("full.png", blackPng(3840, 2160));
    RefPtr<Sprite> sprite = Sprite::create("full.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 3840);
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 2160);
}

}  // namespace
}  // namespace engine::testing
