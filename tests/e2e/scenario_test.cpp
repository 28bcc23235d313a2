// The game as a child plays it, through the real program run headless over the scenarios in
// tests/e2e/scenarios/: the way in to the main menu, a whole eating activity, the banner answer,
// the exit dialog, the same trace for the same run, and the monkey on every screen, through a quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "e2e/support/program_run.h"
#include "host/monkey.h"
#include "host/options.h"

namespace e2e {
namespace {

constexpr int kFps = 30;

std::string sendText(const Event& e) { return e.value("text", ""); }
bool isMessage(const Event& e, const std::string& name) {
    return sendText(e).find("\"calling_method_name\":\"" + name + "\"") != std::string::npos;
}

std::vector<std::string> effectFiles(const ProgramRun& run, int fromFrame, int toFrame = 1 << 30) {
    std::vector<std::string> files;
    for (const Event& e : run.events("effect"))
        if (e["f"].get<int>() >= fromFrame && e["f"].get<int>() < toFrame) files.push_back(e["file"]);
    return files;
}

int countPrefix(const std::vector<std::string>& files, const std::string& prefix) {
    int n = 0;
    for (const std::string& f : files) n += f.rfind(prefix, 0) == 0;
    return n;
}

int firstEffectFrame(const ProgramRun& run, const std::string& file) {
    for (const Event& e : run.events("effect"))
        if (e["file"] == file) return e["f"].get<int>();
    return -1;
}

// Box of a dump node: x, y, width, height in design pixels.
bool boxContains(const Event& node, float x, float y) {
    const auto& b = node["box"];
    return x >= b[0].get<float>() && x <= b[0].get<float>() + b[2].get<float>() && y >= b[1].get<float>() &&
           y <= b[1].get<float>() + b[3].get<float>();
}

// The menu button whose resting place is (x, y): the wiggle moves it by at most 10 px.
const Event* menuButtonNear(const Event& tree, float x, float y) {
    for (const Event* item : nodesOfType(tree, "MenuItemImage"))
        if (std::abs((*item)["pos"][0].get<float>() - x) <= 10.5f && std::abs((*item)["pos"][1].get<float>() - y) < 0.5f)
            return item;
    return nullptr;
}

TEST(LaunchScenario, StartSceneSplashAndMainMenuWithNoServer) {
    ProgramRun run({"launch.txt"});
    ASSERT_EQ(run.status(), 0) << run.folder();

    // The start scene is made, entered at once, and hands over 0.4 s after its entry.
    EXPECT_EQ(run.sceneFrame("Policy", "created"), 0);
    EXPECT_EQ(run.sceneFrame("Policy", "entered"), 0);
    const int splash = run.sceneFrame("Splash", "created");
    EXPECT_EQ(splash, 12);
    // The main menu about 6 s after the splash was made, with no promotion server.
    const int menu = run.sceneFrame("MainMenu", "created");
    EXPECT_NEAR(menu - splash, 6 * kFps, kFps / 3) << "main menu at frame " << menu;
    EXPECT_LT(run.sceneFrame("Splash", "exit"), run.sceneFrame("MainMenu", "entered") + 1);

    // The launch writes, in their order, before the start scene enters (the four keys come twice).
    std::vector<std::string> launch;
    for (const Event& e : run.events("setting", [&](const Event& e) { return e["f"] == 0; }))
        launch.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
    EXPECT_EQ(launch, (std::vector<std::string>{
                          "touchState=true", "scaleY=false", "adData=0", "totalCoins=20", "currentLevel=0",
                          "soundState=true", "effectState=true", "touchState=true", "bannerAllowed=false",
                          "status=false", "scaleY=false", "adData=0", "totalCoins=20", "currentLevel=0",
                          "KSound=true", "useCase=2", "load=5", "show=1"}));
    // The splash resets the promotion data to "NULL" until rules arrive (none do here).
    for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce", "adImagePath"}) {
        auto writes = run.events("setting", [&](const Event& e) { return e["key"] == key; });
        ASSERT_FALSE(writes.empty()) << key;
        EXPECT_EQ(writes.front()["f"], splash) << key;
        EXPECT_EQ(writes.back()["value"], "NULL") << key;
    }

