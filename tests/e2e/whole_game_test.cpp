// The whole game through the real program: from the start scene to the main menu, the selection,
// all seven activities along the chain of next buttons, the cleaning activity's camera into the
// photo scene, its save and its home button back to the main menu. Every screen in order, every
// activity's level-up, the picture in the gallery, and the same trace on a second run. The whole
// game is played in every language the asset tree has (`--lang`), each finding every asset. In
// English: each activity begins when its cover has gone, and one voice at a time from the first
// screen to the last (computed from the trace and the clips' lengths).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/activity_registry.h"
#include "e2e/support/program_run.h"
#include "e2e/support/voice_spans.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const RunOptions kWholeGame{"whole_game.txt", {}, 900.0};

// English (the common folders) and every language folder of the asset tree.
std::vector<std::string> languages() {
    std::vector<std::string> codes{"en"};
    for (const auto& entry : fs::directory_iterator(fs::path(SLS_SOURCE_DIR) / "assets" / "lang"))
        if (entry.is_directory()) codes.push_back(entry.path().filename().string());
    std::sort(codes.begin() + 1, codes.end());
    return codes;
}

class WholeGame : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeGame, FromLaunchThroughEveryActivityToTheSavedPhotoAndBack) {
    RunOptions options = kWholeGame;
    options.extra = {"--lang", GetParam()};
    ProgramRun run(options);
    ASSERT_EQ(run.status(), 0) << run.folder();
    const auto start = run.events("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["lang"], GetParam());
    EXPECT_EQ(run.trace().front()["ev"], "start");
    // Every name the game asked for was found, in the language's folder or the common one: a failed
    // look-up is a warning, and nothing else in this run warns.
    for (const Event& e : run.events("log", [](const Event& e) {
             return e.value("level", "") == "warning" || e.value("level", "") == "error";
         }))
        ADD_FAILURE() << e.dump();

    std::vector<std::string> made;
    for (const Event& e : run.events("scene", [](const Event& e) { return e["phase"] == "created"; }))
        made.push_back(e["name"]);
    EXPECT_EQ(made, (std::vector<std::string>{"Policy", "Splash", "MainMenu", "GamePlaySceneSelection",
                                              "GamePlaySceneEating", "GamePlaySceneSpa", "GamePlaySceneMakeup",
                                              "GamePlaySceneDressup", "GamePlayScenePlaying",
                                              "GamePlaySceneRepairing", "GamePlaySceneCleaning",
                                              "GamePlaySceneSnapShot", "MainMenu"}));
    // Each activity levels up once and pays ten coins: 20 at the start, 90 at the end.
    EXPECT_EQ(run.events("effect", [](const Event& e) { return e["file"] == "congrats.mp3"; }).size(), 7u);
    const auto coins = run.events("setting", [](const Event& e) { return e["key"] == "totalCoins"; });
    ASSERT_FALSE(coins.empty());
    EXPECT_EQ(coins.back()["value"], 90);

    // The photo scene's save: a capture, then "savePhoto", and the picture lands in the gallery.
    const int photo = run.sceneFrame("GamePlaySceneSnapShot", "entered");
    ASSERT_GT(photo, 0);
    const auto captures = run.events("capture", [photo](const Event& e) { return e["f"].get<int>() > photo; });
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0]["ok"].get<bool>());
    const auto saves = run.events("send", [photo](const Event& e) {
        return e["f"].get<int>() > photo && e["text"].get<std::string>().find("\"savePhoto\"") != std::string::npos;
    });
    EXPECT_EQ(saves.size(), 1u);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(run.folder() / "data" / "gallery"))
        pictures += entry.path().extension() == ".png";
    EXPECT_GE(pictures, 1);
    EXPECT_EQ(run.events("exit").back()["status"], 0);
    for (int shot = 1; shot <= 8; ++shot) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(run.folder()))
            found = found || entry.path().filename().string().rfind((shot < 10 ? "0" : "") + std::to_string(shot) + "-", 0) == 0;
        EXPECT_TRUE(found) << "screenshot " << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGame, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(WholeGameInEnglish, EveryActivityBeginsWhenItsLoadingScreenHasGone) {
    ProgramRun run(kWholeGame);
    ASSERT_EQ(run.status(), 0) << run.folder();
    for (const activities::ActivityRow& row : activities::ActivityRegistry::builtIn()) {
        SCOPED_TRACE(row.className);
        const int created = run.sceneFrame(row.className, "created");
        const int began = run.beganFrame(row.className);
        ASSERT_GT(began, run.sceneFrame(row.className, "entered")) << "the cover outlasts the entry";
        const auto starts = run.events("effect", [&](const Event& e) {
            return e["file"] == row.startSound && e["f"].get<int>() >= created;
        });
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front()["f"].get<int>(), began) << "the start sound when the cover has gone, not under it";
        // Nothing the child could have been told before: no voice of the activity under the cover.
        for (const VoiceSpan& v : voiceSpans(run))
            if (v.from >= created && v.from < began) ADD_FAILURE() << v.file << " at frame " << v.from << " under the cover";
    }
}

TEST(WholeGameInEnglish, NoTwoVoicesAreEverHeardTogether) {
    ProgramRun run(kWholeGame);
    ASSERT_EQ(run.status(), 0) << run.folder();
    const std::vector<VoiceSpan> spans = voiceSpans(run);
    ASSERT_GT(spans.size(), 60u) << "prompts, reactions, start sounds and chatter of seven activities";
    const VoiceSpan* last = nullptr;  // the one of those before that ends last
    for (const VoiceSpan& s : spans) {
        EXPECT_GT(clipSeconds(s.file), 0.0) << s.file;
        if (last) {
            EXPECT_GE(s.from, last->to) << s.file << " at frame " << s.from << " over " << last->file;
        }
        if (!last || s.to > last->to) last = &s;
    }
}

TEST(WholeGameTwice, TheSamePlaythroughGivesTheSameTrace) {
    ProgramRun first(kWholeGame);
    ProgramRun second(kWholeGame);
    ASSERT_EQ(first.status(), 0);
    ASSERT_EQ(second.status(), 0);
    EXPECT_EQ(first.traceText(), second.traceText());
}

}  // namespace
}  // namespace e2e
