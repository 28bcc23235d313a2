// The program end to end, headless: a scenario drives a small test screen started through the real
// first-scene table, and the trace holds each event at its frame. Also the exit status for a bad
// script.
#include "host/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scene_catalogue.h"
#include "bridge/ndk_helper.h"
#include "bridge/send_message_with_params.h"
#include "engine/base/log.h"
#include "engine/node/layer.h"
#include "engine/services/services.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Plays an effect when touched, writes a setting on release, and stops everything on the back key.
class TouchProbe : public engine::Layer {
public:
    bool init() override {
        listenToTouches(true);
        listenToKeys();
        engine::Log::debug("probe", "ready");
        return true;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        engine::Services::audio().playEffect("probe/touch.mp3", false);
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override {
        engine::Services::settings().setInt("probeTouches", ++m_touches);
        engine::Log::warning("probe", "released %d", m_touches);
    }
    void onKeyReleased(engine::KeyCode, engine::Event*) override { engine::Services::audio().stopAllEffects(); }
    void onEnterTransitionDidFinish() override {
        engine::Layer::onEnterTransitionDidFinish();
        engine::Value params = engine::Value(engine::ValueMap{{"bundleid", engine::Value("loadADMob")}});
        SendMessageWithParams("loadAdMobBanner", &params);
        NDKHelper::RemoveSelectorsInGroup("bannerSel");
        NDKHelper::AddSelector("bannerSel", "returnFromBanner", &TouchProbe::returnFromBanner, this);
    }
    void returnFromBanner(engine::Node*, const engine::Value*) {}

private:
    int m_touches = 0;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sls-program-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        app::overrideSceneFactory("selection", [] {
            engine::RefPtr<engine::Scene> scene = engine::Scene::create();
            scene->setName("TouchProbe");
            engine::RefPtr<TouchProbe> probe(new TouchProbe);
            probe->init();
            scene->addChild(probe);
            return scene;
        });
    }
    void TearDown() override { fs::remove_all(m_dir); }

