// The hint for a stuck child: given once a step after eight seconds of an open gate without
// progress, reported with its scene and step; progress or a touch starts the wait again, a closed
// gate does not count, and a step is hinted once.
#include "framework/stuck_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

class StuckHintTest : public ::testing::Test {
protected:
    StuckHintTest() : running(harness) {
        framework::StuckHint::setObserver([this](const std::string& scene, int step) {
            reports.push_back(scene + ":" + std::to_string(step));
        });
        hint.start(running.screen, "Screen", {[this] { return open; }, [this] { return step; }, [this] { ++given; }});
    }
    ~StuckHintTest() override { framework::StuckHint::setObserver(nullptr); }
    void seconds(double s) { harness.step(int(s * 30.0 + 0.5)); }

    GameHarness harness;
    RunningScreen running;
    framework::StuckHint hint;
    bool open = true;
    int step = 0;
    int given = 0;
    std::vector<std::string> reports;
};

TEST_F(StuckHintTest, EightSecondsWithoutProgressGiveTheHintOnceForTheStep) {
    seconds(7.9);
    EXPECT_EQ(given, 0);
    seconds(0.2);
    EXPECT_EQ(given, 1);
    EXPECT_EQ(reports, std::vector<std::string>{"Screen:0"});
    seconds(30.0);
    EXPECT_EQ(given, 1) << "once per step";
    step = 1;  // progress: the next step is hinted in its turn
    seconds(8.1);
    EXPECT_EQ(given, 2);
    EXPECT_EQ(reports.back(), "Screen:1");
}

TEST_F(StuckHintTest, ATouchOrAClosedGateStartsTheWaitAgain) {
    seconds(6.0);
    hint.childActed();
    seconds(6.0);
    EXPECT_EQ(given, 0);
    open = false;  // the screen is busy (an animation with the gate closed)
    seconds(20.0);
    EXPECT_EQ(given, 0);
    open = true;
    seconds(7.9);
    EXPECT_EQ(given, 0);
    seconds(0.2);
    EXPECT_EQ(given, 1);
}

TEST_F(StuckHintTest, NothingAfterStop) {
    hint.stop();
    seconds(10.0);
    EXPECT_EQ(given, 0);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace framework_test
