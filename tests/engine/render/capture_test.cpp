// Screen capture: a PNG of the frame's pixel size with the frame's pixels, reported on the main
// thread at a fixed frame; an unwritable folder or a full disk reports failure and leaves no file;
// the game's own picture loads whatever its size. A headless run draws only when pixels are asked for.
#include <unistd.h>

#include <filesystem>

#include "engine/base/main_thread_queue.h"
#include "engine/render/png_writer.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class CaptureTest : public RenderFixture {
protected:
    void SetUp() override {
        setUpFrame(480, 320);  // half the design size: the capture has the frame's size, not the design's
        writeSolidPng("r.png", 100, 100, kRed);
        auto s = Sprite::create("r.png");
        s->setAnchorPoint({0.0f, 0.0f});
        m_scene->addChild(s);  // bottom-left corner
    }
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string path;
    };
    Result capture(const std::string& name) {
        Result result;
        m_renderer->captureScreen([&](bool ok, const std::string& path) {
            ++result.calls;
            result.ok = ok;
            result.path = path;
        }, name);
        Director::getInstance().mainLoop(1.0f / 60.0f);  // draws and copies the frame; written aside
        for (int frame = 1; frame < Renderer::kCaptureReportFrames; ++frame) {
            Director::getInstance().mainLoop(1.0f / 60.0f);
            EXPECT_EQ(result.calls, 0) << "reported early, at frame " << frame << " after the capture";
        }
        Director::getInstance().mainLoop(1.0f / 60.0f);  // reported at this frame's start, written or not
        return result;
    }
};

TEST_F(CaptureTest, WritesAPngOfTheFrameSizeAndReportsOnTheMainThread) {
    const uint64_t drawn = m_renderer->getFramesDrawn();
    Director::getInstance().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(m_renderer->getFramesDrawn(), drawn);  // nothing asked for pixels
    Result result = capture("shot.png");
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.path, m_dir + "shot.png");
    SDL_Surface* loaded = IMG_Load(result.path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(png->w, 480);
    EXPECT_EQ(png->h, 320);
    auto pixel = [&](int x, int y) { return static_cast<uint32_t*>(png->pixels)[y * png->pitch / 4 + x] & 0xffffffu; };
    EXPECT_EQ(pixel(10, 310), 0xff0000u);  // the sprite, 50 × 50 frame pixels at the bottom left
    EXPECT_EQ(pixel(60, 310), 0x000000u);
    EXPECT_EQ(pixel(10, 260), 0x000000u);
    SDL_FreeSurface(png);
}

TEST_F(CaptureTest, ASpriteOfTheCaptureShowsTheNewPictureNotAnOldOne) {
    capture("shot.png");
    auto first = Sprite::create(m_dir + "shot.png");
    m_scene->removeAllChildren();
    capture("shot.png");  // now all black
    auto second = Sprite::create(m_dir + "shot.png");
    EXPECT_NE(first->getTexture(), second->getTexture());
}

TEST_F(CaptureTest, AnUnwritableFolderReportsFailureAndLogs) {
    FileUtils::getInstance().setWritablePath(m_dir + "missing/folder");
    std::vector<std::string> lines;
    Log::setObserver([&](const LogRecord& r) { lines.push_back(r.text); });
    Result result = capture("shot.png");
    Log::setObserver(nullptr);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(lines.size(), 1u);
}

// A full disk: every write to the capture's temporary file fails with "no space" (it is made a
// link to /dev/full; the writer's own tests fail it both at a write and at the final flush).
TEST_F(CaptureTest, AFullDiskReportsFailureLogsAndLeavesNoFile) {
    const std::string target = m_dir + "shot.png";
    ASSERT_EQ(symlink("/dev/full", pngPartialPath(target).c_str()), 0);
    std::vector<std::string> lines;
    Log::setObserver([&](const LogRecord& r) { lines.push_back(r.text); });
    Result result = capture("shot.png");
    Log::setObserver(nullptr);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No space"), std::string::npos) << lines[0];
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::is_symlink(pngPartialPath(target))) << "the temporary file is removed";
}

// The budget for outside images (4K) does not apply to the game's own picture of a larger frame.
TEST_F(CaptureTest, AnOwnCaptureOverTheOutsideImageBudgetStillLoads) {
    constexpr int kWide = 4000, kHigh = 2200;
    static_assert(uint64_t(kWide) * kHigh > Texture::kMaxPixels);
    setUpFrame(kWide, kHigh);
    Result result = capture("big.png");
    ASSERT_TRUE(result.ok);
    Texture* picture = TextureCache::getInstance().addImage(result.path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), kWide);
    EXPECT_EQ(picture->getPixelsHigh(), kHigh);
}

}  // namespace
}  // namespace engine::testing
