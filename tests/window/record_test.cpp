// Recording a window run and replaying it headless. The recorder's own lines (waits exact to the
// frame, the header read back, the network's answers) first; then the real program in a window on
// a virtual X server, driven by xdotool over the eating activity, recorded, and replayed headless
// to the same trace; a run whose promotion server answered, replayed without the server; and a
// recording cut short by SIGKILL. Also, on the same virtual server, a photo taken in a window with
// the platform's banner strip up holds the game's picture only. The window tests use the X server
// ctest's fixture started (their own when run by hand); without one they skip, or with CI set fail
// saying why.
// Sections: the recorder's own lines; the window on a virtual X server (child processes, traces,
// the fixture); the recorded runs and their replays; the photo under the banner.
#include "host/session_recorder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL_image.h>

#include "host/options.h"
#include "host/scenario.h"
#include "test_support/http_test_server.h"
#include "test_support/virtual_display.h"
#include "window/support/virtual_display.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SessionRecorder, WaitsAreExactToTheFrame) {
    for (uint64_t frames : {1ull, 2ull, 29ull, 30ull, 31ull, 899ull, 1000001ull}) {
        ScenarioParse p = parseScenario(SessionRecorder::waitLine(frames) + "\n");
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_EQ(std::lround(p.steps[0].seconds * 30), static_cast<long>(frames)) << SessionRecorder::waitLine(frames);
    }
    EXPECT_EQ(SessionRecorder::waitLine(30), "wait 1");
    EXPECT_EQ(SessionRecorder::waitLine(15), "wait 0.5");
}

