// The grown-up gate on its own: the right digits in order pass it, a wrong key, the way back and
// the back key close it, a touch elsewhere does nothing, and challenges are three different digits
// that follow from the seed.
#include "host/grown_up_gate.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/math/rect.h"

namespace host {
namespace {

struct GateRun {
    engine::RefPtr<GrownUpGate> gate = GrownUpGate::create(7, [this](const std::string& url, GrownUpGate::Result r) {
        answers.emplace_back(url, r);
    });
    std::vector<std::pair<std::string, GrownUpGate::Result>> answers;

    static engine::Vec2 centre(engine::Rect r) { return {r.midX(), r.midY()}; }
    void press(int digit) { gate->touchBegan(centre(GrownUpGate::keyRect(digit))); }
};

TEST(GrownUpGate, TheDigitsInOrderPassIt) {
    GateRun run;
    run.gate->open("market://details?id=a.b");
    EXPECT_TRUE(run.gate->isVisible());
    const GrownUpGate::Challenge c = run.gate->challenge();
    EXPECT_EQ(c, GrownUpGate::challengeFor(7, 0));
    run.gate->touchBegan({480.0f, 500.0f});  // the title: nothing
    run.press(c[0]);
    run.press(c[1]);
    EXPECT_EQ(run.gate->entered(), 2);
    EXPECT_TRUE(run.answers.empty());
    run.press(c[2]);
    EXPECT_FALSE(run.gate->isOpen());
    EXPECT_FALSE(run.gate->isVisible());
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0], std::make_pair(std::string("market://details?id=a.b"), GrownUpGate::Result::Passed));
    // The next opening asks something new, from the start.
    run.gate->open("https://x.test/");
    EXPECT_EQ(run.gate->challenge(), GrownUpGate::challengeFor(7, 1));
    EXPECT_EQ(run.gate->entered(), 0);
}

enum class Way { WrongKey, BackButton, BackKey };

class GrownUpGateClose : public ::testing::TestWithParam<Way> {};

TEST_P(GrownUpGateClose, EveryWayBackCancels) {
    GateRun run;
    run.gate->open("market://details?id=a.b");
    const GrownUpGate::Challenge c = run.gate->challenge();
    run.press(c[0]);
    switch (GetParam()) {
        case Way::WrongKey: run.press(c[0]); break;  // the digits differ: the first again is wrong
        case Way::BackButton: run.gate->touchBegan(GateRun::centre(GrownUpGate::backRect())); break;
        case Way::BackKey: run.gate->backKey(); break;
    }
    EXPECT_FALSE(run.gate->isOpen());
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].second, GrownUpGate::Result::Cancelled);
    run.press(c[1]);  // closed: nothing more is heard
    EXPECT_EQ(run.answers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, GrownUpGateClose, ::testing::Values(Way::WrongKey, Way::BackButton, Way::BackKey),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case Way::WrongKey: return "WrongKey";
                                 case Way::BackButton: return "BackButton";
                                 case Way::BackKey: return "BackKey";
                             }
                             return "Unknown";
                         });

TEST(GrownUpGate, ChallengesAreThreeDifferentDigitsFromTheSeed) {
    std::set<GrownUpGate::Challenge> seen;
    for (int n = 0; n < 50; ++n) {
        const GrownUpGate::Challenge c = GrownUpGate::challengeFor(3, n);
        EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), 3u);
        for (int d : c) EXPECT_TRUE(d >= 1 && d <= 9);
        seen.insert(c);
    }
    EXPECT_GT(seen.size(), 40u);  // not one challenge over and over
    EXPECT_NE(GrownUpGate::challengeFor(3, 0), GrownUpGate::challengeFor(4, 0));
    // The keys lie side by side and apart from the way back.
    for (int d = 1; d < 9; ++d) EXPECT_LT(GrownUpGate::keyRect(d).maxX(), GrownUpGate::keyRect(d + 1).minX());
    EXPECT_FALSE(GrownUpGate::keyRect(5).intersectsRect(GrownUpGate::backRect()));
}

}  // namespace
}  // namespace host
