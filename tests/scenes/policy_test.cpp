// The start scene: the launch writes in their order, the switch to the splash 0.4 s after the
// entry transition, and no input at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/services/services.h"
#include "promotion/promotion.h"
#include "scenes/policy.h"
#include "scenes/support/menu_fixtures.h"
#include "settings/settings_keys.h"

namespace {

using engine::ScenePhase;

class PolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::installHttp(std::make_unique<engine::HttpClient>());
        menus_test::writeMenuFixtures(harness);
    }
    // The director is reset first, while the recorder and the harness still exist; the recorder
    // then takes its observers off before the harness goes.
    void TearDown() override {
        engine::Director::getInstance().reset();
        recorder.reset();
    }

    testing_support::GameHarness harness;
    // Declared after the harness because its constructor hooks into the settings service, which
    // has to be there already.
    std::unique_ptr<menus_test::FlowRecorder> recorder = std::make_unique<menus_test::FlowRecorder>();
};

TEST_F(PolicyTest, LaunchWritesInOrderWhateverWasStoredBefore) {
    harness.settings().setInt("totalCoins", 990);
    harness.settings().setInt("currentLevel", 7);
    harness.settings().setBool("KSound", false);
    // Drops the three seeding writes above, so the list compared below starts with the scene's own
    // creation.
    recorder->writes.clear();

    harness.run(Policy::createScene());
    // The comparison is exact in order and count: keys written twice, such as totalCoins, must
    // show up twice, which makes 18 entries.
    const std::vector<std::string> expected = {
        "touchState",  // the base chain's construction
        "scaleY", "adData", "totalCoins", "currentLevel", "soundState", "effectState", "touchState",
        "bannerAllowed", "status", "scaleY", "adData", "totalCoins", "currentLevel", "KSound", "useCase", "load", "show"};
    EXPECT_EQ(recorder->writtenKeys(), expected);

    harness.advance(0.9f);  // the splash is up
    ASSERT_GE(recorder->frameOf("Splash", ScenePhase::Enter), 0);
    // The seeds 990, 7 and false differ from the launch values 20, 0 and true, so a skipped write
    // would show here.
    EXPECT_EQ(app::Settings::get(app::kTotalCoins), 20);
    EXPECT_EQ(app::Settings::get(app::kCurrentLevel), 0);
    EXPECT_TRUE(app::Settings::get(app::kSound));
    EXPECT_FALSE(app::Settings::get(app::kScaleY));
    EXPECT_FALSE(app::Settings::get(app::kBannerAllowed));
    EXPECT_EQ(app::Settings::get(app::kUseCase), 2);
    EXPECT_EQ(app::Settings::get(app::kLoad), 5);
    EXPECT_EQ(app::Settings::get(app::kShow), 1);
}

TEST_F(PolicyTest, SplashFollowsTwelveFramesAfterTheEntryTransition) {
    harness.run(Policy::createScene());
    const long entered = recorder->frameOf("Policy", ScenePhase::Entered);
    // frameOf gives -1 for a phase that did not happen, and the sums below would then be built on
    // that.
    ASSERT_GE(entered, 0);
    harness.advance(1.0f);
    // 0.4 s at 30 frames a second, then the splash's own 0.4 s fade.
    EXPECT_EQ(recorder->frameOf("Splash", ScenePhase::Enter), entered + 12);
    EXPECT_EQ(recorder->frameOf("Splash", ScenePhase::Entered), entered + 24);
    // The old scene leaves in the frame in which the fade ends, so both scenes live through the 12
    // frames between.
    EXPECT_EQ(recorder->frameOf("Policy", ScenePhase::Exit), entered + 24);
}

TEST_F(PolicyTest, TouchesAndTheBackKeyDoNothing) {
    harness.run(Policy::createScene());
    EXPECT_EQ(engine::Director::getInstance().getEventDispatcher().getListenerCount(), 0u);
    recorder->writes.clear();
    harness.clearCaptures();
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher.queueTouch(engine::EventTouch::Phase::Began, 0, {480.0f, 320.0f});
    dispatcher.queueTouch(engine::EventTouch::Phase::Ended, 0, {480.0f, 320.0f});
    dispatcher.queueKey(engine::KeyCode::Back, true);
    dispatcher.queueKey(engine::KeyCode::Back, false);
    // Three frames let the queued input be handled yet stay short of the twelve after which the
    // splash would replace the scene.
    harness.step(3);
    EXPECT_TRUE(recorder->writes.empty());
    EXPECT_TRUE(harness.audioEvents().empty());
    EXPECT_TRUE(harness.sentMessageNames().empty());
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getName(), "Policy");
}

}  // namespace

namespace {

// The launch with the repository's own assets and no promotion server: start scene, splash, main
// menu, each at its frame.
TEST(LaunchTest, StartSceneToMainMenuWithTheRealAssets) {
    testing_support::GameHarness harness;
    engine::Services::installHttp(std::make_unique<engine::HttpClient>());
    Promotion::instance()->resetForTest();
    // Declared after the harness, so it is destroyed first and can still reach the settings to
    // unhook itself.
    menus_test::FlowRecorder recorder;
    harness.settings().setInt("totalCoins", 500);
    harness.run(Policy::createScene());
    // 8 s are 240 frames, past the 12 + 180 = 192 at which the main menu is created.
    harness.advance(8.0f);
    const long entered = recorder.frameOf("Policy", ScenePhase::Entered);
    const long splash = recorder.frameOf("Splash", ScenePhase::Enter);
    EXPECT_EQ(splash, entered + 12);
    EXPECT_EQ(recorder.frameOf("MainMenu", ScenePhase::Enter), splash + 180);
    ASSERT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getName(), "MainMenu");
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getChildrenCount(), 1u);
    EXPECT_EQ(app::Settings::get(app::kTotalCoins), 20);
    EXPECT_TRUE(app::Settings::get(app::kIsOnMain));
    engine::Director::getInstance().reset();
}

}  // namespace
