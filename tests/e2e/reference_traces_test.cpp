// The reference traces: each activity played to its end, and the whole game, through the real
// program, must give exactly the trace committed under tests/e2e/reference/ — byte for byte. A
// change that should change no behaviour (a restructuring of the activities, the screens' table)
// is proven by these staying as they are; a change that means to alter an event rewrites the file
// and says which event and why in its commit.
// SLS_WRITE_REFERENCE_TRACES=1 in the environment writes the traces of this build over the files
// instead of comparing (the test then passes); nothing else is written to the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

struct ReferenceRun {
    const char* name;  // the reference file is <name>.jsonl and the ctest case is named after it
    RunOptions options;
};

const ReferenceRun kRuns[] = {
    {"eating", {"feed_all.txt"}},
    {"spa", {"spa_play.txt", {"--start", "spa"}}},
    {"makeup", {"makeup_play.txt", {"--start", "makeup"}}},
    {"dressup", {"dressup_all.txt", {"--start", "dressup"}}},
    {"playing", {"playing_all.txt", {"--start", "selection"}}},
    {"repairing", {"repairing_play.txt", {"--start", "repairing"}, 200.0}},
    {"cleaning", {"cleaning_play.txt", {"--start", "cleaning"}, 240.0}},
    {"whole_game", {"whole_game.txt", {}, 900.0}},
};

// Its name stands for it in the test's name (not the bytes of the options).
void PrintTo(const ReferenceRun& run, std::ostream* os) { *os << run.name; }

std::string referencePath(const char* name) {
    return std::string(SLS_SOURCE_DIR) + "/tests/e2e/reference/" + name + ".jsonl";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where the two texts differ (1-based) with both versions of it, for the message.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string lineA, lineB;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return "no line differs (line endings?)";
        if (!moreA) lineA = "<end of the reference>";
        if (!moreB) lineB = "<end of the trace>";
        if (lineA != lineB) return "line " + std::to_string(n) + "\n  reference: " + lineA + "\n  this run:  " + lineB;
    }
}

class ReferenceTrace : public ::testing::TestWithParam<ReferenceRun> {};

TEST_P(ReferenceTrace, IsByteIdentical) {
    const ReferenceRun& reference = GetParam();
    ProgramRun run(reference.options);
    ASSERT_EQ(run.status(), 0) << run.folder();
    ASSERT_FALSE(run.traceText().empty());
    const std::string path = referencePath(reference.name);
    if (const char* write = std::getenv("SLS_WRITE_REFERENCE_TRACES"); write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << run.traceText();
        return;
    }
    const std::string want = readFile(path);
    ASSERT_FALSE(want.empty()) << "no reference trace at " << path;
    if (want != run.traceText()) ADD_FAILURE() << reference.name << ": " << firstDifference(want, run.traceText());
}

INSTANTIATE_TEST_SUITE_P(Plays, ReferenceTrace, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ReferenceRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
