// The grown-up gate in the real program: headless with --grown-up-gate on (every way through it,
// traced, and no tap on it reaching the game), off by default headless, and in a window under
// Xvfb, where the link reaches the desktop's opener (a stand-in `xdg-open` that writes its
// argument down) only once the gate is passed. The window test uses the X server of ctest's fixture
// and skips only where Xvfb cannot be run and CI is not set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/support/program_run.h"
#include "host/grown_up_gate.h"
#include "test_support/virtual_display.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
constexpr const char* kMoreFun = "market://search?q=pub:QuillBrook";
constexpr uint32_t kScriptedSeed = 20;  // the program's seed for scripted runs

std::vector<std::string> gateResults(const ProgramRun& run) {
    std::vector<std::string> out;
    for (const Event& e : run.events("gate")) {
        EXPECT_EQ(e["url"], kMoreFun);
        out.push_back(e["result"]);
    }
    return out;
}

TEST(GrownUpGateScenario, TheScenarioTapsTheScriptedChallenges) {
    // gate_links.txt and gate_window.txt are written for these.
    EXPECT_EQ(host::GrownUpGate::challengeFor(kScriptedSeed, 0), (host::GrownUpGate::Challenge{9, 3, 1}));
    EXPECT_EQ(host::GrownUpGate::challengeFor(kScriptedSeed, 1), (host::GrownUpGate::Challenge{1, 5, 8}));
    for (int digit : {1, 3, 5, 8}) {
        const engine::Rect key = host::GrownUpGate::keyRect(digit);
        EXPECT_TRUE(key.containsPoint({216.0f + 66.0f * float(digit - 1), 291.0f})) << digit;
    }
    EXPECT_TRUE(host::GrownUpGate::backRect().containsPoint({480.0f, 152.0f}));
}

