// The main-menu promotion panel over a stand-in host (a layer with a button menu): the default
// notice without data, the switch table with the sample data, the promotion image and its store
// page, the new-apps tile, the privacy link, the back-key cases, the quit dialog, and the taps on the
// panel that must not reach the host's buttons underneath.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "promotion/main_ad.h"
#include "promotion/promo_server.h"
#include "promotion/promotion.h"
#include "scenes/support/menu_fixtures.h"
#include "settings/settings_keys.h"
#include "test_support/case_name.h"

namespace {

using engine::EventTouch;

// The order matters: the tile test expects index 2 to open com.maker.three, and the quit dialog
// test expects its left tile to open the first id for row 0 and the third for row 1.
constexpr const char* kIds = "com.maker.one,com.maker.two,com.maker.three,com.maker.four";

// Builds the rules text as key=value fields split by "|". For example, rulesText("off", "on")
// begins "a=off|b=on|useCase=3". The tests read back useCase as a setting, open the app in p by
// tapping the image, and open the apps in n through the tile.
std::string rulesText(const char* first, const char* second) {
    return std::string("a=") + first + "|b=" + second + "|useCase=3|load=4|show=2|n=" + kIds +
           "|t=http://x/new.png|p=com.maker.promo|i=http://x/ad.png";
}

// Fixture for all the panel tests. A test calls storeData first, if it wants promotion data, and
// start afterwards, because the panel takes its data from the settings when it is created. Calling
// them the other way round would test the panel without data.
class MainAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::installHttp(std::make_unique<engine::HttpClient>());
        Promotion::instance()->resetForTest();
        menus_test::writeMenuFixtures(harness);
        mainAd::setPrivacyBaseUrl("https://privacy.test");
        server.set(Promotion::kRulesPath, {200, "rules"});
        server.set(Promotion::kExitRulesPath, {200, "exit rules"});
        Promotion::setBaseUrl(server.base());
        // Counts finished requests without looking at their address or result, which is enough for
        // start to know when to stop waiting. It has to follow installHttp, since the observer
        // belongs to the client installed there.
        engine::Services::http().setObserver([this](const engine::HttpReport&) { ++m_answers; });
    }
    // The panel asks for the rules when a rules text is stored, and for the exit rules when the
    // exit sheet is there.
    int expectedAnswers() const {
        // Each condition adds 0 or 1: rules alone give 1, rules with the exit sheet give 2. "NULL"
        // is a stored text that means no value, not a null pointer.
        return (app::Settings::get(app::kRulesMetaResponce) != "NULL") + app::Settings::get(app::kDownloadExitImageComplete);
    }
    // Runs while the fixture's members still exist. That matters for the client, whose observer
    // captured `this` and counts into m_answers. The privacy address is static state of mainAd, so
    // it is emptied here to keep it from reaching the next test.
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Services::http().shutdown();
        Promotion::instance()->resetForTest();
        mainAd::setPrivacyBaseUrl("");
    }

    // Promotion data as the fetch leaves it: the stored texts and, for each image, its file.
    void storeData(const std::string& rules, bool adImage, bool thumb, bool exitSheet) {
        // The keys below are written as plain strings, so their spelling, "Responce" included, has
        // to match the settings keys that the panel reads.
        auto& s = harness.settings();
        s.setText("rulesMetaResponce", rules);
        s.setBool("downloadAdImageComplete", adImage);
        s.setBool("downloadThumbImageComplete", thumb);
        s.setBool("downloadExitImageComplete", exitSheet);
        // Stored whether or not there is an exit sheet; expectedAnswers goes by the sheet's flag,
        // not by this text.
        s.setText("rulesExitMetaResponce", std::string("<ids>") + kIds + "</ids><img>http://x/exit.png</img>");
        // The sizes carry meaning for the two sheets: 300x300 gives the tile four cells of
        // 150x150, and 400x400 gives the quit dialog two rows of two 200x200 cells. The rectangles
        // expected in the tests follow from them.
        if (adImage) harness.writePng("adImage.png", 400, 300);
        if (thumb) harness.writePng("newImage.png", 300, 300);
        if (exitSheet) harness.writePng("exitImage.png", 400, 400);
        s.setText("adImagePath", adImage ? harness.tempDir() + "adImage.png" : "NULL");
        s.setText("newImagePath", thumb ? harness.tempDir() + "newImage.png" : "NULL");
        s.setText("exitImagePath", exitSheet ? harness.tempDir() + "exitImage.png" : "NULL");
    }

    // The panel on a running host; with data, steps until both reachability answers are in.
    mainAd* start(bool waitForAnswers = false) {
        // Builds scene, host and menu before the panel, because createmainAd is handed the menu
        // and the host as raw pointers. The scene runs only once the panel is in it.
        scene = engine::Scene::create();
        host = engine::Layer::create();
        hostMenu = engine::Menu::create();
        hostMenu->setPosition(0.0f, 0.0f);  // as the main menu places its own
        host->addChild(hostMenu);
        scene->addChild(host);
        engine::RefPtr<mainAd> made = mainAd::createmainAd(hostMenu.get(), host.get());
        EXPECT_NE(made, nullptr);
        // `made` goes away when start returns; from then on the panel lives as a child of the
        // host, which the fixture keeps in a RefPtr.
        panel = made.get();
        host->addChild(made, 30);
        harness.run(scene);
        // The answers come over a real connection, so the loop sleeps in real time and steps a
        // frame to let them be handled. It gives up after 400 rounds, at least 2 s. The number of
        // frames used here therefore varies from run to run.
        for (int i = 0; waitForAnswers && i < 400 && m_answers < expectedAnswers(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            harness.step();
        }
        // Fails when the loop above ran out before the answers came. Without waiting the bound is
        // 0, so the check passes whatever has arrived.
        EXPECT_GE(m_answers, waitForAnswers ? expectedAnswers() : 0);
        return panel;
    }
    engine::Node* node(const char* name) const { return panel->getLayout()->getChildByName(name); }
    engine::Node* modal(const char* name) const { return node("modal")->getChildByName(name); }
    // Uses the node's position at the moment of the call, so a test lets the animation settle
    // first; otherwise the tap would land where the node was in mid-movement.
    engine::Vec2 worldCentre(engine::Node* n) const {
        return n->convertToWorldSpace({n->getContentSize().width / 2.0f, n->getContentSize().height / 2.0f});
    }
    // Press and release are handled in separate frames, so one tap moves the game on by two
    // frames.
    void tap(engine::Vec2 p) {
        auto& d = engine::Director::getInstance().getEventDispatcher();
        d.queueTouch(EventTouch::Phase::Began, 0, p);
        harness.step();
        d.queueTouch(EventTouch::Phase::Ended, 0, p);
        harness.step();
    }
    void backKey() {
        auto& d = engine::Director::getInstance().getEventDispatcher();
        d.queueKey(engine::KeyCode::Back, true);
        d.queueKey(engine::KeyCode::Back, false);
        harness.step();
    }
    // Lists the opened links in order. Comparing it with a one-element vector therefore also shows
    // that a tap opened nothing else.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& r : engine::Services::urlOpener().requests()) out.push_back(r.url);
        return out;
    }

    testing_support::GameHarness harness;
    promotion::test::PromoServer server;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> host;
    engine::RefPtr<engine::Menu> hostMenu;
    mainAd* panel = nullptr;
    int m_answers = 0;
};

