// The repairing activity through the real program, headless, over tests/e2e/scenarios/
// repairing_play.txt: a child mends the music system, both chairs and the floor. The trace says
// what was heard and when; the scenario's dumps show the tool bar, the drags, the cement and the
// painted floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/support/program_run.h"
#include "e2e/support/voice_spans.h"

namespace e2e {
namespace {

constexpr int kFps = 30;

class RepairingScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_run = new ProgramRun({"repairing_play.txt", {"--start", "repairing"}, 200.0}); }
    static void TearDownTestSuite() {
        delete s_run;
        s_run = nullptr;
    }
    static const ProgramRun& run() { return *s_run; }
    // Frames at which the effect started, in order.
    static std::vector<int> framesOf(const std::string& file) {
        std::vector<int> at;
        for (const Event& e : run().events("effect"))
            if (e["file"] == file) at.push_back(e["f"].get<int>());
        return at;
    }
    static const Event& node(const Event& tree, const std::string& path) {
        const Event* n = findNode(tree, path);
        static const Event none = Event::object();
        EXPECT_NE(n, nullptr) << path;
        return n ? *n : none;
    }
    static float x(const Event& n) { return n.contains("pos") ? n["pos"][0].get<float>() : 0.0f; }
    static int opacity(const Event& n) { return n.value("opacity", -1); }

    static ProgramRun* s_run;
};
ProgramRun* RepairingScenario::s_run = nullptr;

TEST_F(RepairingScenario, EachPromptAndLoopComesAtItsTime) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    // The button sound marks each tap and pick-up: tools 0 and 1, the battery twice, tool 3, the
    // hammer, tool 5, the hammer, tool 7, the three buckets, the trowel, the brush.
    const std::vector<int> press = framesOf("selection.mp3");
    ASSERT_EQ(press.size(), 14u);
    const int start = framesOf("repairing/s-start.mp3").at(0);
    EXPECT_EQ(start, run().beganFrame("GamePlaySceneRepairing"));  // when its loading screen has gone
    struct Prompt {
        const char* file;
        size_t occurrence;
        int after;    // frame it is timed from
        double delay;  // seconds
    };
    // The hammers' knocking starts 0.5 s after the hit, which comes with the first move after the
    // pick-up; the rest of each hit sequence is timed from it.
    const int firstKnock = framesOf("repairing/hammer.mp3").at(0), secondKnock = framesOf("repairing/hammer.mp3").at(1);
    EXPECT_NEAR(firstKnock - press[5], 0.5 * kFps, 2.0);
    EXPECT_NEAR(secondKnock - press[7], 0.5 * kFps, 2.0);
    const Prompt prompts[] = {
        {"repairing/s-musicSyatem.mp3", 0, start, 2.2},
        {"repairing/s-hammer.mp3", 0, press[4], 0.3 + 0.3 + 0.5},
        {"repairing/s-chair-fine.mp3", 0, firstKnock, 1.6 + 1.6 + 0.3 + 0.9},
        {"repairing/s-hammer.mp3", 1, press[6], 0.3 + 0.3 + 0.5},
        {"repairing/s-cement.mp3", 0, press[8], 0.3 + 0.5},
        {"repairing/pouring.mp3", 0, press[9], 1.0},
        {"repairing/s-water.mp3", 0, press[9], 9.5},
        {"repairing/water-drop.mp3", 0, press[10], 1.0},
        {"repairing/s-put-it-in-crack.mp3", 0, press[10], 9.5},
        {"repairing/pouring.mp3", 1, press[11], 1.0},
        {"repairing/1.mp3", 0, press[12], 1.0},
        {"repairing/s-paint-brush.mp3", 0, press[12], 1.0 + 8.4 + 0.5 + 0.5 + 0.9},
        {"repairing/2.mp3", 0, press[13], 0.9 + 0.5},
        {"congrats.mp3", 0, press[13], 0.9 + 0.5 + 9.0 + 0.5},
    };
    // A voice asked for while another speaks is heard when that one has ended.
    const std::vector<VoiceSpan> spans = voiceSpans(run());
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(std::string(p.file) + " #" + std::to_string(p.occurrence));
        const std::vector<int> at = framesOf(p.file);
        ASSERT_GT(at.size(), p.occurrence);
        const int asked = p.after + int(std::lround(p.delay * kFps));
        const VoiceSpan* self = spanAt(spans, p.file, at[p.occurrence]);
        const int expected = isVoiceClip(p.file) ? voiceFreeAt(spans, asked, self) : asked;
        EXPECT_NEAR(at[p.occurrence], expected, 1.0);
    }
    // The work sounds loop, and end when their work does.
    for (const Event& e : run().events("effect"))
        if (e["file"] == "repairing/hammer.mp3" || e["file"] == "repairing/pouring.mp3" || e["file"] == "repairing/1.mp3") {
            EXPECT_TRUE(e["loop"].get<bool>()) << e["file"];
        }
    EXPECT_EQ(framesOf("repairing/s-hammer.mp3").size(), 2u);
    // The level-up's ten coins.
    auto coins = run().events("setting", [](const Event& e) { return e["key"] == "totalCoins" && e["value"] == 30; });
    EXPECT_EQ(coins.size(), 1u);
}

