// The banner-height answer handled inside the bridge: settings written, log lines, "hideAd" sent,
// the record's selector not called; and the same message under a name nobody registered.
#include <gtest/gtest.h>

#include "bridge/message_names.h"
#include "bridge_fixture.h"
#include "test_support/temp_folder.h"
#include "settings/settings_keys.h"

namespace bridge::test {
namespace {

// Feeds one answer from the Java side to the bridge and checks which of three ways it goes: taken
// by the bridge as a banner height, dropped, or passed on to the registered selector. A taken
// height shows as "adData" and "scaleY" in a settings store kept in a temporary folder, plus one
// "hideAd" message in the recording transport. Each table row gives the registered name, the text
// received and the expected outcome. A last test checks the order of the writes, the log lines and
// the send.
struct BannerCase {
    const char* label;
    const char* registered;  // the record's message name
    const char* received;    // the whole envelope
    // False covers both a dropped answer and one that goes to the selector; selectorCalled tells
    // them apart.
    bool handledAsBanner;
    int32_t height;          // when handled as a banner answer
    bool selectorCalled;
};

class BannerStore : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The store must start without these settings, or the checks that a refused answer wrote
        // nothing would prove little.
        store = std::make_unique<engine::SettingsStore>(folder.file("settings.json"));
        app::Settings::setStore(store.get());
    }
    void TearDown() override {
        // Settings was given a plain pointer, so it is cleared before the fixture destroys the
        // store.
        app::Settings::setStore(nullptr);
        BridgeTest::TearDown();
    }
    // Declared before the store because members are destroyed in reverse order: the folder then
    // outlives the store whose file lies in it.
    testing_support::TempFolder folder;
    std::unique_ptr<engine::SettingsStore> store;
};

class BannerAnswer : public BannerStore, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerAnswer, IsHandledByTheBridgeOnlyForARegisteredName) {
    const auto& c = GetParam();
    auto target = addReceiver();
    NDKHelper::AddSelector(msg::kGroupBannerSel, c.registered, &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(c.received);
    // Selectors run in a later frame, not inside receiveFromJava, so a frame must pass before the
    // call count means anything.
    frame();

    if (c.handledAsBanner) {
        // The default of -1 tells a missing entry from a stored height of 0.
        EXPECT_EQ(store->getInt("adData", -1), c.height);
        EXPECT_TRUE(store->getBool("scaleY", false));
        EXPECT_EQ(transport->sent(), std::vector<std::string>{R"({"calling_method_name":"hideAd"})"});
    } else {
        EXPECT_FALSE(store->typeOf("adData").has_value());
        EXPECT_FALSE(store->typeOf("scaleY").has_value());
        EXPECT_TRUE(transport->sent().empty());
    }
    EXPECT_EQ(target->calls.size(), c.selectorCalled ? 1u : 0u);
}

// The limit is 640 / 4 = 160, so 160 is taken and 161 refused. The text is read as a leading
// number: " \t+12px" gives 12, and text with no digits gives 0, which is accepted. A bare JSON
// number is dropped, since the height must be a string. Without "bundleid" the message is not a
// banner answer and reaches the selector.
INSTANTIATE_TEST_SUITE_P(
    Bridge, BannerAnswer,
    ::testing::Values(
        BannerCase{"height_90", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90"}})", true,
                   90, false},
        BannerCase{"any_registered_name", "onCloseReturn",
                   R"({"calling_method_name":"onCloseReturn","calling_method_params":{"bundleid":"50","x":1}})",
                   true, 50, false},
        BannerCase{"leading_blanks_sign_trailing_text", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":" \t+12px"}})",
                   true, 12, false},
        // A height outside 0 to a quarter of the device height (640 px here) is refused.
        BannerCase{"quarter_of_the_screen", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"160"}})", true,
                   160, false},
        BannerCase{"more_than_a_quarter_refused", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"161"}})", false,
                   0, false},
        BannerCase{"whole_screen_refused", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"640"}})", false,
                   0, false},
        BannerCase{"negative_refused", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"-12"}})", false,
                   0, false},
        BannerCase{"no_digits_is_zero", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"loadADMob"}})",
                   true, 0, false},
        BannerCase{"huge_refused", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"99999999999999"}})",
                   false, 0, false},
        BannerCase{"unknown_name", "returnFromBanner",
                   R"({"calling_method_name":"somethingElse","calling_method_params":{"bundleid":"90"}})", false,
                   0, false},
        BannerCase{"height_not_text", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":90}})", false,
                   0, false},
        BannerCase{"without_bundleid_calls_selector", "returnFromBanner",
                   R"({"calling_method_name":"returnFromBanner","calling_method_params":{"height":"90"}})", false,
                   0, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BannerStore, WritesThenLogsWithTheDeviceHeightThenHidesTheBanner) {
    auto& view = engine::Director::getInstance().getView();
    // With a device height of 1280, the banner height 90 gives the scale 1 - 90 / 1280 =
    // 0.9296875, logged as 0.929688.
    view.setFrameSize(1920.0f, 1280.0f);
    view.setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    std::vector<std::string> order;
    // Three observers push into one list, which makes the order across settings, transport and log
    // comparable.
    store->setObserver([&](const engine::SettingWrite& w) { order.push_back(w.key); });
    setMessageObserver([&](MessageDirection d, const std::string&) {
        if (d == MessageDirection::Sent) order.push_back("sent");
    });
    // Replaces the fixture's observer, so log gets no further records in this test.
    engine::Log::setObserver([&](const engine::LogRecord& r) { order.push_back(r.text); });
    auto target = addReceiver();
    NDKHelper::AddSelector(msg::kGroupBannerSel, msg::kReturnFromBanner, &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90"}})");
    view.setFrameSize(960.0f, 640.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"adData", "scaleY", "ad size form java 90.000000",
                                               "device scene height 1280", "scale of scene 0.929688", "sent",
                                               "breaked here"}));
}

}  // namespace
}  // namespace bridge::test
