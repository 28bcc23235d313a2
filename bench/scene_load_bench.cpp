// Scene loads of the whole game (release build; figures only, nothing is asserted): for every
// screen that the one table of screens says is built, the time from the request to its first
// frame drawn: the screen's factory (layout, images, nodes), the scene change and its first frame
// drawn and, in a window, presented (which waits for the decodes and uploads the textures). Each
// visit starts, as in the game, with an empty texture cache. Goal: at most 50 ms per load, headless
// and in a window.
// Then, in a window, for the first visits of each screen, the slowest of the frames in the seven
// seconds after the load: the frame where the loading screen goes and the screen's own art first
// shows is one of them (the splash and the policy screen change screen by themselves within those
// seconds; figures only; the frame budget is 33 ms).
//
// Headless by default; with SLS_BENCH_WINDOW=1 (and a display, e.g. under xvfb-run) the frames go
// to a real window. Prints min / median / max per screen after the benchmark table.
// Depends on: the game (app/screen_table, every screen), engine.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/screen_table.h"
#include "settings/settings_keys.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/services.h"

using namespace engine;

namespace {

struct Game {
    std::string dataDir;
    std::unique_ptr<Renderer> renderer;

    Game() {
        char pattern[] = "/tmp/scene_load_bench_XXXXXX";
        dataDir = std::string(mkdtemp(pattern)) + "/";
        Log::setEcho(false);
        FileUtils& files = FileUtils::getInstance();
        files.setWritablePath(dataDir);
        files.setResourceRoot(SLS_SOURCE_DIR "/assets");
        for (const char* folder : {"Armatures", "misc", "scenes", "sounds"}) files.addSearchPath(folder);
        Services::installSettings(std::make_unique<SettingsStore>(dataDir + "settings.json"));
        app::Settings::setStore(&Services::settings());
        Services::installAudio(std::make_unique<SilentAudioEngine>(
            [](const std::string& name) { return FileUtils::getInstance().fullPathForFilename(name); }));
        Services::installHttp(std::make_unique<HttpClient>());
        Services::installDownloader(std::make_unique<Downloader>());
        Services::installUrlOpener(std::make_unique<UrlOpener>(UrlOpener::Mode::Record));
        app::installScreenTable();

        Director& director = Director::getInstance();
        director.setOpenGLView(View(app::AppDelegate::kViewName));
        director.setAnimationInterval(app::AppDelegate::kFrameInterval);
        director.getView().setDesignResolutionSize(960.0f, 640.0f, ResolutionPolicy::ExactFit);
        const char* window = std::getenv("SLS_BENCH_WINDOW");
        if (window && *window == '1') renderer = Renderer::createWindow("scene_load_bench", 960, 640);
        if (!renderer) renderer = Renderer::createHeadless(960, 640);
        renderer->attach(director);
        director.runWithScene(Scene::create());
    }
    ~Game() {
        Director::getInstance().reset();
        TextureCache::getInstance().removeAllTextures();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        if (renderer) renderer->detach();
        renderer.reset();
        app::Settings::setStore(nullptr);
        Services::uninstallAll();
        std::filesystem::remove_all(dataDir);
    }
};

// Made and ended in main: the engine's caches are function statics that would otherwise be gone
// before the game is torn down.
std::unique_ptr<Game> g_game;

// Leaves the screen on show and lets its scene go, as the next screen's arrival would.
void leaveScreen() {
    Director& director = Director::getInstance();
    director.replaceScene(Scene::create().get());
    for (int i = 0; i < 3; ++i) director.mainLoop(director.getAnimationInterval());
    TextureCache::getInstance().removeAllTextures();
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
}

std::map<std::string, std::vector<double>> g_loadMs;
std::map<std::string, std::vector<double>> g_settleMs;  // the slowest frame after each measured load

constexpr int kSettleFrames = 210;  // seven seconds: the loading screen stays 6.2 s by default
constexpr int kSettleVisits = 3;

// One frame of the game, drawn: what the program's loop does.
void frame(Game& g) {
    Director& director = Director::getInstance();
    const uint64_t framesBefore = g.renderer->getFramesDrawn();
    director.mainLoop(director.getAnimationInterval());
    // A window renderer draws (and presents) inside the loop; a headless one only when asked.
    if (g.renderer->getFramesDrawn() == framesBefore) g.renderer->renderFrame();
}

void printTimes(const char* title, std::map<std::string, std::vector<double>>& table, const char* what) {
    std::printf("\n%s (%s), ms: min / median / max\n", title,
                g_game->renderer->getBackend() == Renderer::Backend::Window ? "window" : "headless");
    double worst = 0.0;
    for (auto& [name, times] : table) {
        std::sort(times.begin(), times.end());
        const double median = times.size() % 2 ? times[times.size() / 2]
                                               : 0.5 * (times[times.size() / 2 - 1] + times[times.size() / 2]);
        worst = std::max(worst, times.back());
        std::printf("  %-10s %7.1f / %7.1f / %7.1f  (%zu %s)\n", name.c_str(), times.front(), median, times.back(),
                    times.size(), what);
    }
    std::printf("  slowest %.1f ms\n", worst);
}

void BM_SceneLoad(benchmark::State& state, const framework::ScreenRow* row) {
    Game& g = *g_game;
    Director& director = Director::getInstance();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RefPtr<Scene> scene = row->factory();
        director.replaceScene(scene.get());
        // Exactly one frame is timed.
        frame(g);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        g_loadMs[row->startName].push_back(seconds * 1e3);
        // Only in a window, which draws every frame; a headless run draws only when pixels are asked for.
        if (g.renderer->getBackend() == Renderer::Backend::Window && g_loadMs[row->startName].size() <= kSettleVisits) {
            double slowest = 0.0;
            for (int i = 0; i < kSettleFrames; ++i) {
                const auto before = std::chrono::steady_clock::now();
                frame(g);
                slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
            }
            g_settleMs[row->startName].push_back(slowest * 1e3);
        }
        scene = nullptr;
        leaveScreen();
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* window = std::getenv("SLS_BENCH_WINDOW"); window && *window == '1') unsetenv("SDL_VIDEODRIVER");
    static const std::vector<framework::ScreenRow> table = app::screenTable();  // the benchmarks keep their rows
    for (const framework::ScreenRow& row : table) {
        benchmark::RegisterBenchmark((std::string("BM_SceneLoad/") + row.startName).c_str(), BM_SceneLoad, &row)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(12)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    g_game = std::make_unique<Game>();
    benchmark::RunSpecifiedBenchmarks();
    printTimes("scene load, request to first frame, goal <= 50", g_loadMs, "loads");
    if (!g_settleMs.empty()) printTimes("slowest frame in the 7 s after a load", g_settleMs, "visits");
    g_game.reset();
    benchmark::Shutdown();
    return 0;
}