TEST_F(RepairingScenario, TheToolBarSlidesOutForEachPhaseAndBackBetweenThem) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    const std::pair<const char*, bool> looks[] = {
        {"start.json", true},   {"music.json", false},  {"notes.json", true},    {"chair1.json", false},
        {"chair1_done.json", true}, {"smoothed.json", true}, {"done.json", false},
    };
    for (const auto& [file, open] : looks) {
        const Event tree = run().dump(file);
        EXPECT_EQ(x(node(tree, "repair/fixed0")) > 0.0f, open) << file;
        EXPECT_EQ(x(node(tree, "repair/btn7")) > 0.0f, open) << file;
    }
    // The close-up's board is up while the music system is open and gone once it plays.
    EXPECT_EQ(opacity(node(run().dump("music.json"), "repair/fixed5")), 255);
    EXPECT_EQ(opacity(node(run().dump("notes.json"), "repair/fixed5")), 0);
}

TEST_F(RepairingScenario, TheBatteryGoesHomeWhenLetGoAndInWhileTheFingerIsDown) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    const Event released = run().dump("released.json");
    const Event& battery = node(released, "repair/btn2");
    EXPECT_NEAR(x(battery), 740.0f, 0.5f);
    EXPECT_NEAR(battery["pos"][1].get<float>(), 135.0f, 10.5f) << "home, bobbing";
    // Touching the music system's box is enough: the speaker and the slot's rim come in front.
    const Event hit = run().dump("hit.json");
    EXPECT_EQ(node(hit, "repair/fixed7")["z"], 6);
    EXPECT_EQ(node(hit, "repair/fixed8")["z"], 6);
    const Event notes = run().dump("notes.json");
    EXPECT_EQ(node(notes, "repair/btn2")["pos"], (Event{592.0, 345.0}));
    EXPECT_EQ(node(notes, "repair/fixed7")["pos"], (Event{454.0, 300.0}));
}

TEST_F(RepairingScenario, ChairsMendedCementRisesFloorPainted) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    const Event chair1 = run().dump("chair1_done.json");
    EXPECT_NEAR(node(chair1, "repair/fixed10")["rot"].get<float>(), 0.0f, 0.01f);
    EXPECT_EQ(opacity(node(chair1, "repair/fixed19")), 255);
    EXPECT_NEAR(node(run().dump("chair2_done.json"), "repair/fixed12/c1")["rot"].get<float>(), 0.0f, 0.01f);
    const std::pair<const char*, int> cement[] = {{"pour1.json", 60}, {"pour2.json", 120}, {"pour3.json", 180},
                                                  {"smoothed.json", 0}};
    for (const auto& [file, expected] : cement) EXPECT_EQ(opacity(node(run().dump(file), "repair/fixed16")), expected) << file;
    EXPECT_EQ(opacity(node(run().dump("smoothed.json"), "repair/fixed18")), 255) << "the cement patch on the floor";
    const Event painted = run().dump("painted.json");
    EXPECT_EQ(node(painted, "repair/floor_116")["color"], (Event{75, 255, 255}));
    EXPECT_EQ(opacity(node(painted, "repair/fixed17")), 0);
    EXPECT_EQ(opacity(node(painted, "repair/fixed18")), 0);
}

}  // namespace
}  // namespace e2e