TEST_F(MainAdTest, NoDataShowsTheDefaultNoticeAndThePlainQuitDialog) {
    start();
    EXPECT_FALSE(node("privacyBtn")->isVisible());
    EXPECT_FALSE(node("ad")->isVisible());
    EXPECT_FALSE(node("newImg")->isVisible());
    EXPECT_TRUE(panel->isPolicyOpen());
    EXPECT_TRUE(app::Settings::get(app::kTouchState));
    ASSERT_TRUE(panel->hasQuitDialog());
    EXPECT_EQ(panel->getDialogButton("exitAd_0"), nullptr);  // the plain dialog
    EXPECT_EQ(panel->getDialogButton("rateus"), nullptr);
    // "policyInComing" starts 0.1 s (3 frames) after creation.
    harness.step(1);
    // -260 is the notice's place below the screen. One frame after start it must still be there,
    // and two frames later the 0.1 s delay is over and it has begun to rise.
    EXPECT_EQ(node("modal")->getPositionY(), -260.0f);
    harness.step(2);
    EXPECT_GT(node("modal")->getPositionY(), -260.0f);
    harness.advance(1.0f);
    EXPECT_EQ(node("modal")->getPositionY(), 320.0f);
}

TEST_F(MainAdTest, BackClosesTheNoticeFirstThenOpensAndClosesTheQuitDialog) {
    start();
    harness.advance(1.0f);
    harness.clearCaptures();
    // With the notice open, the back key is used up by closing it: the quit dialog stays shut, no
    // banner message goes out and the host's menu stays enabled.
    backKey();
    EXPECT_FALSE(panel->isPolicyOpen());
    EXPECT_FALSE(panel->isExitOpen());
    EXPECT_TRUE(harness.sentMessageNames().empty());
    EXPECT_TRUE(hostMenu->isEnabled());
    harness.advance(1.0f);
    backKey();
    EXPECT_TRUE(panel->isExitOpen());
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"hideAd"});
    EXPECT_FALSE(hostMenu->isEnabled());
    EXPECT_FALSE(app::Settings::get(app::kTouchState));
    harness.advance(1.0f);
    backKey();
    EXPECT_FALSE(panel->isExitOpen());
    // The menu and the touch state are checked only after 0.6 s, which gives the closing steps
    // time to finish.
    harness.advance(0.6f);
    EXPECT_TRUE(hostMenu->isEnabled());
    EXPECT_TRUE(app::Settings::get(app::kTouchState));
}

