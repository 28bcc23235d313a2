// BenchGame: the whole game set up in-process for the benchmarks that visit its screens: the asset
// folders, a temporary writable folder, the services (silent audio, no network, recorded links),
// the table of screens, the director at the game's frame rate and design size, and a renderer:
// headless, or a real window with SLS_BENCH_WINDOW=1 (under xvfb-run, say). Made and ended in
// main: the engine's caches are function statics that would otherwise be gone first.
// Depends on: the game (app/app_delegate, app/screen_table), engine.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/screen_table.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/services.h"
#include "settings/settings_keys.h"

namespace bench {

// Sets the drivers before SDL starts: dummy ones, unless a window is asked for.
inline bool benchWantsWindow() {
    const char* window = std::getenv("SLS_BENCH_WINDOW");
    return window && *window == '1';
}
inline void chooseDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (benchWantsWindow()) unsetenv("SDL_VIDEODRIVER");
}

struct BenchGame {
    std::string dataDir;
    std::unique_ptr<engine::Renderer> renderer;

    explicit BenchGame(const char* name) {
        using namespace engine;
        std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
        dataDir = std::string(mkdtemp(pattern.data())) + "/";
        Log::setEcho(false);
        FileUtils& files = FileUtils::getInstance();
        files.setWritablePath(dataDir);
        files.setResourceRoot(SLS_SOURCE_DIR "/assets");
        for (const char* folder : {"Armatures", "misc", "scenes", "sounds"}) files.addSearchPath(folder);
        Services::installSettings(std::make_unique<SettingsStore>(dataDir + "settings.json"));
        app::Settings::setStore(&Services::settings());
        Services::installAudio(std::make_unique<SilentAudioEngine>(
            [](const std::string& file) { return FileUtils::getInstance().fullPathForFilename(file); }));
        Services::installHttp(std::make_unique<HttpClient>());
        Services::installDownloader(std::make_unique<Downloader>());
        Services::installUrlOpener(std::make_unique<UrlOpener>(UrlOpener::Mode::Record));
        app::installScreenTable();

        Director& director = Director::getInstance();
        director.setOpenGLView(View(app::AppDelegate::kViewName));
        director.setAnimationInterval(app::AppDelegate::kFrameInterval);
        director.getView().setDesignResolutionSize(960.0f, 640.0f, ResolutionPolicy::ExactFit);
        if (benchWantsWindow()) renderer = Renderer::createWindow(name, 960, 640);
        if (!renderer) renderer = Renderer::createHeadless(960, 640);
        renderer->attach(director);
        director.runWithScene(Scene::create());
    }
    ~BenchGame() {
        using namespace engine;
        Director::getInstance().reset();
        TextureCache::getInstance().removeAllTextures();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        if (renderer) renderer->detach();
        renderer.reset();
        app::Settings::setStore(nullptr);
        Services::uninstallAll();
        std::filesystem::remove_all(dataDir);
    }
    bool windowed() const { return renderer->getBackend() == engine::Renderer::Backend::Window; }
    const char* backendName() const { return windowed() ? "window" : "headless"; }
};

}  // namespace bench
