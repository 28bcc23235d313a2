// The banner squeeze and request: a known height squeezes the screen so that the banner strip
// along the top is left free; before banners are allowed nothing happens; without a height the
// request is (re)sent with the screen as the answer's target.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bridge/ndk_helper.h"
#include "settings/settings_keys.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

// Runs each test against a harness with a frame 1080 high, while the design is 640 high, so device
// and design heights differ. A test first puts the banner settings in place, starts a screen and
// clears the captures, then calls setSceneScale or loadBannerAd. It judges the outcome by the
// messages sent, the screen's scale and the callbacks left in NDKHelper's selector list.
class BannerTest : public ::testing::Test {
protected:
    // Static because it supplies the initial value of harness while the fixture is still being
    // built.
    static GameHarness::Options tallFrame() {
        GameHarness::Options options;
        options.frameHeight = 1080.0f;
        return options;
    }
    GameHarness harness{tallFrame()};
};

TEST_F(BannerTest, KnownHeightShowsTheBannerAndSqueezesOnlyVertically) {
    app::Settings::set(app::kBannerAllowed, true);
    app::Settings::set(app::kScaleY, true);
    app::Settings::set(app::kAdData, 90);
    RunningScreen running(harness);
    TestScreen* screen = running.screen;
    // Drops whatever starting the screen sent or logged, so the checks below see only the call
    // under test.
    harness.clearCaptures();

    screen->setSceneScale(screen);

    // With the height known, the banner is only shown; no load request goes out.
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"showAd"});
    // The scale is the share of the frame left over: (1080 - 90) / 1080 = 0.916667.
    EXPECT_EQ(harness.debugLines(loadBanner::kLogTag),
              (std::vector<std::string>{"ad size form java 90.000000", "device scene height 1080",
                                        "scale of scene 0.916667"}));
    EXPECT_NEAR(screen->getScaleY(), 1.0f - 90.0f / 1080.0f, 1e-6);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
    // Scaling about the bottom left corner keeps the bottom edge in place, so all the freed space
    // is at the top.
    EXPECT_EQ(screen->getAnchorPoint(), (engine::Vec2{0.0f, 0.0f}));
    // Design to device pixels: 1080 / 640 vertically.
    const float devicePerDesign = 1080.0f / 640.0f;
    EXPECT_NEAR(screen->convertToWorldSpace({0.0f, 0.0f}).y * devicePerDesign, 0.0f, 1e-3);
    // The top edge at 640 is squeezed to 586.67 design units, and 586.67 * 1.6875 gives 990 device
    // pixels, which leaves 90 for the banner.
    EXPECT_NEAR(screen->convertToWorldSpace({0.0f, 640.0f}).y * devicePerDesign, 1080.0f - 90.0f, 1e-2);
    EXPECT_NEAR(screen->convertToWorldSpace({960.0f, 0.0f}).x, 960.0f, 1e-3);
    // No answer is awaited, so no callback is registered.
    EXPECT_TRUE(NDKHelper::getSelectorList().empty());
}

TEST_F(BannerTest, ZeroHeightLeavesTheScreenUnsqueezed) {
    app::Settings::set(app::kScaleY, true);
    RunningScreen running(harness);
    running.screen->setSceneScale(running.screen);
    EXPECT_FLOAT_EQ(running.screen->getScaleY(), 1.0f);
}

TEST_F(BannerTest, BeforeBannersAreAllowedNothingHappens) {
    RunningScreen running(harness);
    TestScreen* screen = running.screen;
    // Kept for comparison because a squeeze would also move the anchor, not only change the scale.
    const engine::Vec2 anchor = screen->getAnchorPoint();
    harness.clearCaptures();

    screen->setSceneScale(screen);
    // Lets a few frames pass so that anything put off to a later frame would show up as well.
    harness.step(3);

    EXPECT_TRUE(harness.transport().sent().empty());
    EXPECT_TRUE(harness.debugLines(loadBanner::kLogTag).empty());
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_EQ(screen->getAnchorPoint(), anchor);
    EXPECT_TRUE(NDKHelper::getSelectorList().empty());
    EXPECT_EQ(screen->getBannerLayer(), nullptr);
}

TEST_F(BannerTest, RequestRegistersTheScreenAndIsRepeatedUntilAHeightArrives) {
    app::Settings::set(app::kBannerAllowed, true);
    RunningScreen running(harness);
    TestScreen* screen = running.screen;
    harness.clearCaptures();

    screen->setSceneScale(screen);
    screen->setSceneScale(screen);  // the next bannered screen, still without a height

    // Both calls send a request, since an unanswered one does not hold back the next.
    ASSERT_EQ(harness.transport().sent().size(), 2u);
    for (const std::string& envelope : harness.transport().sent()) {
        // Comparing parsed JSON makes key order and spacing irrelevant.
        EXPECT_EQ(nlohmann::json::parse(envelope),
                  nlohmann::json::parse(R"({"calling_method_name":"loadAdMobBanner",
                                            "calling_method_params":{"bundleid":"loadADMob"}})"));
    }
    ASSERT_EQ(NDKHelper::getSelectorList().size(), 1u);  // the group is cleared before each add
    const NDKCallbackNode& record = NDKHelper::getSelectorList()[0];
    EXPECT_EQ(record.getGroup(), "bannerSel");
    EXPECT_EQ(record.getName(), "returnFromBanner");
    // The record points at the asking screen, so the answer is delivered to it.
    EXPECT_EQ(record.getTarget(), screen);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);

    // The Java part answers with the height: the asking screen stays as it is, the next one is squeezed.
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90"}})");
    harness.step(2);
    // The answer does not rescale the screen that asked; the height takes effect at the next
    // setSceneScale call.
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    auto next = TestScreen::create();
    harness.clearCaptures();
    // The test never sets kAdData itself, so this squeeze depends on the height that came with the
    // answer, and the call now shows the banner instead of requesting it.
    next->setSceneScale(next);
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"showAd"});
    EXPECT_LT(next->getScaleY(), 1.0f);
}

// kBannerAllowed is never set here, and loadBannerAd still sends its request, unlike
// setSceneScale. Once the height is in the settings, the same call shows the banner and squeezes
// the screen instead.
TEST_F(BannerTest, PlayButtonRequestsEvenBeforeBannersAreAllowedAndSqueezesOnceAHeightIsKnown) {
    RunningScreen running(harness);
    TestScreen* screen = running.screen;
    harness.clearCaptures();
    screen->loadBannerAd(screen);
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"loadAdMobBanner"});
    // The screen passed in is remembered as the banner layer, which setSceneScale leaves null
    // while banners are not allowed.
    EXPECT_EQ(screen->getBannerLayer(), screen);

    app::Settings::set(app::kScaleY, true);
    app::Settings::set(app::kAdData, 90);
    harness.clearCaptures();
    screen->loadBannerAd(screen);
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"showAd"});
    EXPECT_LT(screen->getScaleY(), 1.0f);
}

}  // namespace
}  // namespace framework_test