TEST_F(MainAdTest, YesEndsTheProgramAndNoClosesTheDialog) {
    start();
    harness.advance(1.0f);
    // The first press closes the default notice, the second opens the quit dialog.
    backKey();
    backKey();
    harness.advance(1.0f);  // "exitIn" has brought the box in
    ASSERT_TRUE(panel->isExitOpen());
    // Drops the "hideAd" sent by the opening, so the single "hideAd" expected after the tap on
    // "no" comes from the closing.
    harness.clearCaptures();
    tap(worldCentre(panel->getDialogButton("no")));
    EXPECT_FALSE(panel->isExitOpen());
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"hideAd"});
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    harness.advance(1.0f);
    // One press is enough this time, because the notice was closed earlier in the test.
    backKey();
    harness.advance(1.0f);
    tap(worldCentre(panel->getDialogButton("yes")));
    EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

// One row of the switch table. In the rows below, the privacy button follows the first switch, the
// image comes in when the second is off, and the notice comes in only with the first off and the
// second on.
struct SwitchCase {
    const char* first;
    const char* second;
    bool privacyShown;
    bool adComesIn;
    bool noticeComesIn;
};

class MainAdSwitchTest : public MainAdTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainAdSwitchTest, SwitchesDecideBetweenImageAndNotice) {
    const SwitchCase& c = GetParam();
    // The image file is there in each case, so whether it comes in depends on the switches alone.
    storeData(rulesText(c.first, c.second), true, false, false);
    start(true);
    harness.advance(1.0f);
    EXPECT_EQ(node("privacyBtn")->isVisible(), c.privacyShown);
    EXPECT_EQ(node("ad")->getOpacity() > 250, c.adComesIn);
    // The notice rests at -260 when hidden and at 320 when shown, so the sign of y tells the two
    // apart.
    EXPECT_EQ(node("modal")->getPositionY() > 0.0f, c.noticeComesIn);
    EXPECT_EQ(panel->isPolicyOpen(), c.noticeComesIn);
    // The 3 comes from "useCase=3" in the rules text, which shows that the text was parsed and its
    // value stored.
    EXPECT_EQ(app::Settings::get(app::kUseCase), 3);
}

