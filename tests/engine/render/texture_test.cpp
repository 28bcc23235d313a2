// Textures: the one-pass decoder against SDL_image, checksums skipped only when asked, deferred
// decoding of own assets (size at once, pixels for the first frame, a failure said once), pixels
// held once, the run's name-to-path memory, and off-frame culling.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/render/image_decoder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True when both surfaces hold the same ARGB pixels (fully transparent pixels compare by alpha
// only: what their colour channels hold is not drawn).
::testing::AssertionResult samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "missing surface";
    if (a->w != b->w || a->h != b->h) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            const bool clear = (ra[x] >> 24) == 0 && (rb[x] >> 24) == 0;
            if (!clear && ra[x] != rb[x])
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << ra[x]
                                                     << " against " << rb[x];
        }
    }
    return ::testing::AssertionSuccess();
}

SDL_Surface* viaSdlImage(const std::string& bytes) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// Every shipped PNG (RGBA, RGB, palette with and without transparency) decodes in one pass to the
// pixels SDL_image and a conversion give.
TEST(ImageDecoder, EveryShippedPngDecodesAsSdlImageDoes) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLS_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".png") continue;
        const std::string bytes = readFile(entry.path().string());
        DecodedImage ours = decodeImage(bytes.data(), bytes.size(), false);
        SDL_Surface* reference = viaSdlImage(bytes);
        ASSERT_NE(ours.surface, nullptr) << entry.path() << ": " << ours.error;
        EXPECT_EQ(ours.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_TRUE(samePixels(ours.surface, reference)) << entry.path();
        SDL_FreeSurface(ours.surface);
        SDL_FreeSurface(reference);
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// The one-pass row conversions give the very bytes libpng's own transforms give, colour channels
// of clear pixels included: smooth sampling blends those in at a sprite's edges.
TEST(ImageDecoder, RowConversionsMatchLibpngTransformsByteForByte) {
    std::set<int> colourTypes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLS_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".png") continue;
        const std::string bytes = readFile(entry.path().string());
        ASSERT_GT(bytes.size(), 33u);
        colourTypes.insert(static_cast<unsigned char>(bytes[25]));
        DecodedImage ours = decodeImage(bytes.data(), bytes.size(), false);
        DecodedImage reference = decodeImageThroughLibpngTransforms(bytes.data(), bytes.size());
        ASSERT_NE(ours.surface, nullptr) << entry.path() << ": " << ours.error;
        ASSERT_NE(reference.surface, nullptr) << entry.path() << ": " << reference.error;
        ASSERT_EQ(ours.surface->pitch, reference.surface->pitch);
        ASSERT_EQ(ours.surface->h, reference.surface->h);
        EXPECT_EQ(std::memcmp(ours.surface->pixels, reference.surface->pixels,
                              size_t(ours.surface->pitch) * size_t(ours.surface->h)),
                  0)
            << entry.path();
        SDL_FreeSurface(ours.surface);
        SDL_FreeSurface(reference.surface);
    }
    EXPECT_EQ(colourTypes, (std::set<int>{2, 3, 6}));  // RGB, palette and RGBA are all exercised
}

TEST(ImageDecoder, ChecksumsAreSkippedOnlyWhenAsked) {
    std::string bytes = readFile(SLS_SOURCE_DIR "/assets/misc/btn-home.png");
    ASSERT_GT(bytes.size(), 33u);
    DecodedImage intact = decodeImage(bytes.data(), bytes.size(), true);
    ASSERT_NE(intact.surface, nullptr);
    bytes[29] = char(bytes[29] ^ 0x5a);  // the header chunk's CRC
    DecodedImage checked = decodeImage(bytes.data(), bytes.size(), true);
    EXPECT_EQ(checked.surface, nullptr);
    EXPECT_FALSE(checked.error.empty());
    DecodedImage trusted = decodeImage(bytes.data(), bytes.size(), false);
    EXPECT_TRUE(samePixels(trusted.surface, intact.surface));
    SDL_FreeSurface(intact.surface);
    SDL_FreeSurface(trusted.surface);
}

// Own assets: a search folder outside the writable folder, so that images decode deferred.
class OwnAssetTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::filesystem::create_directories(m_dir + "assets");
        std::filesystem::create_directories(m_dir + "data");
        FileUtils::getInstance().reset();
        FileUtils::getInstance().addSearchPath(m_dir + "assets");
        FileUtils::getInstance().setWritablePath(m_dir + "data");
        Log::setObserver([this](const LogRecord& r) { m_log.push_back(r.text); });
    }
    std::vector<std::string> m_log;
};

