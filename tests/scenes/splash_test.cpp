// The splash: the promotion reset, the logo, burst and jingle timeline, the HTTP shutdown at 5 s and
// the main menu 1 s later (6 s from the splash's creation), with the server down, up, or hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/main_thread_queue.h"
#include "engine/director/director.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "promotion/promo_server.h"
#include "promotion/promotion.h"
#include "scenes/splash.h"
#include "scenes/support/menu_fixtures.h"
#include "settings/settings_keys.h"

namespace {

using engine::ScenePhase;

constexpr const char* kRules =
    "a=off|b=off|useCase=3|load=4|show=2|n=com.maker.one,com.maker.two,com.maker.three,com.maker.four||p=com.maker.promo|";

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::installHttp(std::make_unique<engine::HttpClient>(engine::HttpOptions{2.0, 10.0, 1024 * 1024}));
        engine::Services::installDownloader(std::make_unique<engine::Downloader>());
        Promotion::instance()->resetForTest();
        menus_test::writeMenuFixtures(harness);
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Services::http().shutdown();
        Promotion::instance()->resetForTest();
        recorder.reset();
    }

    // Steps frames until the predicate holds; false after `maxFrames`. Before each frame the HTTP
    // worker's transfers may finish (up to 10 s of wall time), so a loopback server's answer comes
    // in the frame after its request however slow the machine: a fixed sleep between frames let a
    // loaded sanitizer run reach the splash's 5 s shutdown first.
    template <class Pred>
    bool stepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (engine::Services::http().inFlight() > 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness.step();
        }
        return pred();
    }

    long splashCreated() const { return recorder->frameOf("Splash", ScenePhase::Enter); }
    long menuCreated() const { return recorder->frameOf("MainMenu", ScenePhase::Enter); }

    testing_support::GameHarness harness;
    std::unique_ptr<menus_test::FlowRecorder> recorder = std::make_unique<menus_test::FlowRecorder>();
};

TEST_F(SplashTest, OfflineLaunchTimelineResetJingleAndOneMoveOn) {
    harness.settings().setText("rulesMetaResponce", "left from the last run");
    harness.settings().setBool("downloadAdImageComplete", true);
    recorder->writes.clear();
    harness.run(Splash::createScene());
    const std::vector<std::string> reset = {"touchState", "rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath",
                                            "adImagePath", "newImagePath", "laodingImages", "downloadAdImageComplete",
                                            "downloadExitImageComplete", "downloadThumbImageComplete"};
    // Then the fetch's own writes (offline, both requests fail in the first frame).
    const std::vector<std::string> keys = recorder->writtenKeys();
    ASSERT_GE(keys.size(), reset.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + long(reset.size())), reset);
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");

    harness.advance(7.0f);
    const long created = splashCreated();
    // Run as the first scene, the splash is entered at once; the jingle once, then the menu's greeting.
    EXPECT_EQ(recorder->frameOf("Splash", ScenePhase::Entered), created);
    EXPECT_EQ(harness.playedEffectFiles(), (std::vector<std::string>{Splash::kJingle, "welcome.mp3"}));
    // 5 s, then 1 s: the menu is created 180 frames after the splash.
    EXPECT_EQ(menuCreated(), created + 180);
    EXPECT_EQ(harness.debugLines("game"), std::vector<std::string>{"load next scene crash"});
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    EXPECT_FALSE(app::Settings::get(app::kLaodingImages));  // both requests failed
}

TEST_F(SplashTest, LogoPlaysOnceAfterTheFadeAndTheBurstFollowsWithTheJingle) {
    engine::RefPtr<engine::Scene> scene = Splash::createScene();
    auto* splash = static_cast<Splash*>(scene->getChildren().at(0).get());
    engine::ParticleSystem* burst = nullptr;
    for (const auto& child : splash->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getPosition(), (engine::Vec2{480.0f, 270.0f}));
    harness.run(scene);  // entered at once; this is the first frame after it
    harness.step(28);
    EXPECT_FALSE(burst->isActive());
    EXPECT_TRUE(harness.playedEffectFiles().empty());
    harness.step();  // the 30th frame: 1.0 s
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(harness.playedEffectFiles(), std::vector<std::string>{Splash::kJingle});
}

TEST_F(SplashTest, ServerUpStoresTheRulesAndTheMenuStillComesAtSixSeconds) {
    promotion::test::PromoServer server;
    server.set(Promotion::kRulesPath, {200, kRules});
    server.set(Promotion::kExitRulesPath, {200, "<ids>com.a.b,com.c.d,com.e.f,com.g.h</ids><img></img>"});
    Promotion::setBaseUrl(server.base());
    engine::RefPtr<engine::Scene> scene = Splash::createScene();
    // Reset as the splash is made, until the rules arrive (an answer can come within the first
    // frame: loopback answers take wall-clock microseconds).
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    harness.run(scene);
    ASSERT_TRUE(stepUntil([] { return app::Settings::get(app::kRulesMetaResponce) != "NULL"; }, 120));
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), kRules);
    EXPECT_EQ(app::Settings::get(app::kUseCase), 3);
    EXPECT_FALSE(app::Settings::get(app::kDownloadAdImageComplete));  // no image named
    EXPECT_FALSE(app::Settings::get(app::kDownloadThumbImageComplete));
    ASSERT_TRUE(stepUntil([this] { return menuCreated() >= 0; }, 400));
    EXPECT_EQ(menuCreated(), splashCreated() + 180);
}

TEST_F(SplashTest, AHangingServerIsAbandonedAtFiveSeconds) {
    promotion::test::PromoServer server;
    server.set(Promotion::kRulesPath, {200, kRules, true});
    server.set(Promotion::kExitRulesPath, {200, "", true});
    Promotion::setBaseUrl(server.base());
    harness.run(Splash::createScene());
    harness.advance(7.0f);
    EXPECT_EQ(menuCreated(), splashCreated() + 180);
    // Nothing answered before the shutdown, and nothing is delivered after it.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        harness.step();
    }
    EXPECT_EQ(app::Settings::get(app::kRulesMetaResponce), "NULL");
    EXPECT_TRUE(app::Settings::get(app::kLaodingImages));
    EXPECT_EQ(harness.debugLines("game"), std::vector<std::string>{"load next scene crash"});
}

}  // namespace