INSTANTIATE_TEST_SUITE_P(Table, MainAdSwitchTest,
                         ::testing::Values(SwitchCase{"off", "off", false, true, false},
                                           SwitchCase{"off", "on", false, false, true},
                                           SwitchCase{"on", "off", true, true, false},
                                           // both on: the layout's own visibility, nothing comes in
                                           SwitchCase{"on", "on", true, false, false}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in a case name,
                             // so the text with spaces goes through caseName.
                             return testing_support::caseName(std::string("first ") + info.param.first + " second " +
                                                              info.param.second);
                         });

TEST_F(MainAdTest, TappingThePromotionImageOpensThePromotedApp) {
    storeData(rulesText("off", "off"), true, false, false);
    start(true);
    harness.advance(1.0f);
    ASSERT_GT(node("ad")->getOpacity(), 250);
    tap(worldCentre(node("ad")));
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=com.maker.promo"});
    harness.advance(1.0f);
    EXPECT_EQ(node("ad")->getOpacity(), 0);  // "adOutGoing"
    EXPECT_TRUE(app::Settings::get(app::kTouchState));
}

TEST_F(MainAdTest, TileCyclesEveryPointSevenSecondsAndOpensTheAppShown) {
    // With both switches on, neither the image nor the notice comes in, so nothing lies over the
    // tile.
    storeData(rulesText("on", "on"), false, true, false);
    start(true);
    auto* tile = static_cast<engine::Sprite*>(node("newImg"));
    ASSERT_TRUE(tile->isVisible());
    EXPECT_EQ(panel->getTileIndex(), 0);
    EXPECT_EQ(tile->getTextureRect(), (engine::Rect{0.0f, 0.0f, 150.0f, 150.0f}));
    // Every 21 frames (0.7 s) the next cell: 1, 2, 3, then 0 again.
    const engine::Rect cells[] = {{150.0f, 0.0f, 150.0f, 150.0f}, {0.0f, 150.0f, 150.0f, 150.0f},
                                  {150.0f, 150.0f, 150.0f, 150.0f}, {0.0f, 0.0f, 150.0f, 150.0f}};
    std::vector<uint64_t> changes;
    int shown = 0;
    for (int i = 0; i < 90; ++i) {
        harness.step();
        if (panel->getTileIndex() == shown) continue;
        EXPECT_EQ(panel->getTileIndex(), (shown + 1) % 4);
        shown = panel->getTileIndex();
        // `cells` starts with cell 1, hence the shift by 3: index 1 reads cells[0], and index 0
        // after the wrap reads cells[3].
        EXPECT_EQ(tile->getTextureRect(), cells[(shown + 3) % 4]);
        changes.push_back(engine::Director::getInstance().getFrameCount());
    }
    ASSERT_EQ(changes.size(), 4u);
    // Only the distances between changes are compared, because the frame of the first change
    // depends on how long start waited for the answers.
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 21u);
    while (panel->getTileIndex() != 2) harness.step();
    // The tap lands within the same cell: the tile moves only every 21 frames.
    auto& d = engine::Director::getInstance().getEventDispatcher();
    // Only the press is queued: the tile opens its link when the touch begins, without waiting for
    // the release.
    d.queueTouch(EventTouch::Phase::Began, 0, worldCentre(tile));
    harness.step();
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=com.maker.three"});
}

