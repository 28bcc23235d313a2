// "yes" of the exit dialog, pressed where an item of the activity lies under it: the program ends
// at once with status 0 and the tap reaches nothing below the dialog.
#include <gtest/gtest.h>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

TEST(QuitScenario, YesOverAnItemEndsTheProgramAndTheTapGoesNoFurther) {
    ProgramRun run({"quit_over_item.txt", {"--start", "eating"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const std::vector<Event> exits = run.events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["status"], 0);
    // The tap: 8 s and 1 s of waiting are 270 frames, so its down and up reach frame 271; the
    // program ends in that frame, not when the scenario runs out 2 s later.
    const int pressed = exits[0]["f"].get<int>();
    EXPECT_EQ(pressed, 271) << "the program did not end at the tap on \"yes\"";
    // The press is the last frame: no sound, message or setting after it but the exit's own saves.
    for (const Event& e : run.trace()) {
        if (e["f"].get<int>() < pressed) continue;
        const std::string ev = e["ev"];
        EXPECT_TRUE(ev == "exit" || ev == "setting" || ev == "log" || ev == "scene") << e.dump();
        EXPECT_NE(ev, "effect") << "the tap fed the item under the dialog";
    }
    EXPECT_TRUE(run.events("effect", [](const Event& e) { return e["file"] == "selection.mp3"; }).empty());
}

}  // namespace
}  // namespace e2e
