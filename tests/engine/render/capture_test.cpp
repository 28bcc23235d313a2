// Screen capture: a PNG of the frame's pixel size with the frame's pixels, reported on the main
// thread; an unwritable folder reports failure. A headless run draws only when pixels are asked for.
#include "engine/base/main_thread_queue.h"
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
        Director::getInstance().mainLoop(1.0f / 60.0f);  // draws and writes; the report is queued
        EXPECT_EQ(result.calls, 0);
        Director::getInstance().mainLoop(1.0f / 60.0f);  // the queue is drained at the frame's start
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

}  // namespace
}  // namespace engine::testing
