// Photo captures (release build; figures only, nothing is asserted): on the three screens that save
// a picture (make-up, dress-up, the photo scene), eight seconds of frames after the screen is shown
// (and a second of wall time, as the decode workers would have had), nine captures each; for each, the time of every frame from the captured one to the one that reports
// (Renderer::kCaptureReportFrames later), and the slowest of them. Goal: no frame over 50 ms. The
// first capture's is printed apart: headless, it is the screen's first frame ever drawn.
// Beside it in the same run, the reference: the same frame drawn and written on the main thread
// by SDL_image's PNG writer (what a capture frame cost before), and the two encoders alone on the
// same picture (ours: zlib's fastest level, no filter; SDL_image: libpng's defaults).
//
// Headless by default; SLS_BENCH_WINDOW=1 under xvfb-run draws to a window (every frame drawn and
// presented). `taskset -c 0,1` in front gives a two-core machine.
// Depends on: the game (bench_game.h), engine (Renderer, PngWriter), SDL2_image.
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_game.h"
#include "engine/base/memory_policy.h"
#include "engine/render/png_writer.h"

using namespace engine;

namespace {

constexpr int kShowFrames = 240;  // the loading screen goes at 6.2 s
constexpr int kCaptures = 9;
constexpr float kFade = 0.4f;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

struct Spread {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    void print(const char* what) {
        std::sort(values.begin(), values.end());
        const double median = values[values.size() / 2];
        std::printf("    %-44s %7.1f / %7.1f / %7.1f ms\n", what, values.front(), median, values.back());
    }
};

// One frame of the program's loop (a window draws inside it; a headless run only for a capture).
double timedFrame() {
    Director& director = Director::getInstance();
    const auto start = Clock::now();
    director.mainLoop(director.getAnimationInterval());
    return msSince(start);
}

}  // namespace

int main() {
    MemoryPolicy::configure();  // as the program does
    bench::chooseDrivers();
    auto game = std::make_unique<bench::BenchGame>("capture_bench");
    Director& director = Director::getInstance();
    const std::string picture = game->dataDir + "GalleryImageName.png";
    const std::string reference = game->dataDir + "reference.png";

    std::printf("photo captures (%s), %d on each screen; min / median / max\n", game->backendName(), kCaptures);
    double slowestOverall = 0.0;
    for (const char* name : {"makeup", "dressup", "photo"}) {
        const framework::ScreenRow* row = nullptr;
        for (const framework::ScreenRow& r : app::screenTable())
            if (std::strcmp(r.startName, name) == 0 && r.factory) row = &r;
        if (!row) continue;
        director.replaceScene(row->factory().get(), kFade);
        for (int i = 0; i < kShowFrames; ++i) director.mainLoop(director.getAnimationInterval());
        // Frames run unpaced here: give the decode workers the eight seconds' time they would have had.
        std::this_thread::sleep_for(std::chrono::seconds(1));

        Spread slowest, captured, old, ours, theirs;
        double firstWorst = 0.0;  // the screen's first capture: its first frame ever drawn
        for (int n = 0; n < kCaptures; ++n) {
            bool reported = false;
            game->renderer->captureScreen([&](bool, const std::string&) { reported = true; }, "GalleryImageName.png");
            double worst = 0.0;
            for (int f = 0; f <= Renderer::kCaptureReportFrames; ++f) {
                const double ms = timedFrame();
                if (f == 0) captured.add(ms);
                worst = std::max(worst, ms);
            }
            if (!reported) std::printf("    (capture %d not reported in time)\n", n);
            slowest.add(worst);
            if (n == 0) firstWorst = worst;
            slowestOverall = std::max(slowestOverall, worst);

            // The reference: the frame drawn and written at once by SDL_image, as before.
            SDL_Surface* loaded = IMG_Load(picture.c_str());
            SDL_Surface* frame = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
            if (!frame) continue;
            auto start = Clock::now();
            game->renderer->renderFrame();
            IMG_SavePNG(frame, reference.c_str());
            old.add(msSince(start));
            start = Clock::now();
            IMG_SavePNG(frame, reference.c_str());
            theirs.add(msSince(start));
            start = Clock::now();
            writePngFile(reference, frame->pixels, frame->w, frame->h, size_t(frame->pitch));
            ours.add(msSince(start));
            SDL_FreeSurface(frame);
        }
        std::printf("  %s\n", name);
        slowest.print("slowest frame, capture to report (goal <= 50)");
        std::printf("    %-44s %7.1f ms\n", "of which the first capture's", firstWorst);
        captured.print("the captured frame");
        old.print("reference: drawn and written by SDL_image");
        ours.print("encoder alone: ours (libpng, fastest)");
        theirs.print("encoder alone: SDL_image (libpng defaults)");
    }
    std::printf("slowest frame of any capture: %.1f ms (goal <= 50 ms)\n", slowestOverall);
    game.reset();
    return 0;
}
