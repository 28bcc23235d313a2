// The cleaning activity played through the real program (scenario cleaning_play.txt, started on
// the activity): the brush's spots in their order, the dustbin, both rubbings with a lift, the
// rubbish in a shuffled order, the completion once, then the camera's picture, which opens the
// photo scene; the same trace twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/support/program_run.h"
#include "engine/node/node.h"  // renderer.h needs it whole
#include "engine/render/renderer.h"
#include "framework/screen_routes.h"

namespace e2e {
namespace {

const RunOptions kCleaning{"cleaning_play.txt", {"--start", "cleaning"}, 240.0};

int opacityOf(const ProgramRun& run, const std::string& dumpFile, const std::string& node) {
    const Event tree = run.dump(dumpFile);
    const Event* found = findNode(tree, node);
    return found ? (*found)["opacity"].get<int>() : -1;
}

int countEffect(const ProgramRun& run, const std::string& file) {
    return int(run.events("effect", [&](const Event& e) { return e["file"] == file; }).size());
}

TEST(CleaningScenario, TheChildCleansUpEverythingAndTakesAPicture) {
    ProgramRun run(kCleaning);
    ASSERT_EQ(run.status(), 0) << run.folder();
    ASSERT_EQ(run.sceneFrame("GamePlaySceneCleaning", "created"), 0);
    EXPECT_EQ(countEffect(run, "cleaning/s-start.mp3"), 1);

    // The spots go in their order: (197, 191), (454, 223), (559, 155).
    const char* const spots[] = {"cleaning/fixed2", "cleaning/fixed3", "cleaning/fixed1"};
    const char* const dumps[] = {"start.json", "spot1.json", "spot2.json", "spots.json"};
    for (int d = 0; d < 4; ++d)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(opacityOf(run, dumps[d], spots[k]), k < d ? 0 : 255) << dumps[d] << " " << spots[k];
    EXPECT_EQ(countEffect(run, "cleaning/floor-brush.mp3"), 3);
    const Event spotsDone = run.dump("spots.json");
    ASSERT_TRUE(findNode(spotsDone, "cleaning/btn0"));
    EXPECT_EQ((*findNode(spotsDone, "cleaning/btn0"))["scale"][0], 0.25);

    // The bin's stains fade together and keep what was rubbed over the lift.
    const int lifted = opacityOf(run, "lifted.json", "fixed0/fixed4");
    EXPECT_GT(lifted, 19);
    EXPECT_LT(lifted, 255);
    EXPECT_EQ(opacityOf(run, "lifted.json", "fixed0/fixed5"), lifted);
    EXPECT_EQ(opacityOf(run, "sponge_done.json", "fixed0/fixed4"), 0);
    EXPECT_EQ(opacityOf(run, "sponge_done.json", "fixed0/fixed5"), 0);
    const int clothLifted = opacityOf(run, "cloth_lifted.json", "cleaning/fixed6");
    EXPECT_GT(clothLifted, 19);
    EXPECT_LT(clothLifted, 255);
    EXPECT_EQ(opacityOf(run, "cloth_done.json", "cleaning/fixed6"), 0);
    EXPECT_EQ(countEffect(run, "cleaning/s-sponge.mp3"), 2);
    EXPECT_EQ(countEffect(run, "cleaning/s-put-in-dustbin.mp3"), 1);
    // The cart and its tools have left to the left.
    const Event cleaned = run.dump("cloth_done.json");
    for (const char* gone : {"cleaning/stand", "cleaning/btn0", "cleaning/btn1", "cleaning/btn2", "cleaning/btn3"}) {
        const Event* node = findNode(cleaned, gone);
        ASSERT_TRUE(node) << gone;
        EXPECT_LT((*node)["box"][0].get<float>() + (*node)["box"][2].get<float>(), 0.0f) << gone;
    }

    // Five pieces in the bin, the completion once, ten coins.
    EXPECT_EQ(countEffect(run, "cleaning/dustbin.mp3"), 5);
    EXPECT_EQ(countEffect(run, "congrats.mp3"), 1);
    // The award of this visit: the next screen's coin overlay writes the total again as it is made.
    const auto created = run.events("scene", [](const Event& e) { return e["phase"] == "created"; });
    const int left = created.size() > 1 ? created[1]["f"].get<int>() : 1 << 30;
    const auto coins = run.events("setting", [left](const Event& e) {
        return e["key"] == "totalCoins" && e["value"] == 30 && e["f"].get<int>() < left;
    });
    EXPECT_EQ(coins.size(), 1u);
    const Event done = run.dump("done.json");
    for (int i = 4; i <= 8; ++i) {
        const Event* piece = findNode(done, "cleaning/btn" + std::to_string(i));
        ASSERT_TRUE(piece);
        EXPECT_EQ((*piece)["scale"][0], 0) << "btn" << i;
    }

    // The camera: the sounds, the picture, then the photo scene or the scene back in play.
    const auto captures = run.events("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0]["file"], "GalleryImageName.png");
    EXPECT_TRUE(captures[0]["ok"].get<bool>());
    EXPECT_TRUE(std::filesystem::exists(run.folder() / "data" / "GalleryImageName.png"));
    const int shot = captures[0]["drawn"].get<int>();  // the frame of the picture; reported later
    EXPECT_EQ(captures[0]["f"].get<int>(), shot + engine::Renderer::kCaptureReportFrames);
    for (const char* sound : {"s-end.mp3", "sounds/camera.mp3", "sounds/completion.mp3"}) {
        const auto heard = run.events("effect", [&](const Event& e) { return e["file"] == sound && e["f"] == shot; });
        EXPECT_EQ(heard.size(), 1u) << sound;
    }
    EXPECT_GT(run.sceneFrame("GamePlaySceneSnapShot", "created"), shot);
    EXPECT_NEAR(run.sceneFrame("GamePlaySceneSnapShot", "entered") - run.sceneFrame("GamePlaySceneSnapShot", "enter"), 24,
                1);
}

TEST(CleaningScenario, TheSameRunGivesTheSameTrace) {
    ProgramRun first(kCleaning);
    ProgramRun second(kCleaning);
    ASSERT_EQ(first.status(), 0);
    EXPECT_FALSE(first.traceText().empty());
    EXPECT_EQ(first.traceText(), second.traceText());
}

}  // namespace
}  // namespace e2e
