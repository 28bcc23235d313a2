// The photo scene through the real program, started on its own (no captured picture on disk):
// the placeholder over the design area, the exit dialog over it, save once into the gallery, home
// to the main menu, and the same trace on a second run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/support/program_run.h"
#include "engine/node/node.h"  // renderer.h needs it whole
#include "engine/render/renderer.h"

namespace e2e {
namespace {

const std::vector<std::string> kPhotoRun = {"--start", "photo", "--java", "auto"};

bool isMessage(const Event& e, const std::string& name) {
    return e.value("text", "").find("\"calling_method_name\":\"" + name + "\"") != std::string::npos;
}

int countEffects(const ProgramRun& run, const std::string& file) {
    return int(run.events("effect", [&](const Event& e) { return e["file"] == file; }).size());
}

const Event* menuOf(const Event& tree) {
    std::vector<const Event*> menus = nodesOfType(tree, "Menu");
    return menus.empty() ? nullptr : menus.front();
}

TEST(PhotoScenario, PlaceholderThenSaveOnceIntoTheGalleryThenHomeToTheMainMenu) {
    ProgramRun run({"photo_save.txt", kPhotoRun});
    ASSERT_EQ(run.status(), 0) << run.folder();
    EXPECT_EQ(run.sceneFrame("GamePlaySceneSnapShot", "created"), 0);

    auto placeholder = run.events("log", [](const Event& e) {
        return e.value("text", "").find("a placeholder stands in") != std::string::npos;
    });
    EXPECT_EQ(placeholder.size(), 1u);
    const Event start = run.dump("photo_start.json");
    const Event* photo = findNode(start, "photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ((*photo)["box"], (nlohmann::json{0, 0, 960, 640}));

    // The tap on save while the exit dialog was open did nothing; the one after "no" captured
    // once, and only then "savePhoto" went out, once.
    auto hides = run.events("send", [](const Event& e) { return isMessage(e, "hideAd"); });
    ASSERT_FALSE(hides.empty()) << "the back key opened the exit dialog";
    const int opened = hides.front()["f"].get<int>();
    auto shows = run.events("send", [&](const Event& e) { return isMessage(e, "showAd") && e["f"].get<int>() > opened; });
    ASSERT_FALSE(shows.empty()) << "\"no\" closed it";
    auto captures = run.events("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_GT(captures[0]["f"].get<int>(), shows.front()["f"].get<int>());
    EXPECT_EQ(captures[0]["file"], "GalleryImageName.png");
    EXPECT_EQ(captures[0]["ok"], true);
    auto saves = run.events("send", [](const Event& e) { return isMessage(e, "savePhoto"); });
    ASSERT_EQ(saves.size(), 1u);
    // Reported a fixed number of frames after the frame it holds, and "savePhoto" at once.
    EXPECT_EQ(captures[0]["f"].get<int>(), captures[0]["drawn"].get<int>() + engine::Renderer::kCaptureReportFrames);
    EXPECT_EQ(saves[0]["f"].get<int>(), captures[0]["f"].get<int>());
    EXPECT_EQ(countEffects(run, "sounds/camera.mp3"), 1);
    EXPECT_EQ(countEffects(run, "sounds/selection.mp3"), 2);  // save, home

    const Event saved = run.dump("photo_saved.json");
    const Event* menu = menuOf(saved);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE((*menu)["visible"].get<bool>()) << "the menu is back after the capture";

    const std::filesystem::path gallery = run.folder() / "data" / "gallery";
    ASSERT_TRUE(std::filesystem::is_directory(gallery));
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(gallery)) pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, 1);

    const int main = run.sceneFrame("MainMenu", "created");
    ASSERT_GT(main, saves[0]["f"].get<int>());
    EXPECT_EQ(run.sceneFrame("GamePlaySceneSnapShot", "exit"), run.sceneFrame("MainMenu", "entered"));
}

TEST(PhotoScenario, TheSameRunGivesTheSameTrace) {
    ProgramRun first({"photo_save.txt", kPhotoRun});
    ProgramRun second({"photo_save.txt", kPhotoRun});
    ASSERT_EQ(first.status(), 0);
    ASSERT_FALSE(first.traceText().empty());
    EXPECT_EQ(first.traceText(), second.traceText());
}

}  // namespace
}  // namespace e2e
