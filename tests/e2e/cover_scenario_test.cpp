// The loading screen as a cover, through the real program: a tap on the eating activity's burger
// while the screen is up feeds nothing, and the burger is there, whole, when the cover has gone.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

constexpr const char* kDown = "loading screen down";

int frameOfLog(const ProgramRun& run, const std::string& text) {
    for (const Event& e : run.events("log"))
        if (e.value("text", "") == text) return e["f"].get<int>();
    return -1;
}

TEST(CoverScenario, ATapOnTheBurgerUnderTheLoadingScreenFeedsNothing) {
    ProgramRun run({"eating_under_cover.txt", {"--start", "eating"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const int down = frameOfLog(run, kDown);
    ASSERT_GT(down, 36) << "the cover is up at 1.2 s";
    // No selection sound, no chewing, no voice of the girls before the cover has gone.
    for (const Event& e : run.events("effect", [down](const Event& e) { return e["f"].get<int>() < down; })) {
        const std::string file = e["file"];
        EXPECT_NE(file, "selection.mp3");
        EXPECT_EQ(file.rfind("eating/eat-", 0), std::string::npos) << file;
        EXPECT_EQ(file.rfind("eating/s-e", 0), std::string::npos) << file;
    }
    const Event set = run.dump("cover_gone.json");
    const Event* burger = findNode(set, "eating/btn0");
    ASSERT_NE(burger, nullptr);
    EXPECT_TRUE((*burger)["visible"].get<bool>());
    EXPECT_FLOAT_EQ((*burger)["scale"][0].get<float>(), 1.0f) << "not flown nor eaten";
}

}  // namespace
}  // namespace e2e