    // The tap and back key on the start scene made no sound; the jingle plays once, 1 s after the
    // splash's entry; the hand-over is logged exactly once.
    const int splashEntered = run.sceneFrame("Splash", "entered");
    EXPECT_TRUE(effectFiles(run, 0, splashEntered).empty());
    EXPECT_EQ(effectFiles(run, 0, menu), std::vector<std::string>{"allPubSounds/quill-tunes.mp3"});
    EXPECT_EQ(firstEffectFrame(run, "allPubSounds/quill-tunes.mp3"), splashEntered + kFps);
    EXPECT_EQ(run.events("log", [](const Event& e) { return e.value("text", "") == "load next scene crash"; }).size(), 1u);

    // The main menu greets the child, plays its music and has no banner.
    EXPECT_EQ(firstEffectFrame(run, "welcome.mp3"), run.sceneFrame("MainMenu", "entered"));
    EXPECT_EQ(run.events("music", [](const Event& e) { return e["op"] == "play"; }).size(), 1u);
    auto hides = run.events("send", [&](const Event& e) { return isMessage(e, "hideAd") && e["f"] == menu; });
    EXPECT_EQ(hides.size(), 1u);

    // The second back key on the main menu brought the quit dialog onto the screen.
    Event quit = run.dump("main_quit.json");
    const Event* box = findNode(quit, "exit/text");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(boxContains(*box, 480, 320));
}

TEST(PlayScenario, ChildFeedsAllSixItemsAndLevelsUp) {
    ProgramRun run({"feed_all.txt"});
    ASSERT_EQ(run.status(), 0) << run.folder();

    // Play leads to the selection, which asks for the banner as it is made.
    const int selection = run.sceneFrame("GamePlaySceneSelection", "created");
    ASSERT_GT(selection, 0);
    auto banner = run.events("send", [&](const Event& e) { return e["f"] == selection && isMessage(e, "loadAdMobBanner"); });
    ASSERT_FALSE(banner.empty());
    EXPECT_NE(sendText(banner.front()).find("\"calling_method_params\":{\"bundleid\":\"loadADMob\"}"), std::string::npos);

    // Picture 0 and next open the eating activity; its start sound when its loading screen has gone.
    const int eating = run.beganFrame("GamePlaySceneEating");
    ASSERT_GT(eating, run.sceneFrame("GamePlaySceneEating", "entered"));
    ASSERT_GT(eating, selection);
    EXPECT_EQ(firstEffectFrame(run, "eating/s-start.mp3"), eating);

    // The taps of the scenario hit the items where the layout puts them.
    Event set = run.dump("eating.json");
    const std::pair<float, float> taps[] = {{330, 230}, {360, 338}, {480, 350}, {480, 232}, {600, 338}, {630, 214}};
    for (int i = 0; i < 6; ++i) {
        const Event* item = findNode(set, "eating/btn" + std::to_string(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_TRUE(boxContains(*item, taps[i].first, taps[i].second)) << "btn" << i << " " << (*item)["box"];
    }

    // Five items are chewed (the coconut drink is drunk silently); four finished items get a voice
    // clip, the sixth starts the finale: popup1 and popup2 with their clips 3.6 s apart, then the
    // congratulation, the level-up and 10 coins.
    std::vector<std::string> heard = effectFiles(run, eating);
    EXPECT_EQ(countPrefix(heard, "eating/eat-"), 5);
    EXPECT_EQ(countPrefix(heard, "eating/s-e"), 4);
    for (const std::string& f : heard) {
        if (f.rfind("eating/eat-", 0) != 0) continue;
        EXPECT_TRUE(f == "eating/eat-1.mp3" || f == "eating/eat-2.mp3") << f;
    }
    const int popup1 = firstEffectFrame(run, "eating/s-popup-1.mp3");
    const int popup2 = firstEffectFrame(run, "eating/s-popup-2.mp3");
    const int congrats = firstEffectFrame(run, "congrats.mp3");
    ASSERT_GT(popup1, eating);
    EXPECT_NEAR(popup2 - popup1, 3.6 * kFps, 1.0);
    EXPECT_GT(congrats, popup2);
    // (The spa's coin overlay writes the balance again as it is made.)
    const int spa = run.sceneFrame("GamePlaySceneSpa", "created");
    auto coins = run.events("setting", [&](const Event& e) {
        return e["key"] == "totalCoins" && e["value"] != 20 && e["f"].get<int>() < spa;
    });
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["value"], 30);
    EXPECT_GT(coins[0]["f"].get<int>(), congrats);
    EXPECT_EQ(firstEffectFrame(run, "coins/sounds/coins.mp3"), coins[0]["f"].get<int>());

    // What the child sees: each popup in turn; eaten items gone, the coconut back home at full size
    // with its drink empty.
    Event first = run.dump("popup1.json"), second = run.dump("popup2.json");
    ASSERT_NE(findNode(first, "eating/popup1"), nullptr);
    EXPECT_EQ((*findNode(first, "eating/popup1"))["opacity"], 255);
    EXPECT_EQ((*findNode(first, "eating/popup2"))["opacity"], 0);
    EXPECT_EQ((*findNode(second, "eating/popup1"))["opacity"], 0);
    EXPECT_EQ((*findNode(second, "eating/popup2"))["opacity"], 255);
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ((*findNode(first, "eating/btn" + std::to_string(i)))["scale"][0], 0.0) << i;
    EXPECT_EQ((*findNode(first, "eating/btn3"))["scale"][0], 1.0);
    EXPECT_EQ((*findNode(first, "eating/btn3/c1"))["scale"][0], 0.0);

    // Next wiggles after the coins: two looks a quarter second apart see it in different places.
    Event w1 = run.dump("wiggle1.json"), w2 = run.dump("wiggle2.json");
    const Event* next1 = menuButtonNear(w1, 880, 580);
    const Event* next2 = menuButtonNear(w2, 880, 580);
    ASSERT_TRUE(next1 && next2);
    EXPECT_NE((*next1)["pos"][0], (*next2)["pos"][0]);

    // Next leads to the spa, its home to the selection, home there to the main menu.
    std::vector<std::string> made;
    for (const Event& e : run.events("scene", [](const Event& e) { return e["phase"] == "created"; }))
        made.push_back(e["name"]);
    EXPECT_EQ(made, (std::vector<std::string>{"Policy", "Splash", "MainMenu", "GamePlaySceneSelection",
                                              "GamePlaySceneEating", "GamePlaySceneSpa", "GamePlaySceneSelection",
                                              "MainMenu"}));
}

TEST(BannerScenario, AnsweredBannerSqueezesTheNextBanneredScreen) {
    ProgramRun run({"banner_auto.txt", {"--java", "auto"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const int selection = run.sceneFrame("GamePlaySceneSelection", "created");
    auto answers = run.events("recv", [](const Event& e) { return isMessage(e, "returnFromBanner"); });
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.front()["f"], selection + kFps / 2);
    EXPECT_NE(sendText(answers.front()).find("\"bundleid\":\"50\""), std::string::npos);

    // The eating activity, made after the answer, shows the banner and sits under it.
    const int eating = run.sceneFrame("GamePlaySceneEating", "created");
    EXPECT_FALSE(run.events("send", [&](const Event& e) { return e["f"] == eating && isMessage(e, "showAd"); }).empty());
    Event tree = run.dump("eating.json");
    ASSERT_TRUE(tree.contains("children") && !tree["children"].empty());
    EXPECT_FLOAT_EQ(tree["children"][0]["scale"][1].get<float>(), (640.0f - 50.0f) / 640.0f);
}

TEST(ExitDialogScenario, BackKeyOnTheSelectionOpensItAndNoClosesIt) {
    ProgramRun run({"exit_dialog.txt", {"--start", "selection"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    Event opened = run.dump("dialog_open.json"), closed = run.dump("dialog_closed.json");
    const Event* open = findNode(opened, "exit/text");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(boxContains(*open, 480, 320));
    const Event* shut = findNode(closed, "exit/text");
    ASSERT_NE(shut, nullptr);
    EXPECT_GE((*shut)["box"][1].get<float>(), 640.0f) << "the closed dialog is out of sight";

    // The dialog hides the banner and stops touches; "no" brings both back, and a picture answers.
    auto hide = run.events("send", [](const Event& e) { return isMessage(e, "hideAd"); });
    auto show = run.events("send", [](const Event& e) { return isMessage(e, "showAd"); });
    ASSERT_FALSE(hide.empty());
    ASSERT_FALSE(show.empty());
    EXPECT_GT(show.back()["f"], hide.back()["f"]);
    auto touch = run.events("setting", [](const Event& e) { return e["key"] == "touchState"; });
    ASSERT_GE(touch.size(), 2u);
    EXPECT_EQ(touch[touch.size() - 2]["value"], false);
    EXPECT_EQ(touch.back()["value"], true);
    EXPECT_EQ(effectFiles(run, show.back()["f"].get<int>()), std::vector<std::string>{"selection.mp3"});
}

// The interstitial loading screen and the exit dialog on the eating activity, with the built-in
// rules (use case 2, load 5 s, show 1 s) and nobody answering for the Java part.
TEST(EatingOverlaysScenario, LoadingScreenRunsItsCourseThenTheExitDialogOpensAndCloses) {
    ProgramRun run({"eating_overlays.txt", {"--start", "eating"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const int created = run.sceneFrame("GamePlaySceneEating", "created");
    auto firstSend = [&](const std::string& name) {
        auto sent = run.events("send", [&](const Event& e) { return isMessage(e, name); });
        return sent.empty() ? -1 : sent.front()["f"].get<int>();
    };
    EXPECT_EQ(firstSend("hideAd"), created);
    EXPECT_EQ(firstSend("requestAdMobInterstitial"), created);
    EXPECT_EQ(firstSend("loadAdMobInterstitial"), created + 2 * kFps);
    auto shows = run.events("send", [&](const Event& e) { return isMessage(e, "showAd") && e["f"] > created; });
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.front()["f"], created + 6 * kFps);
    const Event loading = run.dump("loading.json"), loaded = run.dump("loaded.json");
    EXPECT_FALSE(nodesOfType(loading, "ProgressBar").empty()) << "the loading screen is up";
    EXPECT_TRUE(nodesOfType(loaded, "ProgressBar").empty()) << "the loading screen is gone";

    // The exit dialog: in sight after the back key, out of sight after "no", the banner hidden and back.
    const Event opened = run.dump("dialog_open.json"), closed = run.dump("dialog_closed.json");
    const Event* open = findNode(opened, "exit/text");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(boxContains(*open, 480, 320));
    const Event* shut = findNode(closed, "exit/text");
    ASSERT_NE(shut, nullptr);
    EXPECT_GE((*shut)["box"][1].get<float>(), 640.0f);
    auto hides = run.events("send", [&](const Event& e) { return isMessage(e, "hideAd") && e["f"] > 7 * kFps; });
    auto showsAfter = run.events("send", [&](const Event& e) { return isMessage(e, "showAd") && e["f"] > 7 * kFps; });
    ASSERT_EQ(hides.size(), 1u);
    ASSERT_EQ(showsAfter.size(), 1u);
    EXPECT_GT(showsAfter.front()["f"], hides.front()["f"]);
}

TEST(Determinism, SameScenarioGivesTheSameTraceByteForByte) {
    for (const RunOptions& options : {RunOptions{"feed_all.txt"}, RunOptions{"banner_auto.txt", {"--java", "auto"}}}) {
        ProgramRun first(options), second(options);
        ASSERT_EQ(first.status(), 0);
        ASSERT_EQ(second.status(), 0);
        EXPECT_FALSE(first.traceText().empty());
        EXPECT_TRUE(first.traceText() == second.traceText()) << options.scenario;
    }
}

// The frames a monkey run must at least last: all its pauses, but those the game spends in the
// background (its frame loop stops there).
int monkeyFramesAtLeast(int events, unsigned long seed) {
    const std::vector<host::ScenarioStep> steps = host::makeMonkeySteps(events, seed);
    int frames = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool away = i > 0 && steps[i - 1].kind == host::ScenarioStep::Kind::Background;
        if (steps[i].kind == host::ScenarioStep::Kind::Wait && !away) frames += int(std::lround(steps[i].seconds * kFps));
    }
    return frames;
}

// A run that went through all its events: it ended by itself (status 0, the exit last), its frames
// never went back across restarts, and it lasted at least as long as its pauses.
void expectWholeRun(const ProgramRun& run, int framesAtLeast) {
    ASSERT_EQ(run.status(), 0) << run.folder();
    ASSERT_FALSE(run.trace().empty());
    EXPECT_EQ(run.trace().back()["ev"], "exit");
    EXPECT_EQ(run.trace().back()["status"], 0);
    int last = 0;
    for (const Event& e : run.trace()) {
        EXPECT_GE(e["f"].get<int>(), last) << e.dump();
        last = e["f"].get<int>();
    }
    EXPECT_GE(last, framesAtLeast) << "the run ended before its events did";
}

TEST(MonkeyRun, AQuitIsCountedAndTheRunGoesOnFromTheStartScene) {
    // The scenario presses "yes" of the exit dialog; the monkey's events follow it.
    constexpr int kEvents = 30;
    ProgramRun run({"quit_over_item.txt", {"--start", "eating", "--monkey", std::to_string(kEvents), "--seed", "3"}, 300.0});
    const std::vector<Event> restarts = run.events("restart");
    ASSERT_FALSE(restarts.empty()) << run.folder();
    EXPECT_EQ(restarts[0]["quits"], 1);
    const int quit = restarts[0]["f"].get<int>();
    // After the count, the activity leaves, then enters afresh as the start scene.
    std::vector<std::string> after;
    bool counted = false;
    for (const Event& e : run.trace()) {
        counted = counted || e["ev"] == "restart";
        if (counted && e["ev"] == "scene" && e["name"] == "GamePlaySceneEating") after.push_back(e["phase"]);
    }
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
              (std::vector<std::string>{"exit", "created", "enter", "entered"}));
    expectWholeRun(run, quit + monkeyFramesAtLeast(kEvents, 3));
}

// A seeded share of the soak on every screen, each screen its own seed; short enough for the
// sanitizer build in CI. scripts/soak runs the long ones.
class MonkeyOnEveryScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyOnEveryScreen, GoesThroughAllItsEventsWithoutAFault) {
    constexpr int kEvents = 120;
    const auto& names = host::startSceneNames();
    const unsigned long seed = 100 + static_cast<unsigned long>(std::find(names.begin(), names.end(), GetParam()) - names.begin());
    const int atLeast = monkeyFramesAtLeast(kEvents, seed);
    ProgramRun run({"first_look.txt",
                    {"--start", GetParam(), "--java", "auto", "--monkey", std::to_string(kEvents), "--seed",
                     std::to_string(seed)},
                    2.0 * atLeast / kFps + 60.0});
    expectWholeRun(run, atLeast);
    // The monkey played on the screen itself: it started, under its own name, with its layer in it
    // (not an empty scene in its place).
    const auto& rows = app::screenTable();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.startName == GetParam(); });
    ASSERT_NE(row, rows.end());
    const Event first = run.dump("first.json");
    EXPECT_EQ(first.value("name", ""), row->className);
    EXPECT_FALSE(first.value("children", Event::array()).empty()) << GetParam() << " did not start";
}

INSTANTIATE_TEST_SUITE_P(AllScreens, MonkeyOnEveryScreen, ::testing::ValuesIn(host::startSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace e2e
