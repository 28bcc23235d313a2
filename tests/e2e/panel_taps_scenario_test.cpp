// One tap, one action on the real main menu: a tap on the panel's notice reaches neither "Play"
// nor "More Fun!" under it; once "OK" has closed it, "More Fun!" answers the same finger.
#include <gtest/gtest.h>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

TEST(PanelTapsScenario, TapsOnTheNoticeReachNothingUnderIt) {
    ProgramRun run({"panel_taps.txt"});
    ASSERT_EQ(run.status(), 0) << run.folder();
    EXPECT_EQ(run.sceneFrame("GamePlaySceneSelection", "created"), -1) << "the tap on the notice started the game";
    const std::vector<Event> urls = run.events("url");
    ASSERT_EQ(urls.size(), 1u) << "only the last tap, after the notice, opens the maker's page";
    EXPECT_EQ(urls[0]["url"], "market://search?q=pub:QuillBrook");
    const std::vector<Event> clicks =
        run.events("effect", [](const Event& e) { return e["file"] == "selection.mp3"; });
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["f"], urls[0]["f"]);
    // The notice was still up after the two taps.
    const Event tree = run.dump("notice_still_up.json");
    const Event* modal = findNode(tree, "mainAd/modal");
    ASSERT_NE(modal, nullptr);
    EXPECT_GT((*modal)["pos"][1].get<double>(), 300.0);
}

}  // namespace
}  // namespace e2e
