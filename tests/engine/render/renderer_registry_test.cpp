// The renderer registry outlives every texture: a texture kept in a static that was made before
// the registry's own list (so is destroyed after it at exit), holding an SDL texture of a renderer
// that is still alive, asks the registry safely whether that renderer lives. Run in a process of
// its own; the sanitizer build reports a use of freed memory if the list were destroyed first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

void keepATextureToTheEndThenExit() {
    static RefPtr<Texture> kept;  // made before the registry's list: destroyed after it at exit
    Director& director = Director::getInstance();
    director.reset();
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(960, 640);
    if (!renderer) std::exit(3);
    renderer->attach(director);
    RefPtr<Scene> scene = Scene::create();
    director.runWithScene(scene);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xffffffffu);
    kept = Texture::createFromSurface(surface, "kept");
    RefPtr<Sprite> sprite = Sprite::createWithTexture(kept.get());
    sprite->setPosition(480.0f, 320.0f);
    scene->addChild(sprite);
    director.mainLoop(1.0f / 30.0f);
    renderer->renderFrame();  // the texture now holds an SDL texture of this renderer
    scene->removeAllChildren();
    sprite = nullptr;  // the static is the texture's last holder
    // The renderer lives to the end, as a program's does that exits without tearing it down.
    static Renderer* const held = renderer.release();
    (void)held;
    std::exit(0);
}

TEST(RendererRegistryDeathTest, ATextureKeptToTheEndIsDestroyedSafelyAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child holds its renderer for good on purpose: the sanitizer build's leak check is off
    // there (a child reads its options at start; this process keeps its own).
    const char* before = std::getenv("ASAN_OPTIONS");
    const std::string saved = before ? before : "";
    ::setenv("ASAN_OPTIONS", (saved.empty() ? std::string() : saved + ":").append("detect_leaks=0").c_str(), 1);
    EXPECT_EXIT(keepATextureToTheEndThenExit(), ::testing::ExitedWithCode(0), "");
    if (before) ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else ::unsetenv("ASAN_OPTIONS");
}

}  // namespace
}  // namespace engine
