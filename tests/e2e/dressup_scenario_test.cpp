// The dress-up activity through the real program, headless: a child dresses the first girl in all
// five categories (the completion once, on the fifth), takes a photo that is saved and keeps the
// grid closed, and leaves by next; and a photo that cannot be written (an unwritable folder, a
// full disk), after which the camera stays disabled and dressing goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/support/program_run.h"
#include "e2e/support/voice_spans.h"
#include "test_support/temp_folder.h"

namespace e2e {
namespace {

bool isSend(const Event& e, const std::string& name) {
    return e.value("text", "").find("\"calling_method_name\":\"" + name + "\"") != std::string::npos;
}

std::vector<int> framesOf(const ProgramRun& run, const std::string& file, bool prefix = false) {
    std::vector<int> frames;
    for (const Event& e : run.events("effect")) {
        const std::string f = e["file"];
        if (prefix ? f.rfind(file, 0) == 0 : f == file) frames.push_back(e["f"].get<int>());
    }
    return frames;
}

bool shown(const Event& tree, const std::string& suffix) {
    const Event* node = findNode(tree, suffix);
    return node && (*node)["visible"].get<bool>();
}

bool boxContains(const Event& node, float x, float y) {
    const auto& b = node["box"];
    return x >= b[0].get<float>() && x <= b[0].get<float>() + b[2].get<float>() && y >= b[1].get<float>() &&
           y <= b[1].get<float>() + b[3].get<float>();
}

TEST(DressupScenario, FiveCategoriesCompleteOnceThenAPhotoIsSavedAndNextLeaves) {
    ProgramRun run({"dressup_all.txt", {"--start", "dressup"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    // It begins (its start sound) when its loading screen has gone.
    const int entered = run.beganFrame("GamePlaySceneDressup");
    ASSERT_GT(entered, run.sceneFrame("GamePlaySceneDressup", "entered"));
    EXPECT_EQ(framesOf(run, "dress-up/s-start.mp3"), std::vector<int>{entered});

    // Six items, each with its voice clip; the sixth item is the fifth category and completes.
    const std::vector<int> voices = framesOf(run, "dress-up/e", true);
    ASSERT_EQ(voices.size(), 6u);
    const std::vector<int> congrats = framesOf(run, "congrats.mp3");
    ASSERT_EQ(congrats.size(), 1u);
    // Asked for with the sixth clip, congrats is heard when that clip has ended.
    const std::vector<VoiceSpan> spans = voiceSpans(run);
    const auto sixth = std::find_if(spans.begin(), spans.end(), [&](const VoiceSpan& s) { return s.from == voices.back(); });
    ASSERT_NE(sixth, spans.end());
    EXPECT_EQ(congrats[0], sixth->to);
    // The award of this visit: the next screen's coin overlay writes the total again as it is made.
    auto created = run.events("scene", [](const Event& e) { return e["phase"] == "created"; });
    const int left = created.size() > 1 ? created[1]["f"].get<int>() : 1 << 30;
    auto coins = run.events("setting", [left](const Event& e) {
        return e["key"] == "totalCoins" && e["value"] != 20 && e["f"].get<int>() < left;
    });
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["value"], 30);

    // Dressed: every placeholder shown, her own dress gone, the grid closed; the taps' buttons.
    const Event dressed = run.dump("dressed.json");
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(shown(dressed, "dressup/placed" + std::to_string(c))) << c;
    ASSERT_NE(findNode(dressed, "girl1/body/dress"), nullptr);
    EXPECT_FALSE(shown(dressed, "girl1/body/dress"));
    EXPECT_FALSE(shown(dressed, "dressup/grid"));
    const float buttonY[] = {505, 400, 295, 190, 85};
    for (int c = 0; c < 5; ++c) {
        const Event* button = findNode(dressed, "grid_left/btn" + std::to_string(c));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(boxContains(*button, 58, buttonY[c])) << c << " " << (*button)["box"];
    }

    // The photo: captured and saved once, after the capture; the column back, the grid not.
    const std::vector<Event> captures = run.events("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0]["ok"].get<bool>());
    EXPECT_EQ(captures[0]["file"], "GalleryImageName.png");
    auto saves = run.events("send", [](const Event& e) { return isSend(e, "savePhoto"); });
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_GE(saves[0]["f"].get<int>(), captures[0]["f"].get<int>());
    EXPECT_EQ(framesOf(run, "sounds/camera.mp3").size(), 1u);
    const Event after = run.dump("after.json");
    EXPECT_TRUE(shown(after, "dressup/grid_left"));
    EXPECT_FALSE(shown(after, "dressup/grid"));
    EXPECT_EQ(framesOf(run, "congrats.mp3").size(), 1u);

    // Next leaves for the next screen built along the chain.
    ASSERT_GE(created.size(), 2u);
    EXPECT_NE(created[1]["name"], "GamePlaySceneDressup");
    EXPECT_GT(created[1]["f"].get<int>(), saves[0]["f"].get<int>());
}

// Where the photo cannot be written: a folder that nothing can be written to, and a full disk (the
// capture's temporary file is a link to /dev/full, so every write fails for want of room).
class DressupPhotoFails : public ::testing::TestWithParam<bool> {};

TEST_P(DressupPhotoFails, TheCameraStaysDisabledAndTheChildDressesOn) {
    testing_support::TempFolder full("dressup_full_disk");
    std::string data = "/proc";
    if (GetParam()) {
        data = full.path();
        ASSERT_EQ(symlink("/dev/full", full.file("GalleryImageName.png.part").c_str()), 0);
    }
    ProgramRun run({"dressup_photo_fails.txt", {"--start", "dressup", "--data", data}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const std::vector<Event> captures = run.events("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_FALSE(captures[0]["ok"].get<bool>());
    EXPECT_TRUE(run.events("send", [](const Event& e) { return isSend(e, "savePhoto"); }).empty());
    EXPECT_EQ(framesOf(run, "sounds/camera.mp3").size(), 1u) << "the second press finds the camera disabled";

    const std::vector<int> voices = framesOf(run, "dress-up/e", true);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_GT(voices[1], captures[0]["f"].get<int>());
    const Event failed = run.dump("failed.json");
    EXPECT_TRUE(shown(failed, "dressup/placed4"));
    EXPECT_TRUE(shown(failed, "dressup/grid_left"));
    EXPECT_FALSE(shown(failed, "dressup/grid"));
    if (GetParam()) {
        EXPECT_FALSE(std::filesystem::exists(full.file("GalleryImageName.png")));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, DressupPhotoFails, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FullDisk" : "Unwritable"; });

}  // namespace
}  // namespace e2e
