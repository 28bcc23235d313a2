// Layout loading and timeline stepping costs: a generated 200-node layout with a 50-track timeline,
// loaded cold (parsed from disk) and warm (from the parsed-file cache), and one timeline step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/layout/layout_reader.h"
#include "engine/node/scene.h"

namespace {
using namespace engine;

// The node count includes the root and the groups. The track count must not exceed the number of
// sprites, because each track is bound to a sprite of its own.
constexpr int kNodes = 200;
constexpr int kTracks = 50;

std::string benchDir() { return (std::filesystem::temp_directory_path() / "sls_layout_bench").string(); }

// A 4 × 4 PNG for the sprites.
constexpr unsigned char kPng[] = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 4, 0, 0, 0, 4, 8, 6, 0, 0, 0, 169, 241, 158, 126, 0, 0, 0, 18, 73, 68, 65, 84, 120, 218, 99, 248, 207, 192, 240, 31, 25, 51, 144, 46, 0, 0, 60, 64, 31, 225, 26, 243, 165, 72, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130};

// 200 nodes: a root with 20 groups of 9 sprites (plus the groups); tracks on the first 50 sprites.
void writeLayout() {
    std::filesystem::create_directories(benchDir());
    // The temporary stream closes at the end of this statement, so the image is complete before a
    // layout that names it is loaded.
    std::ofstream(benchDir() + "/a.png", std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    std::ofstream out(benchDir() + "/bench.csb");
    out << R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"root","children":[)";
    // The root is already counted, so made starts at 1. Each full group adds 10 (itself and 9
    // sprites), giving 191 after 19 groups; the twentieth stops at 8 sprites, when made reaches
    // 200. Tags run from 1 to 179 across the groups.
    int made = 1, tag = 1;
    for (int g = 0; made < kNodes; ++g) {
        out << (g ? "," : "") << R"({"type":"node","name":"group)" << g << R"(","pos":[10,20],"children":[)";
        ++made;
        for (int s = 0; s < 9 && made < kNodes; ++s, ++made, ++tag)
            out << (s ? "," : "") << R"({"type":"sprite","name":"s)" << tag << R"(","actionTag":)" << tag
                << R"(,"image":"a.png","pos":[1,2],"scale":[1,1],"opacity":200,"color":[1,2,3]})";
        out << "]}";
    }
    out << R"(]},"timeline":{"fps":60,"duration":120,"animations":[{"name":"all","start":0,"end":120}],"tracks":[)";
    // Track t targets tag t + 1, as sprite tags start at 1. Even tracks move a position, with
    // pairs as values, and odd ones turn a rotation, with single numbers, so the 50 tracks split
    // 25 and 25.
    for (int t = 0; t < kTracks; ++t) {
        const char* property = t % 2 ? "rotation" : "position";
        const char* v0 = t % 2 ? "0" : "[0,0]";
        const char* v1 = t % 2 ? "90" : "[50,80]";
        out << (t ? "," : "") << R"({"actionTag":)" << t + 1 << R"(,"property":")" << property << R"(","keys":[)";
        // Five keys at frames 0, 30, 60, 90 and 120 alternate v0, v1, v0, v1, v0, so the last
        // value equals the first and a loop has no jump.
        for (int k = 0; k <= 4; ++k)
            out << (k ? "," : "") << R"({"frame":)" << k * 30 << R"(,"value":)" << (k % 2 ? v1 : v0)
                << R"(,"ease":"sineInOut"})";
        out << "]}";
    }
    out << "]}}";
}

// The files must exist before a benchmark loads them, and the search path lets it name them
// without a folder.
struct Setup {
    Setup() {
        Log::setEcho(false);
        writeLayout();
        FileUtils::getInstance().setSearchPaths({benchDir()});
    }
};
// The local static runs the preparation once, however many benchmarks call this. Each calls it
// before its loop, so the preparation is not timed.
const Setup& setup() {
    static Setup s;
    return s;
}

void BM_LoadLayoutAndTimelineCold(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        // Cleared on every pass so that no pass reuses the previous one's parsed file. This
        // happens inside the timed loop, so its own cost is part of the figure.
        LayoutReader::clearCache();
        RefPtr<Node> node = LayoutReader::createNode("bench.csb");
        RefPtr<Timeline> timeline = LayoutReader::createTimeline("bench.csb");
        benchmark::DoNotOptimize(node.get());
        benchmark::DoNotOptimize(timeline.get());
    }
}
BENCHMARK(BM_LoadLayoutAndTimelineCold)->Unit(benchmark::kMicrosecond);

void BM_LoadLayoutAndTimelineCached(benchmark::State& state) {
    setup();
    // An untimed load fills the cache, so the first timed pass is already warm.
    LayoutReader::createNode("bench.csb");
    for (auto _ : state) {
        RefPtr<Node> node = LayoutReader::createNode("bench.csb");
        RefPtr<Timeline> timeline = LayoutReader::createTimeline("bench.csb");
        benchmark::DoNotOptimize(node.get());
        benchmark::DoNotOptimize(timeline.get());
    }
}
BENCHMARK(BM_LoadLayoutAndTimelineCached)->Unit(benchmark::kMicrosecond);

void BM_TimelineStep50Tracks(benchmark::State& state) {
    setup();
    RefPtr<Node> node = LayoutReader::createNode("bench.csb");
    RefPtr<Timeline> timeline = LayoutReader::createTimeline("bench.csb");
    timeline->startWithTarget(node.get());
    timeline->play("all", true);
    // Fewer bound tracks would make a step look cheaper than it is. Reporting the error here,
    // before the loop, also keeps the loop from running.
    if (timeline->getBoundTrackCount() != kTracks) state.SkipWithError("tracks not bound");
    // One step is one frame at the layout's 60 fps, so 120 steps cover the whole animation.
    for (auto _ : state) benchmark::DoNotOptimize(timeline->step(1.0f / 60.0f));
    state.counters["tracks"] = static_cast<double>(timeline->getBoundTrackCount());
}
BENCHMARK(BM_TimelineStep50Tracks)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