TEST(SessionRecorder, WritesInputAtItsFramesAndReadsItsHeaderBack) {
    const fs::path file = fs::temp_directory_path() / ("sls-recorder-" + std::to_string(::getpid()) + ".txt");
    RecordingHeader header;
    header.version = "git abc";
    header.frameWidth = 1280;
    header.frameHeight = 720;
    header.start = "eating";
    header.java = "auto";
    header.dataDir = "/home/a/data";
    header.startData = "x.txt.start";
    header.seed = 42;
    header.lang = "pt_BR";
    header.langFrom = "LANGUAGE";
    {
        SessionRecorder r;
        ASSERT_TRUE(r.open(file.string(), header));
        r.fromJava(1, "{\"calling_method_name\":\"returnFromAD\"}");
        r.frameRan(1);
        r.touch(4, 0, 0, {100.25f, 0.1f});
        r.touch(4, 0, 1, {101.0f, 2.0f});
        r.touch(4, 3, 0, {7.0f, 8.0f});  // a second finger
        r.touch(4, 3, 3, {7.0f, 9.0f});
        r.frameRan(20);  // 17 idle frames: not yet a second, nothing written
        r.frameRan(40);  // 37: written, as the wait up to frame 41
        r.key(50, true, true);
        r.background(50);
        r.finish(60);
        r.touch(70, 0, 2, {1, 1});  // after the end: nothing
    }
    const std::string text = readFile(file);
    fs::remove(file);
    std::string error;
    std::optional<RecordingHeader> back = RecordingHeader::parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->text(), header.text());
    EXPECT_EQ(text.substr(header.text().size()),
              "raw {\"calling_method_name\":\"returnFromAD\"}\n"
              "wait 0.1\ndown 0 100.25 0.100000001\nmove 0 101 2\ndown 3 7 8\ncancel 3 7 9\n"
              "wait 1.233333\n"   // to frame 41
              "wait 0.3\n"        // to frame 50
              "key backspace down\nbackground\n"
              "wait 0.366667\nquit\n");  // the replay quits before frame 61
    ScenarioParse steps = parseScenario(text);
    ASSERT_TRUE(steps.ok()) << steps.error;
    EXPECT_FLOAT_EQ(steps.steps[2].from.y, 0.1f);
    EXPECT_EQ(steps.steps[4].touch, 3);
    EXPECT_EQ(steps.steps[5].kind, ScenarioStep::Kind::Cancel);
    EXPECT_EQ(steps.steps[8].keyEdge, ScenarioStep::KeyEdge::Press);

    EXPECT_FALSE(RecordingHeader::parse("wait 1\n", error));
    EXPECT_FALSE(RecordingHeader::parse(std::string(RecordingHeader::kMarker) + "\n# frame: 12\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(SessionRecorder, KeepsTheNetworksAnswersBesideTheRecording) {
    const fs::path dir = fs::temp_directory_path() / ("sls-recorder-net-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "rec.txt.answers");
    std::ofstream(dir / "rec.txt.answers" / "stale") << "from an earlier recording";
    std::ofstream(dir / "image.png") << "PNG bytes";
    RecordingHeader header;
    header.answers = RecordingHeader::answersName((dir / "rec.txt").string());
    EXPECT_EQ(header.answers, "rec.txt.answers");
    {
        SessionRecorder r;
        ASSERT_TRUE(r.open((dir / "rec.txt").string(), header));
        engine::HttpResponse rules;
        rules.status = 200;
        rules.body = "rules\nof two lines";
        r.httpAnswer(3, 1, rules);
        engine::HttpResponse refused;
        refused.error = "Couldn't connect to \"x\"\nat all";
        r.httpAnswer(3, 2, refused);
        using K = engine::DownloadTapReport::Kind;
        r.downloadReport(5, 1, {K::Progress, "ad #1", "", "", 10, 20});
        r.downloadReport(5, 1, {K::File, "ad #1", (dir / "image.png").string(), "", 0, 0});
        r.downloadReport(6, 1, {K::File, "exit", "", "404", 0, 0});
        r.downloadReport(6, 1, {K::Batch, "promo", "", "1 of 2 files failed", 0, 0});
        r.finish(6);
    }
    const std::string text = readFile(dir / "rec.txt");
    const std::string lines = text.substr(text.find("\nwait") + 1);
    EXPECT_EQ(lines,
              "wait 0.066667\n"
              "http 1 200 rec.txt.answers/http-1.body\n"
              "http 2 error \"Couldn't connect to \\\"x\\\"\\nat all\"\n"
              "wait 0.066667\n"
              "download 1 \"ad #1\" progress 10 20\n"
              "download 1 \"ad #1\" ok rec.txt.answers/download-1-1\n"
              "wait 0.033333\n"
              "download 1 \"exit\" error \"404\"\n"
              "download 1 batch error \"1 of 2 files failed\"\n"
              "wait 0.033333\nquit\n");
    EXPECT_EQ(readFile(dir / "rec.txt.answers" / "http-1.body"), "rules\nof two lines");
    EXPECT_EQ(readFile(dir / "rec.txt.answers" / "download-1-1"), "PNG bytes");
    EXPECT_FALSE(fs::exists(dir / "rec.txt.answers" / "stale"));
    // What the recorder writes, the scenario reads back.
    ScenarioParse back = parseScenario(text);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.steps[2].error, "Couldn't connect to \"x\"\nat all");
    EXPECT_EQ(back.steps[5].name, "ad #1");
    fs::remove_all(dir);
}

TEST(SessionRecorder, RecordingIsForWindowRuns) {
    ParseResult r = parseOptions({"--headless", "--record", "r.txt"});
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find("cannot be used with --headless"), std::string::npos) << r.error;
    ASSERT_TRUE(parseOptions({"--record", "r.txt"}).options);
}

// ---- the window on a virtual X server ----------------------------------------------------------

