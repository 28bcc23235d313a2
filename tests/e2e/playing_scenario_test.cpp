// The playing activity through the real program, headless: opened from the selection, the six
// wishes given in turn, the swim and the level-up, then next; seen in the trace and in the dumps
// of the scene at the start, after the swap, during the swim and at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "e2e/support/program_run.h"
#include "e2e/support/voice_spans.h"

namespace e2e {
namespace {

constexpr int kFps = 30;

// prefix + n + suffix, appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the sum.
std::string numbered(const char* prefix, int n, const char* suffix = "") {
    std::string name = prefix;
    name += std::to_string(n);
    name += suffix;
    return name;
}

std::vector<int> framesOf(const ProgramRun& run, const std::string& file, int from = 0) {
    std::vector<int> at;
    for (const Event& e : run.events("effect"))
        if (e["file"] == file && e["f"].get<int>() >= from) at.push_back(e["f"].get<int>());
    return at;
}

int countPrefix(const ProgramRun& run, const std::string& prefix) {
    int n = 0;
    for (const Event& e : run.events("effect")) n += e["file"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

const Event& node(const Event& tree, const std::string& name) {
    std::string path = "playing/";
    path += name;
    const Event* found = findNode(tree, path);
    static const Event kNone = Event::object();
    EXPECT_NE(found, nullptr) << name;
    return found ? *found : kNone;
}

bool offScreenLeft(const Event& n) { return n["box"][0].get<float>() + n["box"][2].get<float>() < 0.0f; }
bool onScreen(const Event& n) {
    return n["box"][0].get<float>() >= 0.0f && n["box"][0].get<float>() + n["box"][2].get<float>() <= 960.0f;
}

TEST(PlayingScenario, SixWishesTheSwimAndTheLevelUpFromTheSelection) {
    ProgramRun run({"playing_all.txt", {"--start", "selection"}});
    ASSERT_EQ(run.status(), 0) << run.folder();

    // Picture 4 and next open the activity; its start sound when its loading screen has gone, wish 0
    // 0.5 s on.
    const int entered = run.beganFrame("GamePlayScenePlaying");
    ASSERT_GT(entered, run.sceneFrame("GamePlayScenePlaying", "entered"));
    EXPECT_EQ(framesOf(run, "packing/s-start.mp3"), std::vector<int>{entered});
    // Wish 0 is asked for 0.5 s on and heard once the start sound has ended.
    EXPECT_EQ(framesOf(run, "playing/e0.mp3"), std::vector<int>{voiceFreeAt(voiceSpans(run), entered + kFps / 2)});

    // Six picks (the tap on the ice cream while the duck was away picked nothing), then next.
    const std::vector<int> picks = framesOf(run, "selection.mp3", entered);
    ASSERT_EQ(picks.size(), 7u);
    // Each wish after the first is heard 3.5 s after the pick before it, in order.
    for (int n = 1; n < 6; ++n) {
        const std::vector<int> wish = framesOf(run, numbered("playing/e", n, ".mp3"));
        ASSERT_EQ(wish.size(), 1u) << n;
        EXPECT_NEAR(wish[0] - picks[n - 1], 3.5 * kFps, 1.0) << n;
        EXPECT_LT(wish[0], picks[n]) << n;
    }
    EXPECT_EQ(framesOf(run, "eat-1.mp3").size(), 4u) << "four toys";
    EXPECT_EQ(framesOf(run, "eat-2.mp3").size(), 2u) << "two snacks";
    EXPECT_EQ(countPrefix(run, "playing/s-e"), 6);

    // At the start the first three items are home and the other three wait past the left edge.
    Event start = run.dump("playing_start.json");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(onScreen(node(start, numbered("b", i)))) << i;
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(offScreenLeft(node(start, numbered("b", i)))) << i;
    EXPECT_EQ(node(start, "f0")["opacity"], 255);
    EXPECT_EQ(node(start, "f1")["opacity"], 0);
    EXPECT_EQ(node(start, "girlSwim")["visible"], false);

    // After the third item they have changed places; girl2's bubble shows wish 3.
    Event swapped = run.dump("playing_swapped.json");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(offScreenLeft(node(swapped, numbered("b", i)))) << i;
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(onScreen(node(swapped, numbered("b", i)))) << i;
    EXPECT_EQ(node(swapped, "f1")["opacity"], 255);
    EXPECT_EQ(node(swapped, "f0")["opacity"], 0);

    // The swim: girl1 hidden, the swimmer on its way to x 541.
    Event swim = run.dump("playing_swim.json");
    EXPECT_EQ(node(swim, "girl1")["visible"], false);
    EXPECT_EQ(node(swim, "girlSwim")["visible"], true);
    EXPECT_GT(node(swim, "girlSwim")["pos"][0].get<float>(), 541.0f);

    // The level-up 3.5 + 3 s after the last pick; girl1 stands at (541, 232); item 4 at home
    // at 0.45, the snacks eaten; 10 coins more.
    const std::vector<int> congrats = framesOf(run, "congrats.mp3");
    ASSERT_EQ(congrats.size(), 1u);
    EXPECT_NEAR(congrats[0] - picks[5], 6.5 * kFps, 1.0);
    Event end = run.dump("playing_end.json");
    const Event& girl1 = node(end, "girl1");
    EXPECT_EQ(girl1["visible"], true);
    EXPECT_FLOAT_EQ(girl1["pos"][0].get<float>(), 541.0f);
    EXPECT_FLOAT_EQ(girl1["pos"][1].get<float>(), 232.0f);
    EXPECT_EQ(node(end, "girlSwim")["opacity"], 0);
    EXPECT_FLOAT_EQ(node(end, "b4")["scale"][0].get<float>(), 0.45f);
    EXPECT_TRUE(onScreen(node(end, "b4")));
    for (const char* eaten : {"b2", "b5"}) EXPECT_FLOAT_EQ(node(end, eaten)["scale"][0].get<float>(), 0.0f) << eaten;
    // The award of this visit: the next screen's coin overlay writes the total again as it is made.
    const int left = [&] {
        for (const Event& e : run.events("scene"))
            if (e["phase"] == "created" && e["f"].get<int>() >= picks[6]) return e["f"].get<int>();
        return 1 << 30;
    }();
    auto coins = run.events("setting", [left](const Event& e) {
        return e["key"] == "totalCoins" && e["value"] != 20 && e["f"].get<int>() < left;
    });
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["value"], 30);

    // Next leaves for the first activity along the chain that is built (the selection when none is).
    const std::set<std::string> following = {"GamePlaySceneRepairing", "GamePlaySceneCleaning",
                                             "GamePlaySceneSelection"};
    std::string after;
    for (const Event& e : run.events("scene"))
        if (e["phase"] == "created" && e["f"].get<int>() >= picks[6]) {
            after = e["name"];
            break;
        }
    EXPECT_TRUE(following.count(after)) << "next opened '" << after << "'";
}

}  // namespace
}  // namespace e2e
