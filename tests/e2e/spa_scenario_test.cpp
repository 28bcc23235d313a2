// The spa as a child plays it, through the real program started on the spa: what is heard when
// (prompts, clicks, the loops that run while a tool is held or works), what the faces look like
// after each treatment, the girl change, the steamer's course and the level-up with its coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

constexpr int kFps = 30;

std::vector<int> framesOf(const ProgramRun& run, const std::string& file, bool looping = false) {
    std::vector<int> at;
    for (const Event& e : run.events("effect"))
        if (e["file"] == file && (!looping || e["loop"] == true)) at.push_back(e["f"].get<int>());
    return at;
}

std::vector<int> stopAllFrames(const ProgramRun& run) {
    std::vector<int> at;
    for (const Event& e : run.events("effect_stop"))
        if (e.value("all", false)) at.push_back(e["f"].get<int>());
    return at;
}

// The first frame in `frames` at or after `from`, or -1; the last one before `to`, or -1.
int firstFrom(const std::vector<int>& frames, int from) {
    for (int f : frames)
        if (f >= from) return f;
    return -1;
}
int lastBefore(const std::vector<int>& frames, int to) {
    int last = -1;
    for (int f : frames)
        if (f < to) last = f;
    return last;
}

int opacityOf(const Event& tree, const std::string& node) {
    const Event* n = findNode(tree, node);
    return n ? (*n)["opacity"].get<int>() : -1;
}

class SpaScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_run = new ProgramRun({"spa_play.txt", {"--start", "spa"}}); }
    static void TearDownTestSuite() {
        delete s_run;
        s_run = nullptr;
    }
    const ProgramRun& run() const { return *s_run; }
    static ProgramRun* s_run;
};
ProgramRun* SpaScenario::s_run = nullptr;

TEST_F(SpaScenario, EachStepSpeaksItsPromptAndItsLoopRunsWhileTheToolWorks) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    const int entered = run().beganFrame("GamePlaySceneSpa");  // when its loading screen has gone
    ASSERT_GT(entered, run().sceneFrame("GamePlaySceneSpa", "entered"));
    EXPECT_EQ(framesOf(run(), "spa/s-start.mp3"), std::vector<int>{entered});

    // Every prompt twice (one per girl), the steamer's once.
    const auto wax = framesOf(run(), "spa/s-apply-wax.mp3");
    const auto drop = framesOf(run(), "spa/s-water-drop.mp3");
    const auto towel = framesOf(run(), "spa/s-towel.mp3");
    ASSERT_EQ(wax.size(), 2u);
    ASSERT_EQ(drop.size(), 2u);
    ASSERT_EQ(towel.size(), 2u);
    ASSERT_EQ(framesOf(run(), "spa/s-steamer.mp3").size(), 1u);
    const auto clicks = framesOf(run(), "selection.mp3");
    const auto stops = stopAllFrames(run());

    for (int girl = 0; girl < 2; ++girl) {
        SCOPED_TRACE("girl " + std::to_string(girl + 1));
        // The jar arrives 0.6 s after the first tool's click and asks for the mask.
        EXPECT_NEAR(wax[girl] - lastBefore(clicks, wax[girl]), 0.6 * kFps, 1.0);
        // Each pick-up of the jar clicks and starts the mask loop; the step's end stops it.
        const auto maskLoops = framesOf(run(), "spa/face-mask.mp3", true);
        const int firstRub = firstFrom(maskLoops, wax[girl]);
        ASSERT_GT(firstRub, 0);
        EXPECT_EQ(firstFrom(clicks, wax[girl]), firstRub);
        // The bottle's prompt 0.9 s after the last tap-away tool's click.
        EXPECT_NEAR(drop[girl] - lastBefore(clicks, drop[girl]), 0.9 * kFps, 1.0);
        // The treatment's loop starts 0.3 s after the contact and runs 6 s; the towel's prompt
        // follows 1.4 s after it has stopped (home, slide out, wait).
        const int treatment = firstFrom(framesOf(run(), "spa/water-drop.mp3", true), drop[girl]);
        ASSERT_GT(treatment, 0);
        EXPECT_EQ(firstFrom(stops, treatment + 1), treatment + 6 * kFps);
        EXPECT_EQ(towel[girl] - treatment, static_cast<int>(7.4 * kFps));
        EXPECT_EQ(firstFrom(framesOf(run(), "spa/towel.mp3", true), towel[girl]),
                  firstFrom(clicks, towel[girl]));
    }
}

