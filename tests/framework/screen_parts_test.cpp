// The screen parts that carry timing: the twelve butterflies start one by one, 0.2 s apart, with
// the animation the screen asks for, and whoever runs their delays decides whether a start still
// waiting ends with the screen's actions (the main menu's play button) or goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/timeline.h"
#include "framework/screen_parts.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

struct ButterflyCase {
    const char* name;
    bool screenRunsDelays;
};

class ButterflyStartsTest : public ::testing::TestWithParam<ButterflyCase> {};

TEST_P(ButterflyStartsTest, StartInTurnAndAStopOfTheScreenEndsOnlyItsOwnDelays) {
    GameHarness harness;
    RunningScreen running(harness);
    engine::RefPtr<engine::Node> set = engine::Node::create();
    constexpr int kMissing = 5;  // a set may lack a butterfly: it is passed over
    for (int i = 0; i < framework::kButterflyCount; ++i) {
        if (i == kMissing) continue;
        engine::RefPtr<engine::Node> butterfly = engine::Node::create();
        butterfly->setName("butterfly" + std::to_string(i));
        set->addChild(butterfly);
    }
    running.screen->addChild(set);

    framework::ButterflyStarts how;
    how.delayRunner = GetParam().screenRunsDelays ? running.screen : nullptr;
    how.flying = 2;
    auto timelines = framework::startButterflies(set.get(), how);
    EXPECT_EQ(timelines[kMissing], nullptr);

    // Butterfly i starts 3 + 6i frames on (0.1 s + 0.2 s × i). After 30 frames the screen stops
    // its actions: butterflies 5 to 11 have not started yet.
    std::vector<int> started(framework::kButterflyCount, -1);
    for (int frames = 0; frames <= 75; ++frames) {
        if (frames == 30) running.screen->stopAllActions();
        for (int i = 0; i < framework::kButterflyCount; ++i)
            if (timelines[i] && started[i] < 0 && timelines[i]->isPlaying()) started[i] = frames;
        harness.step();
    }
    for (int i = 0; i < framework::kButterflyCount; ++i) {
        if (i == kMissing) continue;
        const bool cancelled = GetParam().screenRunsDelays && 3 + 6 * i >= 30;
        EXPECT_EQ(started[i], cancelled ? -1 : 3 + 6 * i) << "butterfly " << i;
        if (started[i] < 0) continue;
        const engine::AnimationInfo* wanted = timelines[i]->getAnimationInfo(i < 2 ? "fly" : "idle");
        ASSERT_NE(wanted, nullptr);
        EXPECT_EQ(timelines[i]->getStartFrame(), wanted->startFrame) << "butterfly " << i;
        EXPECT_TRUE(timelines[i]->isLooping());
    }
}

INSTANTIATE_TEST_SUITE_P(Runners, ButterflyStartsTest,
                         ::testing::Values(ButterflyCase{"EachButterflyItsOwn", false}, ButterflyCase{"TheScreen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework_test