TEST(GrownUpGateScenario, HeadlessWithTheGateOnEveryLinkWaitsForAGrownUp) {
    ProgramRun run({"gate_links.txt", {"--start", "main", "--grown-up-gate", "on"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    // The game asks for the link exactly as without the gate, once per press.
    EXPECT_EQ(run.events("url").size(), 4u);
    EXPECT_EQ(gateResults(run), (std::vector<std::string>{"shown", "cancelled", "shown", "passed", "shown",
                                                          "cancelled", "shown", "cancelled"}));
    // Each gate is shown in the frame of the request, after its `url` event.
    const std::vector<Event> urls = run.events("url");
    const std::vector<Event> shown = run.events("gate", [](const Event& e) { return e["result"] == "shown"; });
    ASSERT_EQ(shown.size(), urls.size());
    for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(shown[i]["f"], urls[i]["f"]);
    // Nothing on the gate reached the game: the key over the play button started nothing, the
    // back key opened no quit dialog (its "hideAd"), and only the four presses made their sound.
    EXPECT_EQ(run.sceneFrame("GamePlaySceneSelection", "created"), -1);
    EXPECT_EQ(run.events("send", [](const Event& e) {
                      return e["text"].get<std::string>().find("hideAd") != std::string::npos;
                  }).size(),
              1u);  // the main menu's own, on entry
    EXPECT_EQ(run.events("effect", [](const Event& e) { return e["file"] == "selection.mp3"; }).size(), 4u);
}

// A finger that goes down in the frame whose earlier input opened the gate is the gate's: the owner
// of a touch is decided when the frame dispatches it.
TEST(GrownUpGateScenario, ATouchInTheFrameThatOpensTheGateGoesToTheGate) {
    ProgramRun run({"gate_same_frame.txt", {"--start", "main", "--grown-up-gate", "on"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    EXPECT_EQ(gateResults(run), (std::vector<std::string>{"shown", "cancelled"}));
    const std::vector<Event> shown = run.events("gate");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["f"], shown[1]["f"]) << "the key was tapped in the frame the gate opened in";
    EXPECT_EQ(run.sceneFrame("GamePlaySceneSelection", "created"), -1) << "the play button under the key was pressed";
}

// Each finger is decided on its own: a hand resting on the game stays the game's while other
// fingers press the keys, and a second finger on a key while the first is held is a key press.
TEST(GrownUpGateScenario, EveryFingerThatLandsOnTheGateIsAKeyPress) {
    ProgramRun run({"gate_fingers.txt", {"--start", "main", "--grown-up-gate", "on"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    EXPECT_EQ(gateResults(run), (std::vector<std::string>{"shown", "passed"}));
    EXPECT_EQ(run.sceneFrame("GamePlaySceneSelection", "created"), -1);
}

TEST(GrownUpGateScenario, HeadlessRunsHaveNoGateUnlessAsked) {
    ProgramRun run({"gate_links.txt", {"--start", "main"}});
    ASSERT_EQ(run.status(), 0);
    EXPECT_TRUE(run.events("gate").empty());
    EXPECT_FALSE(run.events("url").empty());
    // Without the gate, the tap on "three" lands on the play button under it.
    EXPECT_GT(run.sceneFrame("GamePlaySceneSelection", "created"), 0);
}

// The program's setting turns the gate on where no option is given; the option wins over it.
TEST(GrownUpGateScenario, TheProgramsSettingChoosesTheGateAndTheOptionWins) {
    const fs::path data = fs::temp_directory_path() / ("sls-gate-setting-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    auto seed = [&data] { std::ofstream(data / "settings.json") << R"({"host.grownUpGate": true})" << "\n"; };
    seed();
    {
        ProgramRun run({"gate_links.txt", {"--start", "main", "--data", data.string()}});
        ASSERT_EQ(run.status(), 0);
        EXPECT_EQ(gateResults(run).size(), 8u);
    }
    seed();
    {
        ProgramRun run({"gate_links.txt", {"--start", "main", "--data", data.string(), "--grown-up-gate", "off"}});
        ASSERT_EQ(run.status(), 0);
        EXPECT_TRUE(run.events("gate").empty());
    }
    fs::remove_all(data);
}

// ---- in a window under Xvfb

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

TEST(GrownUpGateWindow, MoreFunShowsTheGateAndNoLinkOpensUntilItIsPassed) {
    // The X server ctest's fixture started for the run; by hand, one of xvfb-run's.
    const std::string display = testing_support::sharedDisplay();
    if (display.empty() && (!onPath("xvfb-run") || !onPath("Xvfb")))
        SLS_NO_WINDOW("no Xvfb here (scripts/setup installs it)");
    const fs::path dir = fs::temp_directory_path() / ("sls-gate-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    const fs::path opened = dir / "opened.txt";
    {
        std::ofstream opener(dir / "bin" / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    }
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string path = (dir / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    const std::string trace = (dir / "trace.jsonl").string();

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("PATH", path.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Sanitizer builds: what the system's window libraries keep is not the program's leak.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        const std::string suppressions = std::string(lsan && *lsan ? std::string(lsan) + ":" : "") +
                                         "suppressions=" SLS_SOURCE_DIR "/tests/e2e/support/window_lsan.supp";
        ::setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const std::string program = programPath(), script = scenarioPath("gate_window.txt");
        const std::string data = (dir / "data").string();
        if (!display.empty()) {
            ::setenv("DISPLAY", display.c_str(), 1);
            ::execl(program.c_str(), program.c_str(), "--start", "main", "--script", script.c_str(), "--trace",
                    trace.c_str(), "--data", data.c_str(), "--seconds", "30", static_cast<char*>(nullptr));
        } else {
            ::execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", program.c_str(), "--start", "main",
                     "--script", script.c_str(), "--trace", trace.c_str(), "--data", data.c_str(), "--seconds", "30",
                     static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the window run did not end";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string traceText = readAll(trace);
    // The program writes its trace from its first line on: an empty one means it never got that far
    // (it crashed, or found no window), which is a failure, never a reason to skip.
    ASSERT_FALSE(traceText.empty()) << "the window run wrote no trace (exit status " << status << "); see " << dir;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir;

    std::vector<std::string> results;
    std::istringstream lines(traceText);
    for (std::string line; std::getline(lines, line);) {
        const Event e = Event::parse(line, nullptr, false);
        if (!e.is_discarded() && e.value("ev", "") == "gate") results.push_back(e["result"]);
    }
    // On in a window by default: shown, back to the game, shown, passed.
    EXPECT_EQ(results, (std::vector<std::string>{"shown", "cancelled", "shown", "passed"}));
    EXPECT_TRUE(fs::exists(dir / "gate_window.png"));
    // The opener runs detached: give it a moment to write.
    for (int i = 0; i < 100 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readAll(opened), std::string(kMoreFun) + "\n") << "exactly the passed link, once";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace e2e
