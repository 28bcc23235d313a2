// Heap over a long monkey run of the whole game, headless (release build; figures only, nothing is
// asserted). Goal: flat, within ±1 MiB, over 3,000,000 frames, for every pair of screens.
//
// The monkey's taps and drags (its back keys left out, so that the quit dialog never ends the run)
// are handed to the program as one scenario, starting at the activity selection.
// The heap in use (mallinfo2) depends on the screen on show and on the one before it (what the
// texture cache holds), so it is compared like with like: sampled a few frames after each arrival,
// and for each pair of screens the first sample after the warm-up is set against the last one,
// and the slope of a least-squares line through all its samples is printed (MiB per million
// frames): a slow leak shows there before it adds up to a megabyte. The samples are kept in room
// reserved before the run (kSampleRoom), so the benchmark's own records do not add to the heap it
// measures (they did: some 20 KiB over 3,000,000 frames, a vector per pair that kept growing).
// The heap in use also counts what the allocator's per-thread caches hold (glibc's tcache: at most
// seven freed blocks of each size up to about 1 KiB, per thread, some 235 KiB a thread), and those
// of the decode workers fill slowly over a run: about +0.2 MiB of each pair's growth over 3,000,000
// frames. GLIBC_TUNABLES=glibc.malloc.tcache_count=0 turns them off, to see the program's own.
// Usage: monkey_heap_bench [frames] [seed] (default 3,000,000 and 1).
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/memory_policy.h"
#include "engine/director/director.h"
#include "engine/render/texture_cache.h"
#include "host/monkey.h"
#include "host/options.h"
#include "host/program.h"

namespace {

constexpr uint64_t kWarmUpFrames = 30000;  // every screen the monkey reaches has been loaded
constexpr uint64_t kSettleFrames = 10;     // after an arrival, once the new screen is built

constexpr size_t kSampleRoom = 16384;         // a screen arrives about every 2,500 frames
constexpr size_t kPairRoom = 128;

struct Sample {
    uint64_t frame;
    double heapMiB;
    size_t pair;  // index into the pairs' names
};

double heapMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Least squares through (frame, heap): MiB per million frames.
double slopePerMillionFrames(const std::vector<const Sample*>& list) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(list.size());
    for (const Sample* s : list) {
        const double x = double(s->frame) / 1e6;
        sx += x, sy += s->heapMiB, sxx += x * x, sxy += x * s->heapMiB;
    }
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0.0;
}

// The monkey's steps without back keys, as scenario lines.
std::string monkeyScript(uint64_t frames, unsigned long seed) {
    std::string text;
    char line[128];
    double seconds = 0.0;
    using K = host::ScenarioStep::Kind;
    for (const host::ScenarioStep& s : host::makeMonkeySteps(int(frames / 10), seed)) {
        if (s.kind == K::Tap) std::snprintf(line, sizeof line, "tap %g %g\n", s.from.x, s.from.y);
        else if (s.kind == K::Drag)
            std::snprintf(line, sizeof line, "drag %g %g %g %g %.6f\n", s.from.x, s.from.y, s.to.x, s.to.y, s.seconds);
        else if (s.kind == K::Wait) std::snprintf(line, sizeof line, "wait %.6f\n", s.seconds);
        else continue;
        seconds += s.seconds;
        text += line;
        if (seconds * 30.0 > double(frames)) break;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    engine::MemoryPolicy::configure();  // as the program does
    const uint64_t target = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 3000000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/monkey_heap_bench_XXXXXX";
    const std::string dataDir = mkdtemp(pattern);
    const std::string script = dataDir + "/monkey.txt";
    std::ofstream(script) << monkeyScript(target, seed);

    std::vector<Sample> samples;
    std::vector<std::string> pairs;
    samples.reserve(kSampleRoom);
    pairs.reserve(kPairRoom);
    uint64_t frames = 0;
    double lowest = 1e30, highest = 0.0;
    const auto start = std::chrono::steady_clock::now();
    host::Options options;
    options.headless = true;
    options.start = "selection";
    options.dataDir = dataDir;
    options.java = host::Options::Java::Silent;
    options.scriptFile = script;
    options.seconds = double(target) / 30.0;
    host::Program program(options);
    std::string shown;
    size_t pair = 0;
    uint64_t arrivedAt = 0;
    engine::Director::getInstance().addEndOfFrameHook("bench-heap", [&] {
        ++frames;
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        const std::string name = scene ? scene->getName() : "";
        if (name != shown) {
            const std::string named = shown + " -> " + name;
            pair = size_t(std::find(pairs.begin(), pairs.end(), named) - pairs.begin());
            if (pair == pairs.size()) pairs.push_back(named);
            shown = name;
            arrivedAt = frames;
        }
        if (frames != arrivedAt + kSettleFrames) return;
        // The screen's images all decoded, those it has not shown yet too, at every arrival: during
        // the warm-up as well, or the visits before it would hold less than those after it (a
        // screen's hidden images, such as the exit dialog's, are decoded when first shown).
        engine::TextureCache::getInstance().waitForDecoding();
        if (frames > kWarmUpFrames && samples.size() < samples.capacity()) {
            const double heap = heapMiB();
            samples.push_back({frames, heap, pair});
            lowest = std::min(lowest, heap);
            highest = std::max(highest, heap);
        }
    });
    program.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("monkey run: %llu frames, %.0f s; heap sampled %llu frames after each arrival\n",
                static_cast<unsigned long long>(frames), seconds, static_cast<unsigned long long>(kSettleFrames));
    if (samples.size() == samples.capacity()) std::printf("sample room full: the later arrivals were not sampled\n");
    std::map<std::string, std::vector<const Sample*>> byPair;  // by name, in the order they were taken
    for (const Sample& s : samples) byPair[pairs[s.pair]].push_back(&s);
    double worst = 0.0, steepest = 0.0;
    for (const auto& [name, list] : byPair) {
        if (list.size() < 2) continue;
        const Sample& first = *list.front();
        const Sample& last = *list.back();
        const double growth = last.heapMiB - first.heapMiB;
        worst = std::max(worst, std::abs(growth));
        const double perMillion = slopePerMillionFrames(list);
        steepest = std::max(steepest, std::abs(perMillion));
        std::printf("  %-52s %5zu x  %7.2f MiB at frame %8llu -> %7.2f MiB at frame %8llu  (%+.2f MiB; %+.3f MiB/M frames)\n",
                    name.c_str(), list.size(), first.heapMiB, static_cast<unsigned long long>(first.frame), last.heapMiB,
                    static_cast<unsigned long long>(last.frame), growth, perMillion);
    }
    std::printf("heap after warm-up: %.2f .. %.2f MiB; largest growth between like samples %.2f MiB (goal <= 1 MiB); "
                "steepest slope %.3f MiB per million frames\n",
                lowest, highest, worst, steepest);
    std::filesystem::remove_all(dataDir);
    return 0;
}
