// Shared set-up for drawing tests: a fresh director with a running scene, a headless renderer, and a
// temporary folder (search folder and writable folder) where tests write their own fixture images.
#pragma once

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/node/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "test_support/temp_folder.h"

namespace engine::testing {

// Gives each drawing test a known starting state and the means to write images, draw a frame and
// read it back. setUpFrame resets the shared director, file utilities and caches, then attaches a
// headless renderer and runs an empty scene; TearDown undoes this in an order that lets textures
// go before their renderer. Tests write images into m_dir, which is also the search path, so they
// load them by bare name. They then call render, probe with at in design coordinates, and compare
// using near.
struct FillRect {
    int x, y, w, h;  // image pixels, origin top-left
    Color4B color;
};

// Derived fixtures that want another frame size override SetUp and call setUpFrame directly.
// m_dir, m_renderer and m_scene are usable only after that call.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override { setUpFrame(960, 640); }

    // Only the frame size varies; the design stays 960 × 640. ExactFit scales each axis on its
    // own, so a 1280 × 640 frame has scales of 4/3 and 1.
    void setUpFrame(int width, int height) {
        Director& director = Director::getInstance();
        director.reset();
        director.getView().setDesignResolutionSize(960.0f, 640.0f, ResolutionPolicy::ExactFit);
        director.getView().setFrameSize(float(width), float(height));
        m_folder = std::make_unique<testing_support::TempFolder>("render_test");
        ASSERT_FALSE(m_folder->path().empty());
        m_dir = m_folder->path() + "/";
        FileUtils::getInstance().reset();
        FileUtils::getInstance().addSearchPath(m_dir);
        FileUtils::getInstance().setWritablePath(m_dir);
        // The caches are singletons and outlive a test. Many tests reuse names such as r.png for
        // different pictures, so an entry left over could stand in for the new file.
        TextureCache::getInstance().removeAllTextures();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        m_renderer = Renderer::createHeadless(width, height);
        ASSERT_TRUE(m_renderer);
        m_renderer->attach(director);
        m_scene = Scene::create();
        director.runWithScene(m_scene);
    }

    void TearDown() override {
        // Cleared first because an observer may capture locals of a test body that has already
        // ended.
        Log::setObserver(nullptr);
        Director::getInstance().reset();
        // The scene and both caches release their textures while the renderer still exists, since
        // a texture may hold an SDL texture belonging to it.
        m_scene = nullptr;
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        m_renderer.reset();
        Director::getInstance().getView().setFrameSize(960.0f, 640.0f);
        FileUtils::getInstance().reset();
        m_folder.reset();
    }

    // Writes a PNG of the size filled with transparent pixels, then the rectangles in order.
    void writePng(const std::string& name, int w, int h, const std::vector<FillRect>& fills) {
        // Creates missing parent folders, so a name may contain a subfolder.
        std::filesystem::create_directories(std::filesystem::path(m_dir + name).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, 0);
        // SDL_FillRect overwrites pixels without blending. A later rectangle therefore replaces an
        // earlier one where they overlap, and a colour's alpha is stored as given.
        for (const FillRect& f : fills) {
            SDL_Rect r{f.x, f.y, f.w, f.h};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, f.color.r, f.color.g, f.color.b, f.color.a));
        }
        ASSERT_EQ(IMG_SavePNG(s, (m_dir + name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    void writeSolidPng(const std::string& name, int w, int h, Color4B color) { writePng(name, w, h, {{0, 0, w, h, color}}); }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(m_dir + name).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test loads it.
        std::ofstream(m_dir + name, std::ios::binary) << bytes;
    }

    // The frame pixel under a design point (origin bottom-left, y up).
    Color4B at(float x, float y) {
        const View& view = Director::getInstance().getView();
        const int px = int(x * view.getScaleX());
        // Frame rows count from the top, so y is flipped: with 640 rows, y 0 reads row 639 and y
        // 639 reads row 0. A y of 640 would give row -1, so points must lie below the design
        // height.
        const int py = m_renderer->getFrameHeight() - 1 - int(y * view.getScaleY());
        return m_renderer->readPixel(px, py);
    }
    // Draws at once without a main loop step, so no time passes for actions or particles.
    void render() { m_renderer->renderFrame(); }

    std::unique_ptr<testing_support::TempFolder> m_folder;
    std::string m_dir;  // m_folder's path with a trailing '/'
    std::unique_ptr<Renderer> m_renderer;
    RefPtr<Scene> m_scene;
};

// Colours compared within a few levels: the back ends blend with slightly different rounding.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    // Checks the difference both ways: with the default tolerance, an expected 128 accepts 125 to
    // 131. Alpha is not compared.
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                             << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                             << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

}  // namespace engine::testing
