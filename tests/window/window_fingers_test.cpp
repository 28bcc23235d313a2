// Two fingers on a real window: a script's `finger` lines are pushed onto the window's own SDL
// event queue (the virtual X server has no touch device to report them), so they take the whole
// way of a touch screen's fingers: device and finger to the game's touch ids, the window-to-design
// mapping, the recording. In the spa and the cleaning activities a second finger lands on the held
// tool and slides away while the first finger drags and rubs; the game must play as it does with
// the first finger alone (a headless run of the same lines less the second finger's), and the
// recording must show both touches down at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/virtual_display.h"
#include "window/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using window_test::Child;
using window_test::VirtualDisplay;
using window_test::readFile;
using window_test::kWindowTitle;
using Json = nlohmann::json;

constexpr const char* kOneFrame = "wait 0.0333333333";

// Finger lines in design points, written as the fractions of a 960 x 640 window the platform gives.
class FingerScript {
public:
    explicit FingerScript(bool secondFinger) : m_second(secondFinger) {}
    void line(const std::string& text) { m_out << text << "\n"; }
    void finger(const char* phase, int n, float x, float y) {
        if (n == 2 && !m_second) return;
        char text[96];
        std::snprintf(text, sizeof text, "finger %s %d %.7f %.7f", phase, n, x / 960.0, (640.0 - y) / 640.0);
        line(text);
    }
    void tap(float x, float y) {
        finger("down", 1, x, y);
        line(kOneFrame);
        finger("up", 1, x, y);
    }
    // Finger 1 from `from` to each point in turn, `frames` a leg, without lifting; finger 2 lands on
    // the tool with the first move and slides the other way for the first leg, then lifts.
    void drag(std::vector<std::pair<float, float>> legs, int frames) {
        finger("down", 1, legs[0].first, legs[0].second);
        line(kOneFrame);
        for (size_t leg = 1; leg < legs.size(); ++leg)
            for (int k = 1; k <= frames; ++k) {
                const float f = float(k) / float(frames);
                const float x = legs[leg - 1].first + (legs[leg].first - legs[leg - 1].first) * f;
                const float y = legs[leg - 1].second + (legs[leg].second - legs[leg - 1].second) * f;
                finger("move", 1, x, y);
                if (leg == 1 && k == 1) finger("down", 2, x, y);
                if (leg == 1 && k > 1) finger("move", 2, 960.0f - x, 640.0f - y);
                if (leg == 1 && k == frames) finger("up", 2, 960.0f - x, 640.0f - y);
                line(kOneFrame);
            }
        finger("up", 1, legs.back().first, legs.back().second);
    }
    std::string text() const { return m_out.str(); }

private:
    bool m_second;
    std::ostringstream m_out;
};

// The spa's first girl up to the bottle: the sponge, the mask rubbed on with a second finger on
// the jar, the cucumber, the flower, the bottle to her face (its prompt follows a finished mask).
std::string spa(bool second) {
    FingerScript s(second);
    s.line("wait 7");
    s.tap(76, 430);
    s.line("wait 1");
    s.drag({{200, 436}, {330, 200}, {470, 200}, {330, 200}, {470, 200}}, 80);
    s.line("wait 1");
    s.tap(76, 284);
    s.line("wait 1");
    s.tap(200, 288);
    s.line("wait 1");
    s.drag({{858, 360}, {480, 250}}, 30);
    s.line("wait 2");
    return s.text();
}

// The cleaning's three spots tapped, then the sponge over the bin with a second finger on it.
std::string cleaning(bool second) {
    FingerScript s(second);
    s.line("wait 7");
    s.tap(80, 442);
    s.line("wait 4");
    s.tap(197, 196);
    s.line("wait 4");
    s.tap(454, 228);
    s.line("wait 4.5");
    s.tap(82, 352);
    s.line("wait 1");
    s.drag({{80, 215}, {955, 140}}, 120);
    s.line("wait 1");
    return s.text();
}

// What the game did, frame by frame: its sounds, settings and scenes (the log and the eyes' debug
// lines aside, which a window run has more of).
std::vector<std::string> played(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const Json e = Json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "effect" || ev == "effect_stop" || ev == "setting" || ev == "scene") out.push_back(line);
    }
    return out;
}

struct Activity {
    const char* start;
    std::string (*script)(bool secondFinger);
    const char* mustPlay;  // a sound that only a completed two-finger gesture leads to
};

class WindowFingers : public ::testing::TestWithParam<Activity> {
protected:
    static void SetUpTestSuite() { s_display = new VirtualDisplay(1280, 800); }
    static void TearDownTestSuite() {
        delete s_display;
        s_display = nullptr;
    }
    void SetUp() override {
        if (s_display->display().empty()) SLS_NO_WINDOW(s_display->whyNot());
        m_dir = fs::temp_directory_path() / ("sls-window-fingers-" + std::to_string(::getpid()) + "-" + GetParam().start);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "lsan.supp") << "leak:libdbus-1.so\nleak:libX11.so\n";
    }
    void TearDown() override {
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }
    // The program over `script`, in a window or headless; its trace.
    std::string run(const std::string& name, const std::string& script, bool window) {
        std::ofstream(m_dir / (name + ".script")) << script;
        std::vector<std::string> args = {std::string(SLS_BINARY_DIR) + "/host/sunny-lagoon", "--start", GetParam().start,
                                         "--frame", "960x640", "--data", (m_dir / (name + "-data")).string(),
                                         "--script", (m_dir / (name + ".script")).string(), "--trace",
                                         (m_dir / (name + ".jsonl")).string(), "--seconds", "60"};
        if (window) args.insert(args.end(), {"--record", (m_dir / (name + ".txt")).string()});
        else args.push_back("--headless");
        Child game;
        game.start(args,
                   {"DISPLAY=" + s_display->display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                    "LSAN_OPTIONS=suppressions=" + (m_dir / "lsan.supp").string()},
                   (m_dir / (name + ".log")).string());
        EXPECT_EQ(game.wait(120.0), 0) << name << ": " << readFile(m_dir / (name + ".log"));
        return readFile(m_dir / (name + ".jsonl"));
    }
    static VirtualDisplay* s_display;
    fs::path m_dir;
};

VirtualDisplay* WindowFingers::s_display = nullptr;

TEST_P(WindowFingers, ASecondFingerOnTheHeldToolChangesNothing) {
    const std::string one = run("one", GetParam().script(false), false);
    const std::string two = run("two", GetParam().script(true), true);
    ASSERT_FALSE(two.empty()) << readFile(m_dir / "two.log");
    EXPECT_NE(one.find(GetParam().mustPlay), std::string::npos);
    EXPECT_EQ(played(two), played(one));

    // The window gave the two fingers touches of their own, down at the same time.
    std::set<int> down;
    size_t mostAtOnce = 0;
    std::istringstream lines(readFile(m_dir / "two.txt"));
    for (std::string line; std::getline(lines, line);) {
        int id = 0;
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "down %d %f %f", &id, &x, &y) == 3) down.insert(id);
        if (std::sscanf(line.c_str(), "up %d %f %f", &id, &x, &y) == 3) down.erase(id);
        mostAtOnce = std::max(mostAtOnce, down.size());
    }
    EXPECT_EQ(mostAtOnce, 2u);
    EXPECT_NE(readFile(m_dir / "two.txt").find("\ndown 2 "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Activities, WindowFingers,
                         ::testing::Values(Activity{"spa", &spa, "spa/s-water-drop.mp3"},
                                           Activity{"cleaning", &cleaning, "cleaning/rubbing.mp3"}),
                         [](const auto& info) { return std::string(info.param.start); });

}  // namespace
