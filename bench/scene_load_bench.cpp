// Scene loads of the whole game (release build; figures only, nothing is asserted): for every
// screen that the one table of screens says is built, the time from the request to its first
// frame drawn: the screen's factory (layout, images, nodes), the scene change and its first frame
// drawn and, in a window, presented (which waits for the decodes and uploads the textures). Each
// visit starts, as in the game, with an empty texture cache. Goal: a mean of at most 20 ms for
// every screen headless, and at most 50 ms per load in a window.
// Then, for the first visits of each screen, with every frame drawn (as a window draws them; a
// headless run as if each were captured), the slowest of the frames in the seven seconds after the
// load: the frame where the loading screen goes and the screen's own art first shows is one of them
// (the splash and the policy screen change screen by themselves within those seconds; figures
// only; the frame budget is 33 ms). Headless, then: the cost of the visit that an undrawn frame
// makes while some image is undecoded (what the screen still hides, such as its exit dialog), and
// the slowest frame after the back key, twice: the frame that first shows the exit dialog (the
// main menu's first key closes its notice, the second opens the dialog) decodes its images then;
// and the longest any of those frames waited for its decodes (Renderer::getLastDecodeWaitMs).
// On the other visits, what the load left undecoded (images nothing showed in its first frame)
// decoded at once on the main thread alone: a bound on any frame that first shows hidden art,
// which shares its decodes with the workers and shows only part of it.
//
// Headless by default; with SLS_BENCH_WINDOW=1 (and a display, e.g. under xvfb-run) the frames go
// to a real window; SLS_BENCH_LOADS_ONLY=1 times the loads alone. Prints min / median / max per
// screen after the benchmark table.
// Depends on: the game (app/screen_table, every screen), engine.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_game.h"
#include "engine/base/memory_policy.h"
#include "engine/input/event_keyboard.h"

using namespace engine;

namespace {

using Game = bench::BenchGame;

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
std::map<std::string, std::vector<double>> g_deferredMs;  // decoding what each load left undecoded
std::map<std::string, std::vector<double>> g_factoryMs;   // the part of each load before its frame
std::map<std::string, std::vector<double>> g_loadWaitMs;  // the part its frame waited for decodes
std::map<std::string, std::vector<double>> g_walkUs;      // a headless undrawn frame's visit
std::map<std::string, std::vector<double>> g_revealMs;    // the slowest frame after the back key
std::map<std::string, std::vector<double>> g_revealWaitMs;  // the longest decode wait of those frames

constexpr int kSettleFrames = 210;  // seven seconds: the loading screen stays 6.2 s by default
constexpr int kSettleVisits = 3;
constexpr int kWalks = 31;
constexpr int kRevealFrames = 45;  // a second and a half: the dialog's opening

// One frame of the game, drawn: what the program's loop does.
void frame(Game& g) {
    Director& director = Director::getInstance();
    const uint64_t framesBefore = g.renderer->getFramesDrawn();
    director.mainLoop(director.getAnimationInterval());
    // A window renderer draws (and presents) inside the loop; a headless one only when asked.
    if (g.renderer->getFramesDrawn() == framesBefore) g.renderer->renderFrame();
}

// SLS_BENCH_LOADS_ONLY=1: the loads alone, without the frames after them (a run in seconds).
bool loadsOnly() {
    const char* only = std::getenv("SLS_BENCH_LOADS_ONLY");
    return only && *only == '1';
}

// The slowest of `frames` frames, and the longest that any of them waited for its decodes.
double slowestFrameMs(Game& g, int frames, double* longestWait = nullptr) {
    double slowest = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto before = std::chrono::steady_clock::now();
        frame(g);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        if (longestWait) *longestWait = std::max(*longestWait, g.renderer->getLastDecodeWaitMs());
    }
    return slowest;
}

