// The make-up activity through the real program, headless: a child styles both girls (the page kept
// across categories, a lens hiding the contestant's own eyes, a switch button that only clicks),
// takes a photo, runs the contest with both judgings and ends in the level-up with its coins; and a
// photo that cannot be written, after which the camera stays off and the child goes on playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

constexpr int kFps = 30;

bool sent(const Event& e, const std::string& name) {
    return e.value("text", "").find("\"calling_method_name\":\"" + name + "\"") != std::string::npos;
}

std::vector<int> framesOf(const ProgramRun& run, const std::string& file) {
    std::vector<int> frames;
    for (const Event& e : run.events("effect"))
        if (e["file"] == file) frames.push_back(e["f"].get<int>());
    return frames;
}

const Event& node(const Event& tree, const std::string& suffix) {
    const Event* found = findNode(tree, suffix);
    static const Event kMissing = Event::object();
    EXPECT_NE(found, nullptr) << suffix;
    return found ? *found : kMissing;
}

// The tags of the thumbnails shown in "grid" (the panel and its two buttons carry names).
std::vector<int> shownItems(const Event& tree) {
    std::vector<int> tags;
    for (const Event& child : node(tree, "makeup/grid")["children"])
        if (child["name"] == "" && child["visible"].get<bool>()) tags.push_back(child["tag"].get<int>());
    return tags;
}

// The menu button resting at (x, y).
const Event* button(const Event& tree, float x, float y) {
    for (const Event* item : nodesOfType(tree, "MenuItemImage"))
        if (std::abs((*item)["pos"][0].get<float>() - x) < 0.5f && std::abs((*item)["pos"][1].get<float>() - y) < 0.5f)
            return item;
    return nullptr;
}

bool at(const Event& n, float x, float y) {
    return std::abs(n["pos"][0].get<float>() - x) < 0.5f && std::abs(n["pos"][1].get<float>() - y) < 0.5f;
}

float width(const Event& n) { return n["size"][0].get<float>(); }