TEST_F(MainAdTest, LinkOpensThePrivacyPageOnlyWhileThePrivacyButtonIsHidden) {
    // The first switch on shows the privacy button and keeps the notice out, which is the state
    // this test starts from. No image is stored that could cover the link.
    storeData(rulesText("on", "off"), false, false, false);
    start(true);
    harness.advance(1.0f);
    ASSERT_TRUE(node("privacyBtn")->isVisible());
    const engine::Vec2 linkWhenOpen{200.0f, 345.0f};  // where the link sits once the notice is up
    tap(linkWhenOpen);
    EXPECT_TRUE(urls().empty());
    // The privacy button hides itself and brings in the notice, and only now does the link answer
    // a tap. Following the link closes the notice and shows the button again.
    tap(worldCentre(node("privacyBtn")));
    EXPECT_FALSE(node("privacyBtn")->isVisible());
    EXPECT_TRUE(panel->isPolicyOpen());
    harness.advance(1.0f);
    ASSERT_TRUE(modal("link")->isVisible());
    EXPECT_EQ(worldCentre(modal("link")).y, linkWhenOpen.y);
    tap(linkWhenOpen);
    EXPECT_EQ(urls(), std::vector<std::string>{"https://privacy.test/privacy/"});
    EXPECT_FALSE(modal("link")->isVisible());
    EXPECT_FALSE(panel->isPolicyOpen());
    EXPECT_TRUE(node("privacyBtn")->isVisible());
}

TEST_F(MainAdTest, PromotionQuitDialogShowsARowAndItsTilesOpenTheirApps) {
    // With both switches on no notice is open, so the single back key below opens the quit dialog
    // directly.
    storeData(rulesText("on", "on"), false, false, true);
    start(true);
    ASSERT_NE(panel->getDialogButton("exitAd_0"), nullptr);
    EXPECT_EQ(panel->getExitRules().ids[3], "com.maker.four");
    backKey();
    harness.advance(1.0f);
    ASSERT_TRUE(panel->isExitOpen());
    // The row is chosen by the dialog, so the test accepts either and derives the rest from it.
    // Row 1 starts at y = 200 in the sheet, and its left tile belongs to the third id.
    const int row = panel->getRow();
    auto* left = static_cast<engine::Sprite*>(panel->getDialogButton("exitAd_0"));
    EXPECT_EQ(left->getTextureRect(), (engine::Rect{0.0f, 200.0f * float(row), 200.0f, 200.0f}));
    tap(worldCentre(left));
    EXPECT_EQ(urls(), std::vector<std::string>{row == 0 ? "market://details?id=com.maker.one"
                                                        : "market://details?id=com.maker.three"});
    EXPECT_FALSE(panel->isExitOpen());
}

// One tap, one action: a tap on the panel (its image, its notice, their buttons, the tile, the
// privacy button) does what the panel does and reaches no button of the host's menu under it.
struct PanelTapCase {
    const char* name;
    const char* rules;  // the first switch; null: no promotion data (the default notice comes in)
    const char* secondSwitch;
    bool adImage;
    bool thumb;
    // Where the tap lands, on the panel's nodes once they have settled.
    engine::Vec2 (*where)(mainAd& panel);
    // Compared as a beginning only, because the tile may be showing any of the four apps when the
    // tap lands; its case stops at "com.maker.".
    const char* url;  // the start of the link it opens, or null
    bool reachesHostLater;  // once the panel has acted and settled, the same tap reaches the host
};

// Free functions rather than the fixture's helpers: the table stores plain function pointers, and
// only lambdas without captures convert to those.
engine::Vec2 centreOf(engine::Node* n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2.0f, n->getContentSize().height / 2.0f});
}
engine::Node* panelNode(mainAd& p, const char* name) { return p.getLayout()->getChildByName(name); }
engine::Node* modalNode(mainAd& p, const char* name) { return panelNode(p, "modal")->getChildByName(name); }

