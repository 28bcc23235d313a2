// The hint for a stuck child through the real program: a child who waits is told the instruction
// again eight seconds after the gate opened, once a step, with a `hint` event naming the scene and
// the step; a child who plays on (the whole game) never gets one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

TEST(HintScenario, AChildWhoWaitsIsToldAgainOnceAStep) {
    ProgramRun run({"eating_waits.txt", {"--start", "eating"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const int began = run.beganFrame("GamePlaySceneEating");
    ASSERT_GT(began, 0);
    const std::vector<Event> hints = run.events("hint");
    ASSERT_EQ(hints.size(), 2u);
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(hints[step]["scene"], "GamePlaySceneEating");
        EXPECT_EQ(hints[step]["step"], step);
        // The activity's instruction again, in the hint's frame.
        const int at = hints[step]["f"].get<int>();
        EXPECT_EQ(run.events("effect", [at](const Event& e) { return e["f"] == at && e["file"] == "eating/s-start.mp3"; }).size(),
                  1u);
    }
    EXPECT_NEAR(hints[0]["f"].get<int>() - began, 8 * 30, 1);
}

TEST(HintScenario, AChildWhoPlaysOnIsNeverHinted) {
    ProgramRun run({"whole_game.txt", {}, 900.0});
    ASSERT_EQ(run.status(), 0) << run.folder();
    for (const Event& e : run.events("hint")) ADD_FAILURE() << e.dump();
}

}  // namespace
}  // namespace e2e