std::string programPath() { return std::string(SLS_BINARY_DIR) + "/host/sunny-lagoon"; }

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, killed with the fixture if still running.
struct Child {
    pid_t pid = -1;
    void start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::string& output = "/dev/null") {
        pid = fork();
        if (pid == 0) {
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            std::freopen(output.c_str(), "w", stdout);
            std::freopen(output.c_str(), "a", stderr);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    // The exit status; -1 when it had to be killed after `seconds`, or ended by a signal.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -1;
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

std::vector<Json> traceLines(const fs::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        Json e = Json::parse(line, nullptr, false);
        if (!e.is_discarded()) lines.push_back(e);  // a killed run's last line may be cut short
    }
    return lines;
}

// A trace as two runs in different data folders can share it: the folder is named "<data>" in
// the downloads' paths and the settings' values that hold them.
std::vector<Json> inData(std::vector<Json> trace, const std::string& dataDir) {
    for (Json& e : trace)
        for (const char* member : {"path", "value"})
            if (e.contains(member) && e[member].is_string()) {
                std::string text = e[member];
                for (size_t at = text.find(dataDir); at != std::string::npos; at = text.find(dataDir, at))
                    text.replace(at, dataDir.size(), "<data>");
                e[member] = text;
            }
    return trace;
}

class WindowRecording : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_noDisplayReason.clear();
        if (!onPath("Xvfb") || !onPath("xdotool")) {
            s_noDisplayReason = "no virtual X server (Xvfb and xdotool, scripts/packages.d/record.txt)";
            return;
        }
        // Under ctest the fixture has started the server once for the whole run; one window test at
        // a time on the machine then, as a paced window run wants its frames on time.
        // (A display file left by an interrupted run names a server that has gone: then our own.)
        if (const std::string shared = testing_support::sharedDisplay(); !shared.empty()) {
            if (std::system(("DISPLAY=" + shared + " timeout 20 xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0) {
                s_lock = open((fs::temp_directory_path() / "sls-record-window.lock").c_str(), O_CREAT | O_RDWR, 0666);
                if (s_lock >= 0) flock(s_lock, LOCK_EX);
                s_display = shared;
                return;
            }
        }
        // Run by hand: a server of our own, which takes the same lock while it runs.
        s_ownServer = new window_test::VirtualDisplay(1280, 800);
        s_display = s_ownServer->display();
        if (s_display.empty()) s_noDisplayReason = s_ownServer->whyNot();
    }
    static void TearDownTestSuite() {
        delete s_ownServer;  // ends its server and gives up the lock
        s_ownServer = nullptr;
        s_display.clear();
        if (s_lock >= 0) close(s_lock);  // and with it the lock
        s_lock = -1;
    }

    void SetUp() override {
        if (s_display.empty())
            SLS_NO_WINDOW(s_noDisplayReason.empty() ? std::string("no virtual X server could be started") : s_noDisplayReason);
        ASSERT_TRUE(fs::exists(programPath())) << programPath();
        m_dir = fs::temp_directory_path() / ("sls-record-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        // A finished earlier visit: the run starts from settings that are not the defaults.
        std::ofstream(m_dir / "data" / "settings.json") << "{\"totalCoins\": 35, \"currentLevel\": 2}\n";
    }
    void TearDown() override {
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }

    // The game in a window on `start` (the eating activity), recorded; `seconds` of game time at most.
    void startWindow(double seconds, const std::string& start = "eating", const std::vector<std::string>& more = {}) {
        // Under the leak checker: the X and D-Bus client libraries keep an allocation to the end.
        std::ofstream(m_dir / "lsan.supp") << "leak:libdbus-1.so\nleak:libX11.so\n";
        std::vector<std::string> args = {programPath(), "--start", start, "--data", (m_dir / "data").string(),
                                         "--trace", (m_dir / "window.jsonl").string(), "--record",
                                         (m_dir / "rec.txt").string(), "--seconds", std::to_string(seconds)};
        args.insert(args.end(), more.begin(), more.end());
        m_window.start(args,
                       {"DISPLAY=" + s_display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=suppressions=" + (m_dir / "lsan.supp").string()},
                       (m_dir / "window.log").string());
        for (int tries = 0; tries < 400 && m_windowId.empty() && m_window.pid > 0; ++tries) {
            m_windowId = xdotool("search --name 'Sunny Lagoon Stylings'");
            if (m_windowId.empty()) pause(0.1);
        }
        ASSERT_FALSE(m_windowId.empty()) << readFile(m_dir / "window.log");
    }
    // Runs xdotool on the virtual display; returns its first output line.
    std::string xdotool(const std::string& args) {
        const std::string command = "DISPLAY=" + s_display + " timeout 20 xdotool " + args + " 2>/dev/null";
        std::FILE* out = popen(command.c_str(), "r");
        char line[128] = {};
        const bool got = out && std::fgets(line, sizeof line, out);
        if (out) pclose(out);
        std::string text = got ? line : "";
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Design points (origin bottom-left) to the window's pixels: the frame is the design size here.
    void click(int x, int y) { xdotool("mousemove --window " + m_windowId + " " + pos(x, y) + " click 1"); }
    void drag(int x1, int y1, int x2, int y2) {
        xdotool("mousemove --window " + m_windowId + " " + pos(x1, y1) + " mousedown 1");
        for (int i = 1; i <= 8; ++i) {
            xdotool("mousemove --window " + m_windowId + " " + pos(x1 + (x2 - x1) * i / 8, y1 + (y2 - y1) * i / 8));
            pause(0.04);
        }
        xdotool("mouseup 1");
    }
    static std::string pos(int x, int y) { return std::to_string(x) + " " + std::to_string(640 - y); }
    std::string base() {
        std::lock_guard lock(m_serverMutex);
        return m_serverBase;
    }
    static void pause(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
    // The play the window tests share: the advertisement of the loading screen (closed by its own
    // time-out), two items of the meal tapped and dragged, the back key, and "no" on the dialog.
    void play() {
        pause(7.0);
        click(330, 230);
        pause(1.0);
        drag(360, 338, 470, 420);
        pause(1.0);
        xdotool("key --window " + m_windowId + " Escape");
        pause(1.2);
    }
    int replay(const std::string& recording, const std::string& trace) {
        Child headless;
        headless.start({programPath(), "--headless", "--script", (m_dir / recording).string(), "--trace",
                        (m_dir / trace).string()},
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, (m_dir / "replay.log").string());
        return headless.wait(60.0);
    }

    static window_test::VirtualDisplay* s_ownServer;  // run by hand, without the fixture's server
    static std::string s_display;
    static std::string s_noDisplayReason;  // why s_display is empty
    static int s_lock;
    fs::path m_dir;
    Child m_window;
    std::string m_windowId;
    std::mutex m_serverMutex;
    std::string m_serverBase;  // the promotion server's, once it is known
};

window_test::VirtualDisplay* WindowRecording::s_ownServer = nullptr;
std::string WindowRecording::s_display;
std::string WindowRecording::s_noDisplayReason;
int WindowRecording::s_lock = -1;

TEST_F(WindowRecording, ReplaysHeadlessToTheSameTrace) {
    startWindow(16.0);
    play();
    // "no" once the dialog is surely open: the window has handled the key, and the dialog's
    // entry has had its time (a loaded machine can lag behind the clicks).
    for (int tries = 0; tries < 400 && readFile(m_dir / "rec.txt").find("\nkey back up\n") == std::string::npos; ++tries)
        pause(0.05);
    pause(1.0);
    click(610, 240);  // "no"
    ASSERT_EQ(m_window.wait(120.0), 0) << readFile(m_dir / "window.log");
    const std::string recording = readFile(m_dir / "rec.txt");
    // What the child did and what the Java part answered are all there, with their frames.
    for (const char* line : {"\ndown 0 330 230\n", "\nmove 0 ", "\nkey back down\n", "\nkey back up\n",
                             "\nraw {\"calling_method_name\":\"onCloseReturn\"}\n", "\nquit\n"})
        EXPECT_NE(recording.find(line), std::string::npos) << line << "\n" << recording;
    // The settings the run started from, beside the recording.
    EXPECT_NE(readFile(m_dir / "rec.txt.start" / "settings.json").find("35"), std::string::npos);

    ASSERT_EQ(replay("rec.txt", "replay.jsonl"), 0) << readFile(m_dir / "replay.log");
    const std::vector<Json> window = traceLines(m_dir / "window.jsonl");
    const std::vector<Json> replayed = traceLines(m_dir / "replay.jsonl");
    ASSERT_GT(window.size(), 40u);
    EXPECT_EQ(window, replayed);
    // The touches did something: the first item was eaten, with its sound.
    int effects = 0;
    for (const Json& e : window) effects += e["ev"] == "effect";
    EXPECT_GE(effects, 2);
}

TEST_F(WindowRecording, TheNetworksAnswersReplayWithoutTheServer) {
    // The sample promotion, its addresses rewritten to a server on loopback: the splash asks for
    // both rules and downloads the images they name.
    const std::string sample = std::string(SLS_SOURCE_DIR) + "/tools/promo-sample/";
    const std::string folder = "/quillbrook_extra/universal/";
    auto server = std::make_unique<test_support::HttpTestServer>([&](const std::string& path) {
        const std::string name = path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : "";
        if (name.empty() || name.find('/') != std::string::npos || !fs::exists(sample + name))
            return test_support::HttpTestServer::Response{404, "not found"};
        std::string body = readFile(sample + name);
        const std::string sampleBase = "http://127.0.0.1:8765";
        for (size_t at = body.find(sampleBase); at != std::string::npos; at = body.find(sampleBase, at))
            body.replace(at, sampleBase.size(), base());
        return test_support::HttpTestServer::Response{200, body};
    });
    {
        std::lock_guard lock(m_serverMutex);
        m_serverBase = server->base();
    }
    startWindow(12.0, "splash", {"--promo-url", base()});
    ASSERT_EQ(m_window.wait(120.0), 0) << readFile(m_dir / "window.log");
    server.reset();  // the replay has no server to ask

    const std::string recording = readFile(m_dir / "rec.txt");
    for (const char* line : {"\nhttp 1 200 rec.txt.answers/http-1.body\n", "\nhttp 2 200 ", " ok rec.txt.answers/download-",
                             " batch ok\n"})
        EXPECT_NE(recording.find(line), std::string::npos) << line << "\n" << recording;
    ASSERT_EQ(replay("rec.txt", "replay.jsonl"), 0) << readFile(m_dir / "replay.log");
    EXPECT_EQ(readFile(m_dir / "replay.log").find("offline"), std::string::npos) << readFile(m_dir / "replay.log");

    // Every event, the network's included, at the same frame.
    const std::vector<Json> window = inData(traceLines(m_dir / "window.jsonl"), (m_dir / "data").string());
    std::vector<Json> replayed = traceLines(m_dir / "replay.jsonl");
    std::string replayData;
    for (const Json& e : replayed)
        if (e["ev"] == "download" && e["path"] != "") replayData = fs::path(e["path"].get<std::string>()).parent_path();
    ASSERT_FALSE(replayData.empty()) << "no file downloaded in the replay";
    replayed = inData(replayed, replayData);
    int http = 0, files = 0;
    for (const Json& e : window) {
        http += e["ev"] == "http" && e.value("status", 0) == 200;
        files += e["ev"] == "download" && e["path"] != "" && e["result"] == "ok";
    }
    EXPECT_GE(http, 2);
    EXPECT_GE(files, 1);
    EXPECT_EQ(window, replayed);
}

TEST_F(WindowRecording, KilledRecordingReplaysUpToItsLastCompleteLine) {
    startWindow(120.0);
    play();
    // The kill comes once the window has handled the last key (a loaded machine can lag behind
    // the clicks): the recording then ends with it.
    for (int tries = 0; tries < 400 && readFile(m_dir / "rec.txt").find("\nkey back up\n") == std::string::npos; ++tries)
        pause(0.05);
    kill(m_window.pid, SIGKILL);
    m_window.wait(10.0);
    // As if the kill had come in the middle of a line.
    std::string recording = readFile(m_dir / "rec.txt");
    ASSERT_EQ(recording.find("\nquit\n"), std::string::npos);
    ASSERT_NE(recording.find("\nkey back up\n"), std::string::npos) << recording;
    std::ofstream(m_dir / "rec.txt", std::ios::app) << "move 41";
    // The frame of the last complete line: the first steps reach frame 1, each wait adds its frames.
    ScenarioParse complete = parseScenario(recording);
    ASSERT_TRUE(complete.ok()) << complete.error;
    long lastLine = 1;
    for (const ScenarioStep& step : complete.steps)
        if (step.kind == ScenarioStep::Kind::Wait) lastLine += std::lround(step.seconds * 30);

    ASSERT_EQ(replay("rec.txt", "replay.jsonl"), 0) << readFile(m_dir / "replay.log");
    EXPECT_NE(readFile(m_dir / "replay.log").find("incomplete line"), std::string::npos);
    // The replay runs to the frame of the last complete line; the frames before it the killed run
    // finished and traced whole.
    std::vector<Json> replayed = traceLines(m_dir / "replay.jsonl");
    ASSERT_FALSE(replayed.empty());
    ASSERT_EQ(replayed.back()["ev"], "exit");
    const int last = replayed.back()["f"].get<int>();
    EXPECT_EQ(last, lastLine);
    auto before = [last](const std::vector<Json>& trace) {
        std::vector<Json> kept;
        for (const Json& e : trace)
            if (e["f"].get<int>() < last) kept.push_back(e);
        return kept;
    };
    const std::vector<Json> window = before(traceLines(m_dir / "window.jsonl"));
    ASSERT_GT(window.size(), 40u);
    EXPECT_EQ(window, before(replayed));
}

// ---- the photo under the banner --------------------------------------------------------------

// The top band of a picture: its mean difference from another's, per channel level (0 to 255).
double topBandDifference(const fs::path& a, const fs::path& b, int rows) {
    SDL_Surface* loaded[2] = {IMG_Load(a.c_str()), IMG_Load(b.c_str())};
    SDL_Surface* p[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (loaded[i]) p[i] = SDL_ConvertSurfaceFormat(loaded[i], SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded[i]);
    }
    double sum = 0.0;
    long count = 0;
    if (p[0] && p[1] && p[0]->w == p[1]->w && p[0]->h == p[1]->h) {
        for (int y = 0; y < rows && y < p[0]->h; ++y) {
            const auto* ra = reinterpret_cast<const uint8_t*>(p[0]->pixels) + y * p[0]->pitch;
            const auto* rb = reinterpret_cast<const uint8_t*>(p[1]->pixels) + y * p[1]->pitch;
            for (int x = 0; x < p[0]->w * 4; ++x, ++count) sum += std::abs(int(ra[x]) - int(rb[x]));
        }
    }
    for (SDL_Surface* s : p) SDL_FreeSurface(s);
    return count ? sum / double(count) : 255.0;
}

TEST_F(WindowRecording, APhotoTakenUnderTheBannerHoldsOnlyTheGamesPicture) {
    const std::string scenario = std::string(SLS_SOURCE_DIR) + "/tests/e2e/scenarios/photo_banner.txt";
    fs::create_directories(m_dir / "headless");
    fs::copy_file(m_dir / "data" / "settings.json", m_dir / "headless" / "settings.json");  // the same coins
    Child headless;
    headless.start({programPath(), "--headless", "--start", "cleaning", "--script", scenario, "--data",
                    (m_dir / "headless").string()},
                   {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, (m_dir / "headless.log").string());
    ASSERT_EQ(headless.wait(60.0), 0) << readFile(m_dir / "headless.log");
    startWindow(30.0, "cleaning", {"--script", scenario});
    ASSERT_EQ(m_window.wait(120.0), 0) << readFile(m_dir / "window.log");
    // The banner was up when the picture was taken.
    bool bannerShown = false;
    for (const Json& e : traceLines(m_dir / "window.jsonl")) {
        if (e["ev"] == "send" && e["text"].get<std::string>().find("\"showAd\"") != std::string::npos) bannerShown = true;
        if (e["ev"] == "capture") break;
    }
    EXPECT_TRUE(bannerShown);
    // The strip (50 pixels along the top edge) would differ by far more than two renderers do.
    const std::string photo = "GalleryImageName.png";
    ASSERT_TRUE(fs::exists(m_dir / "data" / photo));
    EXPECT_LT(topBandDifference(m_dir / "data" / photo, m_dir / "headless" / photo, 50), 4.0);
}

}  // namespace
}  // namespace host