class MainAdTapTest : public MainAdTest, public ::testing::WithParamInterface<PanelTapCase> {};

TEST_P(MainAdTapTest, ATapOnThePanelGoesNoFurther) {
    const PanelTapCase& c = GetParam();
    if (c.rules) storeData(rulesText(c.rules, c.secondSwitch), c.adImage, c.thumb, false);
    start(c.rules != nullptr);
    harness.advance(1.0f);
    // Taken before the host's button exists and after the panel has settled, so the button is put
    // exactly under the spot being tapped. The host menu sits at (0, 0), so screen coordinates
    // serve as the button's position.
    const engine::Vec2 at = c.where(*panel);
    harness.writePng("hostButton.png", 60, 60);
    int pressed = 0;
    auto button = engine::MenuItemImage::create("hostButton.png", "hostButton.png", [&pressed](engine::Ref*) { ++pressed; });
    button->setPosition(at);
    hostMenu->addChild(button);
    tap(at);
    EXPECT_EQ(pressed, 0) << "the host's button under the panel was pressed";
    const std::vector<std::string> opened = urls();
    // An ASSERT, because opened[0] is read next and must exist.
    ASSERT_EQ(opened.size(), c.url ? 1u : 0u);
    if (c.url) {
        // rfind with position 0 can match only at the start, so a result of 0 means that the link
        // begins with c.url.
        EXPECT_EQ(opened[0].rfind(c.url, 0), 0u) << opened[0];
    }
    // Where the panel has moved out of the way, the same tap now reaches the host's button.
    harness.advance(1.0f);
    tap(at);
    EXPECT_EQ(pressed, c.reachesHostLater ? 1 : 0);
}

// The last value is false for "notice" and "tile", which stay in place after the tap and go on
// covering the button. In the other cases the tapped part leaves or is hidden, so the second tap
// gets through.
INSTANTIATE_TEST_SUITE_P(
    Table, MainAdTapTest,
    ::testing::Values(
        PanelTapCase{"image", "off", "off", true, false, [](mainAd& p) { return centreOf(panelNode(p, "ad")); },
                     "market://details?id=com.maker.promo", true},
        PanelTapCase{"imageCross", "off", "off", true, false,
                     [](mainAd& p) { return centreOf(panelNode(p, "ad")->getChildByName("cross")); }, nullptr, true},
        // the notice away from its buttons, where the host's play button lies on the main menu
        PanelTapCase{"notice", nullptr, nullptr, false, false, [](mainAd&) { return engine::Vec2{355.0f, 222.0f}; }, nullptr,
                     false},
        PanelTapCase{"noticeOk", nullptr, nullptr, false, false, [](mainAd& p) { return centreOf(modalNode(p, "btnOk")); },
                     nullptr, true},
        PanelTapCase{"tile", "on", "on", false, true, [](mainAd& p) { return centreOf(panelNode(p, "newImg")); },
                     "market://details?id=com.maker.", false},
        PanelTapCase{"privacyButton", "on", "off", false, false,
                     [](mainAd& p) { return centreOf(panelNode(p, "privacyBtn")); }, nullptr, true}),
    [](const ::testing::TestParamInfo<PanelTapCase>& info) { return std::string(info.param.name); });

// The counterpart of the table above: an open notice takes only the taps that land on the panel.
// One beside it presses the host's button and leaves the notice open.
TEST_F(MainAdTest, ATapBesideThePanelReachesTheHostsButton) {
    start();
    harness.advance(1.0f);
    harness.writePng("hostButton.png", 60, 60);
    int pressed = 0;
    auto button = engine::MenuItemImage::create("hostButton.png", "hostButton.png", [&pressed](engine::Ref*) { ++pressed; });
    button->setPosition(80.0f, 570.0f);  // the sound button's place, outside the notice
    hostMenu->addChild(button);
    tap({80.0f, 570.0f});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(panel->isPolicyOpen());
}

}  // namespace
