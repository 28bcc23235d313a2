// Memory screen by screen (release build; figures only, nothing is asserted): the splash, then two
// rounds of the whole game's screens in the order a child meets them (main menu, selection, the
// seven activities, the photo scene) and the main menu once more, each shown for eight seconds of
// frames (the loading screen goes at 6.2 s, so its art and the screen's own have both been drawn)
// through the game's own scene change (a 0.4 s fade). After each screen, from /proc/self/status
// and the allocator: resident anonymous and file-backed memory, peak resident memory so far, the
// heap in use and what the allocator holds from the system. What a screen leaves behind shows as
// growth from one round to the next; the goals: peak resident memory at most 120 MB in a window,
// 70 MB headless, and anonymous memory within 10 MB of the first main menu's whenever the main
// menu shows again.
//
// Headless by default (each screen drawn once, at the end, as a capture draws it);
// SLS_BENCH_WINDOW=1 under xvfb-run draws to a window (every frame drawn and presented, as the
// program does, but not paced). One sequence per process: scripts/memory-figures
// repeats it and prints min / median / max of the peaks.
// Depends on: the game (bench_game.h), engine, glibc (mallinfo2).
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_game.h"
#include "engine/base/memory_policy.h"

using namespace engine;

namespace {

constexpr int kFramesPerScreen = 240;  // eight seconds at 30 frames a second
constexpr float kFade = 0.4f;          // the game's screen change
constexpr double kMiB = 1024.0 * 1024.0;

struct Figures {
    double anonMiB = 0, fileMiB = 0, peakMiB = 0;  // resident: anonymous, file-backed, peak (VmHWM)
    double heapUsedMiB = 0, heapHeldMiB = 0;       // allocator: in use; taken from the system
};

double statusKiB(const std::string& text, const char* key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + std::strlen(key), nullptr);
}

Figures measure() {
    std::ifstream in("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct mallinfo2 m = mallinfo2();
    Figures f;
    f.anonMiB = statusKiB(text, "RssAnon:") / 1024.0;
    f.fileMiB = statusKiB(text, "RssFile:") / 1024.0;
    f.peakMiB = statusKiB(text, "VmHWM:") / 1024.0;
    f.heapUsedMiB = double(m.uordblks + m.hblkhd) / kMiB;
    f.heapHeldMiB = double(m.arena + m.hblkhd) / kMiB;
    return f;
}

}  // namespace

int main() {
    MemoryPolicy::configure();  // as the program does
    bench::chooseDrivers();
    auto game = std::make_unique<bench::BenchGame>("screen_memory_bench");
    Director& director = Director::getInstance();

    std::vector<const framework::ScreenRow*> order;
    auto row = [](const char* name) -> const framework::ScreenRow* {
        for (const framework::ScreenRow& r : app::screenTable())
            if (std::strcmp(r.startName, name) == 0 && r.factory) return &r;
        return nullptr;
    };
    const char* round[] = {"main", "selection", "eating", "spa", "makeup", "dressup", "playing",
                           "repairing", "cleaning", "photo"};
    order.push_back(row("splash"));
    for (int r = 0; r < 2; ++r)
        for (const char* name : round) order.push_back(row(name));
    order.push_back(row("main"));

    std::printf("screen memory (%s), MiB after %d frames on each screen\n", game->backendName(), kFramesPerScreen);
    std::printf("  %-3s %-10s %8s %8s %8s %10s %10s\n", "#", "screen", "anon", "file", "peak", "heap used",
                "heap held");
    double firstMainAnon = -1.0, worstMainReturn = 0.0;
    Figures last;
    int index = 0;
    for (const framework::ScreenRow* screen : order) {
        if (!screen) continue;
        director.replaceScene(screen->factory().get(), kFade);
        // A window draws every frame in the loop; a headless run, like the program's, only when asked.
        for (int i = 0; i < kFramesPerScreen; ++i) director.mainLoop(director.getAnimationInterval());
        // Headless, the screen is drawn once at the end, as a capture would draw it: its art is then
        // decoded and made into textures, which is what a screen on show holds.
        if (!game->windowed()) game->renderer->renderFrame();
        last = measure();
        std::printf("  %-3d %-10s %8.1f %8.1f %8.1f %10.1f %10.1f\n", ++index, screen->startName, last.anonMiB,
                    last.fileMiB, last.peakMiB, last.heapUsedMiB, last.heapHeldMiB);
        if (std::strcmp(screen->startName, "main") == 0) {
            if (firstMainAnon < 0) firstMainAnon = last.anonMiB;
            else worstMainReturn = std::max(worstMainReturn, last.anonMiB - firstMainAnon);
        }
        std::fflush(stdout);
    }
    std::printf("peak resident %.1f MiB (%.1f MB; goal <= 120 MB in a window, 70 MB headless)\n", last.peakMiB,
                last.peakMiB * kMiB / 1e6);
    std::printf("main menu shown again: anonymous memory at most %+.1f MiB from the first main menu's (goal <= 10 MB)\n",
                worstMainReturn);
    game.reset();
    return 0;
}