void printTimes(const char* title, std::map<std::string, std::vector<double>>& table, const char* what) {
    std::printf("\n%s (%s), ms: min / median / max\n", title,
                g_game->backendName());
    double worst = 0.0;
    for (auto& [name, times] : table) {
        std::sort(times.begin(), times.end());
        const double median = times.size() % 2 ? times[times.size() / 2]
                                               : 0.5 * (times[times.size() / 2 - 1] + times[times.size() / 2]);
        worst = std::max(worst, times.back());
        double mean = 0.0;
        for (double t : times) mean += t / double(times.size());
        std::printf("  %-10s %7.1f / %7.1f / %7.1f  mean %6.1f  (%zu %s)\n", name.c_str(), times.front(), median,
                    times.back(), mean, times.size(), what);
    }
    std::printf("  slowest %.1f ms\n", worst);
}

void BM_SceneLoad(benchmark::State& state, const framework::ScreenRow* row) {
    Game& g = *g_game;
    Director& director = Director::getInstance();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RefPtr<Scene> scene = row->factory();
        g_factoryMs[row->startName].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        director.replaceScene(scene.get());
        // Exactly one frame is timed.
        frame(g);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        g_loadMs[row->startName].push_back(seconds * 1e3);
        g_loadWaitMs[row->startName].push_back(g.renderer->getLastDecodeWaitMs());
        if (g_loadMs[row->startName].size() <= kSettleVisits && !loadsOnly()) {
            // Every frame drawn, as a window draws them (headless: as if each were captured).
            g_settleMs[row->startName].push_back(slowestFrameMs(g, kSettleFrames));
            if (g.renderer->getBackend() == Renderer::Backend::Headless) {
                // The visit a headless frame that draws nothing makes while some image is undecoded
                // (here what the screen still hides: its exit dialog).
                std::vector<double> walks;
                for (int i = 0; i < kWalks; ++i) {
                    const auto before = std::chrono::steady_clock::now();
                    g.renderer->startShownDecodes();
                    walks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
                }
                std::sort(walks.begin(), walks.end());
                g_walkUs[row->startName].push_back(walks[walks.size() / 2]);
                // The back key twice, 1.5 s apart: the exit dialog opens (on the main menu the
                // first closes the notice, the second opens it).
                double slowest = 0.0, longestWait = 0.0;
                for (int k = 0; k < 2; ++k) {
                    director.getEventDispatcher().queueKey(KeyCode::Back, true);
                    director.getEventDispatcher().queueKey(KeyCode::Back, false);
                    slowest = std::max(slowest, slowestFrameMs(g, kRevealFrames, &longestWait));
                }
                g_revealMs[row->startName].push_back(slowest);
                g_revealWaitMs[row->startName].push_back(longestWait);
            }
        } else {
            const auto deferredStart = std::chrono::steady_clock::now();
            TextureCache::getInstance().waitForDecoding();
            g_deferredMs[row->startName].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - deferredStart).count() * 1e3);
        }
        scene = nullptr;
        leaveScreen();
    }
}

}  // namespace

int main(int argc, char** argv) {
    MemoryPolicy::configure();  // as the program does
    bench::chooseDrivers();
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
    g_game = std::make_unique<Game>("scene_load_bench");
    benchmark::RunSpecifiedBenchmarks();
    printTimes("scene load, request to first frame, goal: mean <= 20", g_loadMs, "loads");
    printTimes("of which the screen's factory (layout, images read, nodes)", g_factoryMs, "loads");
    printTimes("of which its frame waited for decodes", g_loadWaitMs, "loads");
    printTimes("slowest frame in the 7 s after a load, every frame drawn, budget 33", g_settleMs, "visits");
    if (!g_revealMs.empty()) {
        printTimes("slowest frame in the 1.5 s after each of two back keys (the exit dialog shows), budget 33",
                   g_revealMs, "visits");
        printTimes("the longest those frames waited for their decodes", g_revealWaitMs, "visits");
        printTimes("an undrawn frame's visit for decodes, microseconds", g_walkUs, "visits");
    }
    printTimes("what a load left undecoded, decoded on the main thread alone, budget 33", g_deferredMs, "loads");
    g_game.reset();
    benchmark::Shutdown();
    return 0;
}