TEST_F(OwnAssetTest, DecodeOnWorkersWithTheSizeAtOnceAndThePixelsForTheFirstFrame) {
    writePng("assets/two.png", 40, 20, {{0, 0, 20, 20, {255, 0, 0, 255}}, {20, 0, 20, 20, {0, 0, 255, 255}}});
    RefPtr<Sprite> sprite = Sprite::create("two.png");
    Texture* texture = TextureCache::getInstance().addImage("two.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40.0f, 20.0f));  // from the header, before any pixel
    sprite->setPosition(100.0f, 100.0f);
    m_scene->addChild(sprite);
    m_renderer->renderFrame();
    EXPECT_EQ(m_renderer->readPixel(85, 540), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(m_renderer->readPixel(115, 540), (Color4B{0, 0, 255, 255}));
    EXPECT_FALSE(texture->isDecoding());
    EXPECT_TRUE(texture->holdsPixels()) << "the headless frame draws the texture's own pixels, the only copy";

    // Another renderer gets the same pixels from the file again.
    m_renderer = Renderer::createHeadless(960, 640);
    m_renderer->attach(Director::getInstance());
    m_renderer->renderFrame();
    EXPECT_EQ(m_renderer->readPixel(115, 540), (Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(m_log.empty());
}

// What lies under an opaque picture covering the whole frame (a loading screen over a new scene)
// is not drawn, so its pixels are not waited for; once decoded they are uploaded in a covered
// frame, ready for the frame that reveals them. A cover with a single clear pixel hides nothing,
// and once the cover goes the art under it draws as ever.
TEST_F(OwnAssetTest, ArtUnderAnOpaqueFullFrameCoverIsNotWaitedForAndUploadedOnceDecoded) {
    writePng("assets/art.png", 40, 40, {{0, 0, 40, 40, {255, 0, 0, 255}}});
    writeSolidPng("assets/cover.png", 960, 640, {0, 0, 255, 255});
    writePng("assets/holed.png", 960, 640, {{0, 0, 960, 640, {0, 0, 255, 255}}, {0, 0, 1, 1, {0, 0, 255, 0}}});
    writeSolidPng("assets/badge.png", 20, 20, {0, 255, 0, 255});
    RefPtr<Sprite> art = Sprite::create("art.png");
    art->setPosition(100.0f, 100.0f);
    m_scene->addChild(art);
    for (const char* coverName : {"holed.png", "cover.png"}) {
        TextureCache::getInstance().removeAllTextures();
        art->setTexture(TextureCache::getInstance().addImage("art.png"));
        RefPtr<Sprite> cover = Sprite::create(coverName);
        cover->setPosition(480.0f, 320.0f);
        m_scene->addChild(cover);
        RefPtr<Sprite> badge = Sprite::create("badge.png");
        badge->setPosition(200.0f, 100.0f);
        m_scene->addChild(badge);
        m_renderer->renderFrame();
        EXPECT_EQ(at(100.0f, 100.0f), (Color4B{0, 0, 255, 255})) << coverName;
        EXPECT_EQ(at(200.0f, 100.0f), (Color4B{0, 255, 0, 255})) << coverName << ": drawn over the cover";
        // Decoded: the next covered frame takes the pixels from the decode (the headless frame
        // draws them as they are; none are still to be taken).
        art->getTexture()->waitForDecoding();
        m_renderer->renderFrame();
        EXPECT_FALSE(art->getTexture()->isDecoding()) << coverName;
        EXPECT_TRUE(art->getTexture()->holdsPixels()) << coverName;
        EXPECT_EQ(at(100.0f, 100.0f), (Color4B{0, 0, 255, 255})) << coverName;
        cover->removeFromParent();
        badge->removeFromParent();
    }
    m_renderer->renderFrame();
    EXPECT_EQ(at(100.0f, 100.0f), (Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(m_log.empty());
}

// Art that cannot be decoded says so at its first draw, never in a covered frame before it: when
// that happens would follow the decode workers' timing.
TEST_F(OwnAssetTest, ArtUnderACoverThatCannotBeDecodedIsSaidOnlyWhenDrawn) {
    writeSolidPng("assets/whole.png", 16, 16, {0, 255, 0, 255});
    std::ofstream(m_dir + "assets/cut.png", std::ios::binary) << readFile(m_dir + "assets/whole.png").substr(0, 40);
    writeSolidPng("assets/cover.png", 960, 640, {0, 0, 255, 255});
    RefPtr<Sprite> cut = Sprite::create("cut.png");
    cut->setPosition(100.0f, 100.0f);
    m_scene->addChild(cut);
    RefPtr<Sprite> cover = Sprite::create("cover.png");
    cover->setPosition(480.0f, 320.0f);
    m_scene->addChild(cover);
    cut->getTexture()->waitForDecoding();
    for (int i = 0; i < 3; ++i) m_renderer->renderFrame();
    EXPECT_TRUE(m_log.empty());
    cover->removeFromParent();
    m_renderer->renderFrame();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("cannot decode \"cut.png\""), std::string::npos) << m_log[0];
}

// A damaged own asset whose header is fine: the sprite keeps the header's size, the first frame
// says once why it draws nothing, and the frame still draws.
TEST_F(OwnAssetTest, ABodyThatCannotBeDecodedIsSaidOnceAndDrawsNothing) {
    writeSolidPng("assets/whole.png", 16, 16, {0, 255, 0, 255});
    std::string bytes = readFile(m_dir + "assets/whole.png");
    std::ofstream(m_dir + "assets/cut.png", std::ios::binary) << bytes.substr(0, 40);
    RefPtr<Sprite> cut = Sprite::create("cut.png");
    EXPECT_EQ(cut->getContentSize(), Size(16.0f, 16.0f));
    cut->setPosition(100.0f, 100.0f);
    m_scene->addChild(cut);
    m_renderer->renderFrame();
    m_renderer->renderFrame();
    EXPECT_EQ(m_renderer->readPixel(100, 540), (Color4B{0, 0, 0, 255}));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("cannot decode \"cut.png\""), std::string::npos) << m_log[0];
}

// Names resolve once per run: a visit after the cache was emptied looks nothing up again; new
// search folders, or a file that has gone, make the next look-up a real one.
TEST_F(OwnAssetTest, NamesResolveOncePerRunUntilTheSearchFoldersChange) {
    writeSolidPng("assets/dot.png", 4, 4, {255, 255, 255, 255});
    std::vector<std::string> heard;
    FileUtils::getInstance().setLookupObserver([&](const std::string& name, bool) { heard.push_back(name); });
    TextureCache& cache = TextureCache::getInstance();
    ASSERT_NE(cache.addImage("dot.png"), nullptr);
    cache.removeAllTextures();
    ASSERT_NE(cache.addImage("dot.png"), nullptr);
    ASSERT_NE(cache.addImage("dot.png"), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"dot.png"});

    FileUtils::getInstance().addSearchPath(m_dir + "data");
    ASSERT_NE(cache.addImage("dot.png"), nullptr);
    EXPECT_EQ(heard.size(), 2u);

    cache.removeAllTextures();
    std::filesystem::remove(m_dir + "assets/dot.png");
    EXPECT_EQ(cache.addImage("dot.png"), nullptr);
    ASSERT_FALSE(m_log.empty());
    EXPECT_NE(m_log.back().find("\"dot.png\" not found"), std::string::npos) << m_log.back();
    FileUtils::getInstance().setLookupObserver(nullptr);
}

// Art parked beyond the frame's edges records no command and is never uploaded; art that reaches
// into the frame, turned or not, is drawn.
TEST_F(RenderFixture, SpritesWhoseBoxMissesTheFrameAreCulled) {
    writeSolidPng("a.png", 64, 64, {255, 255, 255, 255});
    writeSolidPng("b.png", 64, 64, {255, 255, 255, 255});
    auto add = [&](const char* file, Vec2 at, float rotation) {
        RefPtr<Sprite> s = Sprite::create(file);
        s->setPosition(at);
        s->setRotation(rotation);
        m_scene->addChild(s);
    };
    add("b.png", {-100.0f, 300.0f}, 0.0f);    // left of the frame
    add("b.png", {1100.0f, 300.0f}, 45.0f);   // right, turned
    add("b.png", {480.0f, -200.0f}, 0.0f);    // below
    m_renderer->renderFrame();
    EXPECT_EQ(m_renderer->getLastCommandCount(), 0u);
    EXPECT_TRUE(TextureCache::getInstance().getTextureForKey("b.png")->holdsPixels()) << "never uploaded";

    add("a.png", {-20.0f, 300.0f}, 0.0f);   // a third of it inside
    add("a.png", {990.0f, 300.0f}, 45.0f);  // only its turned corner reaches in
    m_renderer->renderFrame();
    EXPECT_EQ(m_renderer->getLastCommandCount(), 2u);
    EXPECT_EQ(m_renderer->readPixel(5, 340), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(m_renderer->readPixel(955, 340), (Color4B{255, 255, 255, 255}));
}

}  // namespace
}  // namespace engine::testing