    int run(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(m_dir / "s.txt") << script;
        std::vector<std::string> args = {"--headless", "--start", "selection", "--script", (m_dir / "s.txt").string(),
                                         "--trace", (m_dir / "t.jsonl").string(), "--data", (m_dir / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ParseResult parsed = parseOptions(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        return Program(*parsed.options).run();
    }

    std::vector<nlohmann::json> trace() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_dir / "t.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path m_dir;
};

TEST_F(ProgramTest, ScenarioEventsLandInTheTraceAtTheirFrames) {
    ASSERT_EQ(run("wait 0.4\ntap 100 100\nwait 0.1\nkey back\nwait 0.1\n"), 0);
    std::vector<std::string> seen;
    for (const auto& e : trace()) {
        std::string ev = e["ev"];
        if (ev == "log" || ev == "send" || ev == "recv") continue;
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"text" + std::string` here.
        std::string line = std::to_string(e["f"].get<int>());
        auto add = [&line](const std::string& part) { line.append(" ").append(part); };
        add(ev);
        if (ev == "scene") add(e["name"].get<std::string>()), add(e["phase"].get<std::string>());
        if (ev == "effect") add(e["file"].get<std::string>()), add("id"), add(std::to_string(e["id"].get<int>()));
        if (ev == "setting") add(e["key"].get<std::string>() + "=" + e["value"].dump());
        if (ev == "exit") add(e["status"].dump());
        seen.push_back(line);
    }
    // The tap goes down before frame 13 and up before frame 14; the back key before frame 17.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 scene TouchProbe enter", "0 scene TouchProbe entered",
                                              "13 effect probe/touch.mp3 id 1", "14 setting probeTouches=1",
                                              "17 effect_stop", "20 scene TouchProbe exit", "20 exit 0"}));
    auto t = trace();
    EXPECT_DOUBLE_EQ(t[t.size() - 1]["t"].get<double>(), 20.0 / 30.0);
    // The setting was written behind into the data folder.
    std::ifstream settings(m_dir / "data" / "settings.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(settings), {}).find("probeTouches"), std::string::npos);
}

TEST_F(ProgramTest, SameScenarioSameTrace) {
    const std::string script = "wait 0.2\ndrag 10 10 500 300 0.5\nkey back\n";
    ASSERT_EQ(run(script, {"--monkey", "30", "--seed", "4"}), 0);
    auto first = trace();
    ASSERT_EQ(run(script, {"--monkey", "30", "--seed", "4"}), 0);
    EXPECT_EQ(first, trace());
}

// The banner request of the probe screen, answered by the desktop Java part or by the script.
std::vector<std::string> bannerEvents(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> seen;
    for (const auto& e : trace) {
        std::string ev = e["ev"];
        if (ev == "send" || ev == "recv") seen.push_back(std::to_string(e["f"].get<int>()) + " " + ev + " " + e["text"].get<std::string>());
        if (ev == "setting" && e["key"] != "probeTouches")
            seen.push_back(std::to_string(e["f"].get<int>()) + " " + e["key"].get<std::string>() + "=" + e["value"].dump());
    }
    return seen;
}

TEST_F(ProgramTest, JavaPartAnswersByItselfOrAsTheScriptSays) {
    const std::string request =
        "0 send {\"calling_method_name\":\"loadAdMobBanner\",\"calling_method_params\":{\"bundleid\":\"loadADMob\"}}";
    auto answered = [&](int f) {
        std::string n = std::to_string(f);
        return std::vector<std::string>{
            request, n + " recv {\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"50\"}}",
            n + " adData=50", n + " scaleY=true", n + " send {\"calling_method_name\":\"hideAd\"}"};
    };
    // Auto: the answer comes 0.5 s (15 frames) after the request.
    ASSERT_EQ(run("wait 1\n", {"--java", "auto"}), 0);
    EXPECT_EQ(bannerEvents(trace()), answered(15));
    // Scripted: after 15 frames the reply reaches the game in the next one.
    ASSERT_EQ(run("wait 0.5\nreply returnFromBanner {\"bundleid\":\"50\"}\nwait 0.5\n"), 0);
    EXPECT_EQ(bannerEvents(trace()), answered(16));
    // Silent, with no reply line: nobody answers.
    ASSERT_EQ(run("wait 1\n"), 0);
    EXPECT_EQ(bannerEvents(trace()), std::vector<std::string>{request});
}

TEST_F(ProgramTest, LogLinesCarryTheirLevelAndStandardErrorItsStream) {
    ASSERT_EQ(run("tap 100 100\nraw {\nwait 0.1\n"), 0);
    std::vector<std::string> seen;
    for (const auto& e : trace()) {
        if (e["ev"] != "log" || (e.value("tag", "") != "probe" && !e.contains("stream"))) continue;
        EXPECT_NE(e.contains("level"), e.contains("stream")) << e.dump();
        seen.push_back(e.value("level", e.value("stream", "")) + " " + e["text"].get<std::string>());
    }
    // The raw text arrives in the frame of the tap's down; the release comes a frame later.
    EXPECT_EQ(seen, (std::vector<std::string>{"info ready",
                                              "stderr error: on line 1: syntax error while parsing object key - "
                                              "unexpected end of input; expected string literal\n",
                                              "warning released 1"}));
}

TEST_F(ProgramTest, BadScriptExitsWithOne) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("wait 1\nsmile\n"), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 2: unknown command 'smile'"), std::string::npos) << err;
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// What the settings store says while it loads reaches the trace, and a relative data folder is
// the folder under the current one (never a name looked up through the asset folders).
TEST_F(ProgramTest, TheStoreSpeaksToTheTraceAsItLoadsAndARelativeDataFolderIsMadeAbsolute) {
    fs::create_directories(m_dir / "rel");
    std::ofstream(m_dir / "rel" / "settings.json") << "{ torn";
    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    std::ofstream(m_dir / "s.txt") << "wait 0.1\n";
    ParseResult parsed = parseOptions({"--headless", "--start", "selection", "--script", (m_dir / "s.txt").string(),
                                       "--trace", (m_dir / "t.jsonl").string(), "--data", "rel"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(Program(*parsed.options).run(), 0);
    fs::current_path(before);
    bool kept = false;
    for (const nlohmann::json& e : trace())
        if (e["ev"] == "log" && e.value("text", "").find("kept it as") != std::string::npos) kept = true;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(fs::exists(m_dir / "rel" / "settings.json.corrupt-1"));
}

// A replay killed before its tear-down leaves its temporary data folder; the next replay removes
// it (a running replay's stays), and its own goes at its exit.
TEST_F(ProgramTest, AKilledReplaysDataFolderIsRemovedByTheNextReplay) {
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const fs::path temp = fs::temp_directory_path();
    const fs::path killed = temp / ("sunny-lagoon-replay-" + std::to_string(ended) + "-Ab12Cd");
    const fs::path running = temp / ("sunny-lagoon-replay-" + std::to_string(::getppid()) + "-Ef34Gh");
    fs::create_directories(killed / "data");
    fs::create_directories(running);
    std::ofstream(m_dir / "rec.txt") << "# sunny-lagoon recording\n# start: selection\nwait 0.1\n";
    ParseResult parsed = parseOptions({"--headless", "--script", (m_dir / "rec.txt").string(), "--trace",
                                       (m_dir / "t.jsonl").string()});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(Program(*parsed.options).run(), 0);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running));
    fs::remove_all(running);
    for (const auto& entry : fs::directory_iterator(temp))
        EXPECT_NE(entry.path().filename().string().rfind("sunny-lagoon-replay-" + std::to_string(::getpid()) + "-", 0), 0u)
            << "the replay's own folder stayed: " << entry.path();
}

}  // namespace
}  // namespace host