TEST_F(SpaScenario, MasksBuildUpWashAwayAndTheWetShineIsWipedOff) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    const Event entry = run().dump("spa_entry.json");
    for (int k : {1, 2, 4, 5}) EXPECT_EQ(opacityOf(entry, "spa/fixed" + std::to_string(k)), 0) << k;

    const Event masked = run().dump("spa_mask1.json");
    EXPECT_EQ(opacityOf(masked, "spa/fixed1"), 255);
    EXPECT_EQ(opacityOf(masked, "spa/fixed4"), 0);

    // Mid-treatment the bottle works tilted, the liquid in it sinking, the mask going.
    const Event working = run().dump("spa_drops1.json");
    const Event* bottle = findNode(working, "spa/btn4");
    ASSERT_NE(bottle, nullptr);
    EXPECT_FLOAT_EQ((*bottle)["rot"].get<float>(), -13.0f);
    const float liquid = (*findNode(working, "spa/btn4/c1"))["scale"][0].get<float>();
    EXPECT_GT(liquid, 0.0f);
    EXPECT_LT(liquid, 1.0f);
    EXPECT_GT(opacityOf(working, "spa/fixed1"), 0);
    EXPECT_LT(opacityOf(working, "spa/fixed1"), 255);

    const Event wet = run().dump("spa_wet1.json");
    EXPECT_EQ(opacityOf(wet, "spa/fixed1"), 0);
    EXPECT_EQ(opacityOf(wet, "spa/fixed4"), 255);

    // After the towel the girls have changed places: girl 1 gone right, girl 2 at her place.
    const Event change = run().dump("spa_girl2.json");
    EXPECT_EQ(opacityOf(change, "spa/fixed4"), 0);
    EXPECT_GE((*findNode(change, "spa/girl1"))["pos"][0].get<float>(), 960.0f);
    EXPECT_LT((*findNode(change, "spa/girl2"))["pos"][0].get<float>(), 960.0f);
    EXPECT_GE((*findNode(change, "spa/btn4"))["pos"][0].get<float>(), 960.0f) << "the bottle left with its table";

    const Event dry = run().dump("spa_dry2.json");
    EXPECT_EQ(opacityOf(dry, "spa/fixed2"), 0) << "girl 2's mask washed off";
    EXPECT_EQ(opacityOf(dry, "spa/fixed5"), 0) << "girl 2's face dried";
    EXPECT_FLOAT_EQ((*findNode(dry, "spa/btn4/c1"))["scale"][0].get<float>(), 0.0f) << "the bottle emptied twice";
}

TEST_F(SpaScenario, TheSteamerRunsItsCourseThenTheLevelUpPaysTenCoins) {
    ASSERT_EQ(run().status(), 0) << run().folder();
    const auto prompt = framesOf(run(), "spa/s-steamer.mp3");
    ASSERT_EQ(prompt.size(), 1u);
    const int tap = firstFrom(framesOf(run(), "selection.mp3"), prompt[0]);
    const auto steam = framesOf(run(), "spa/steamer.mp3", true);
    ASSERT_EQ(steam.size(), 1u);
    EXPECT_NEAR(steam[0] - tap, 1.0 * kFps, 1.0);
    EXPECT_EQ(firstFrom(stopAllFrames(run()), steam[0] + 1), steam[0] + 4 * kFps);
    const auto congrats = framesOf(run(), "congrats.mp3");
    ASSERT_EQ(congrats.size(), 1u);
    EXPECT_NEAR(congrats[0] - steam[0], 4.5 * kFps, 1.0);

    const Event steaming = run().dump("spa_steaming.json");
    const Event* steamer = findNode(steaming, "spa/btn11");
    ASSERT_NE(steamer, nullptr);
    EXPECT_FLOAT_EQ((*steamer)["scale"][0].get<float>(), 0.5f);
    const Event done = run().dump("spa_done.json");
    EXPECT_FLOAT_EQ((*findNode(done, "spa/btn11"))["scale"][0].get<float>(), 0.3f);

    // The award of this visit: the next screen's coin overlay writes the total again as it is made.
    auto created = run().events("scene", [](const Event& e) { return e["phase"] == "created"; });
    const int left = created.size() > 1 ? created[1]["f"].get<int>() : 1 << 30;
    auto coins = run().events("setting", [left](const Event& e) {
        return e["key"] == "totalCoins" && e["value"] != 20 && e["f"].get<int>() < left;
    });
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["value"], 30);
    EXPECT_GT(coins[0]["f"].get<int>(), congrats[0]);

    // Next leaves the spa for the next screen built along the chain.
    std::vector<std::string> made;
    for (const Event& e : run().events("scene", [](const Event& e) { return e["phase"] == "created"; }))
        made.push_back(e["name"]);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], "GamePlaySceneSpa");
    EXPECT_NE(made[1], "GamePlaySceneSpa");
}

}  // namespace
}  // namespace e2e