TEST(MakeupScenario, BothGirlsStyledPhotographedJudgedAndRewarded) {
    ProgramRun run({"makeup_play.txt", {"--start", "makeup"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const Event start = run.dump("start.json");
    ASSERT_FALSE(start.is_null());

    // At the start: the camera hidden, the contest button held below the screen, the second girl
    // and the contestants parked past the right edge, the second girl's buttons hidden.
    ASSERT_NE(button(start, 800, 580), nullptr);
    EXPECT_FALSE((*button(start, 800, 580))["visible"].get<bool>());
    EXPECT_LT(node(start, "makeup/btnChange2")["box"][1].get<float>() + node(start, "makeup/btnChange2")["box"][3].get<float>(), 0.0f);
    EXPECT_GT(node(start, "makeup/girl2")["pos"][0].get<float>(), 960.0f);
    EXPECT_GT(node(start, "makeup/judge2")["pos"][0].get<float>(), 960.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(node(start, "grid_left/btn" + std::to_string(i))["visible"].get<bool>(), i < 4) << i;

    // The first girl's own switch button while she is on stage: the click and nothing else.
    const std::vector<int> clicks = framesOf(run, "selection.mp3");
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_EQ(run.events("effect", [&](const Event& e) { return e["f"] == clicks[0]; }).size(), 1u);

    // Paging down from page 0 wraps to page 1, and lenses open on page 1 too.
    EXPECT_EQ(shownItems(run.dump("page1.json")), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(shownItems(run.dump("lens_grid.json")), (std::vector<int>{3, 4, 5}));

    // A lens on the first girl: the grid closes, the camera shows, the contestant standing for her
    // wears it and has lost her own eyes.
    const Event first = run.dump("first_item.json");
    EXPECT_FALSE(node(first, "makeup/grid")["visible"].get<bool>());
    EXPECT_TRUE((*button(first, 800, 580))["visible"].get<bool>());
    EXPECT_TRUE(node(first, "girl1/body/placed2")["visible"].get<bool>());
    EXPECT_EQ(node(first, "judge2/body/placed2")["opacity"], 255);
    EXPECT_FALSE(node(first, "judge2/body/eyes")["visible"].get<bool>());
    EXPECT_TRUE(node(first, "judge3/body/eyes")["visible"].get<bool>());
    const std::vector<int> completions = framesOf(run, "completion.mp3");
    ASSERT_GE(completions.size(), 2u);
    EXPECT_LE(completions[1] - completions[0], 1) << "the burst's own completion sound follows at once";

    // The photo: shutter, one capture, "savePhoto" once; the open grid stays closed, the rest is back.
    ASSERT_EQ(run.events("capture").size(), 1u);
    EXPECT_TRUE(run.events("capture")[0]["ok"].get<bool>());
    EXPECT_EQ(run.events("capture")[0]["file"], "GalleryImageName.png");
    const int shutter = framesOf(run, "sounds/camera.mp3").at(0);
    auto saves = run.events("send", [](const Event& e) { return sent(e, "savePhoto"); });
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_GE(saves[0]["f"].get<int>(), shutter);
    const Event photo = run.dump("after_photo.json");
    EXPECT_FALSE(node(photo, "makeup/grid")["visible"].get<bool>());
    EXPECT_TRUE(node(photo, "makeup/grid_left")["visible"].get<bool>());
    EXPECT_TRUE(node(photo, "makeup/btnChange0")["visible"].get<bool>());
    EXPECT_TRUE((*button(photo, 880, 580))["visible"].get<bool>());

    // The switch: the second girl home, her four buttons shown; lips on her reveal the contest button.
    const Event switched = run.dump("switched.json");
    EXPECT_TRUE(at(node(switched, "makeup/girl2"), 430, -60));
    EXPECT_GT(node(switched, "makeup/girl1")["pos"][0].get<float>(), 960.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(node(switched, "grid_left/btn" + std::to_string(i))["visible"].get<bool>(), i >= 4) << i;
    EXPECT_FALSE(at(node(switched, "makeup/btnChange2"), 655, 455));
    EXPECT_TRUE(at(node(run.dump("revealed.json"), "makeup/btnChange2"), 655, 455));

    // The contest: the tools and girls gone, the judges and the first contestant in.
    const Event contest = run.dump("contest.json");
    EXPECT_LT(node(contest, "makeup/grid_left")["pos"][0].get<float>(), -50.0f);
    EXPECT_GT(node(contest, "makeup/grid")["pos"][0].get<float>(), 960.0f);
    EXPECT_EQ(node(contest, "makeup/bg")["opacity"], 0);
    EXPECT_TRUE(at(node(contest, "makeup/judge2"), 590, 130));
    EXPECT_GT(node(contest, "makeup/judge3")["pos"][0].get<float>(), 960.0f);

    // First judging: the big first-place card with its glow, then the kept card; she stands on the
    // first step and the second contestant comes in.
    const Event card1 = run.dump("card1.json"), card2 = run.dump("card2.json"), done = run.dump("done.json");
    const float waiting = width(node(start, "judge0/c4"));
    EXPECT_GT(width(node(card1, "judge0/c4")), waiting);
    EXPECT_EQ(node(card1, "judge0/c3")["opacity"], 255);
    EXPECT_EQ(width(node(card2, "judge0/c4")), waiting);
    EXPECT_EQ(node(card2, "judge0/c3")["opacity"], 0);
    EXPECT_TRUE(at(node(card2, "makeup/judge2"), 116, 137));
    EXPECT_TRUE(at(node(card2, "makeup/judge3"), 590, 130));
    // Second judging: the second-place card, then the second step.
    EXPECT_GT(width(node(card2, "judge0/c1")), waiting);
    EXPECT_EQ(node(card2, "judge0/c2")["opacity"], 255);
    EXPECT_EQ(width(node(done, "judge0/c1")), waiting);
    EXPECT_TRUE(at(node(done, "makeup/judge3"), 0, 82));
    // Both placed girls stand wholly inside the design area.
    for (const char* girl : {"makeup/judge2", "makeup/judge3"}) {
        const Event& box = node(done, girl)["box"];
        EXPECT_GE(box[0].get<float>(), 0.0f) << girl;
        EXPECT_LE(box[0].get<float>() + box[2].get<float>(), 960.0f) << girl;
    }

    const int firstPlace = framesOf(run, "judge/1st-position.mp3").at(0);
    const int secondPlace = framesOf(run, "judge/2nd-position.mp3").at(0);
    EXPECT_GT(secondPlace, firstPlace + 3 * kFps);
    // The completion after the second judging (2 s of card, 1.2 s of walking), then ten coins.
    const int congrats = framesOf(run, "congrats.mp3").at(0);
    EXPECT_NEAR(congrats - secondPlace, 3.2 * kFps, 1.0);
    auto coins = run.events("setting", [](const Event& e) { return e["key"] == "totalCoins" && e["value"] == 30; });
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_GT(coins[0]["f"].get<int>(), congrats);
}

TEST(MakeupScenario, APhotoThatCannotBeWrittenLeavesTheCameraOffAndTheSceneGoesOn) {
    // /proc exists and takes no files: the settings and the picture both fail to be written.
    ProgramRun run({"makeup_photo_fail.txt", {"--start", "makeup", "--data", "/proc"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    ASSERT_EQ(run.events("capture").size(), 1u);
    EXPECT_FALSE(run.events("capture")[0]["ok"].get<bool>());
    EXPECT_TRUE(run.events("send", [](const Event& e) { return sent(e, "savePhoto"); }).empty());
    // The second press of the disabled camera is not heard at all.
    EXPECT_EQ(framesOf(run, "sounds/camera.mp3").size(), 1u);
    const Event failed = run.dump("after_fail.json");
    EXPECT_TRUE(node(failed, "makeup/grid_left")["visible"].get<bool>());
    ASSERT_NE(button(failed, 800, 580), nullptr);
    EXPECT_TRUE((*button(failed, 800, 580))["visible"].get<bool>());
    // Lips after the failure: the scene plays on.
    const Event later = run.dump("still_playing.json");
    EXPECT_TRUE(node(later, "girl1/body/placed3")["visible"].get<bool>());
    EXPECT_EQ(framesOf(run, "makeup/e1.mp3").size() + framesOf(run, "makeup/e2.mp3").size() +
                  framesOf(run, "makeup/e3.mp3").size() + framesOf(run, "makeup/e4.mp3").size(),
              2u);
}

}  // namespace
}  // namespace e2e
