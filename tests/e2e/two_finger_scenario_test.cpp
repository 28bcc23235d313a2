// Two hands on the drag and rub activities: each one-finger play-through of spa, repairing and
// cleaning is played again with a second finger in every gesture, and must end the activity the
// same way, event for event (the same steps, sounds and coins). In every drag the second finger
// lands on the held tool in the drag's second frame and slides the other way across the screen,
// lifting before the first finger; in every tap it lands on the same spot in the same frame and
// lifts first. The first finger's frames are exactly the one-finger run's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/program_run.h"
#include "test_support/temp_folder.h"

namespace e2e {
namespace {

constexpr const char* kOneFrame = "wait 0.0333333333";

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

std::string point(float x, float y) { return number(x) + " " + number(y); }

// The script with a second finger (touch 1) beside touch 0 in every `tap`, `drag` and
// `down`...`up`; a drag's moves are the runner's own (from + (to - from) * k/N, one a frame),
// written out. In a `down`/`move`/`up` gesture the second finger lands on the held tool with the
// first move and mirrors the later ones; it lifts just before the first finger.
std::string withSecondFinger(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    int firstMoves = -1;  // moves of touch 0 since its `down`; -1: not down
    float lastX = 0, lastY = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, seconds = 0;
        if (verb == "tap" && (words >> x1 >> y1)) {
            out << "down 0 " << point(x1, y1) << "\ndown 1 " << point(x1, y1) << "\n" << kOneFrame << "\n"
                << "up 1 " << point(x1, y1) << "\nup 0 " << point(x1, y1) << "\n";
        } else if (verb == "drag" && (words >> x1 >> y1 >> x2 >> y2 >> seconds)) {
            const long moves = std::max(1L, std::lround(seconds * 30));
            out << "down 0 " << point(x1, y1) << "\n" << kOneFrame << "\n";
            for (long k = 1; k <= moves; ++k) {
                const float f = static_cast<float>(k) / static_cast<float>(moves);
                const float x = x1 + (x2 - x1) * f, y = y1 + (y2 - y1) * f;
                out << "move 0 " << point(x, y) << "\n";
                if (moves >= 3 && k == 1) out << "down 1 " << point(x, y) << "\n";
                if (moves >= 3 && k > 1 && k < moves) out << "move 1 " << point(960.0f - x, 640.0f - y) << "\n";
                if (moves >= 3 && k == moves - 1) out << "up 1 " << point(960.0f - x, 640.0f - y) << "\n";
                out << kOneFrame << "\n";
            }
            out << "up 0 " << point(x2, y2) << "\n";
        } else if (verb == "down" && (words >> x1 >> y1) && words.eof()) {
            out << "down 0 " << point(x1, y1) << "\n";
            firstMoves = 0;
        } else if (verb == "move" && (words >> x1 >> y1) && words.eof() && firstMoves >= 0) {
            out << "move 0 " << point(x1, y1) << "\n";
            if (++firstMoves == 1)
                out << "down 1 " << point(x1, y1) << "\n";
            else
                out << "move 1 " << point(960.0f - x1, 640.0f - y1) << "\n";
            lastX = x1;
            lastY = y1;
        } else if (verb == "up" && (words >> x1 >> y1) && words.eof() && firstMoves >= 0) {
            if (firstMoves > 0) out << "up 1 " << point(firstMoves == 1 ? lastX : 960.0f - lastX, firstMoves == 1 ? lastY : 640.0f - lastY) << "\n";
            out << "up 0 " << point(x1, y1) << "\n";
            firstMoves = -1;
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

std::string readScenario(const std::string& name) {
    std::ifstream in(scenarioPath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The trace with the run's own folder named alike, so that two runs compare, less the eyes' debug
// lines: the eyes follow the first finger only, so the second finger's moves give none.
std::string traceOf(const ProgramRun& run) {
    const std::string folder = run.folder().string();
    std::ostringstream out;
    bool afterEye = false;
    for (const Event& e : run.trace()) {
        const bool debug = e["ev"] == "log" && e["level"] == "info" && e["tag"] == "game";
        const std::string text = debug ? e["text"].get<std::string>() : "";
        const bool eye = debug && text.rfind("eye position", 0) == 0;
        const bool quadrant = debug && afterEye && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        afterEye = eye;
        if (eye || quadrant) continue;
        std::string line = e.dump();
        for (size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), "RUN");
        out << line << "\n";
    }
    return out.str();
}

struct Activity {
    const char* start;
    const char* script;
    double seconds;
};

class TwoFingers : public ::testing::TestWithParam<Activity> {};

TEST_P(TwoFingers, EndTheActivityAsOneFingerDoes) {
    const Activity& a = GetParam();
    testing_support::TempFolder folder("sls-two-fingers");
    const std::string script = folder.path() + "/two_fingers.txt";
    std::ofstream(script, std::ios::binary) << withSecondFinger(readScenario(a.script));

    const ProgramRun one({a.script, {"--start", a.start}, a.seconds});
    const ProgramRun two({"", {"--start", a.start, "--script", script}, a.seconds});
    ASSERT_EQ(one.status(), 0);
    ASSERT_EQ(two.status(), 0);
    // The one-finger run completes the activity (the level-up's congratulations, the coins).
    const std::string trace = traceOf(one);
    EXPECT_NE(trace.find("congrats.mp3"), std::string::npos);
    EXPECT_NE(trace.find("\"totalCoins\""), std::string::npos);
    EXPECT_EQ(traceOf(two), trace);
}

INSTANTIATE_TEST_SUITE_P(Activities, TwoFingers,
                         ::testing::Values(Activity{"spa", "spa_play.txt", 120.0},
                                           Activity{"repairing", "repairing_play.txt", 200.0},
                                           Activity{"cleaning", "cleaning_play.txt", 240.0}),
                         [](const auto& info) { return std::string(info.param.start); });

}  // namespace
}  // namespace e2e
