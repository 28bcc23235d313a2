// The exit dialog in a running scene: the plain dialog without promotion data (back key, "no",
// "yes"), the promotion dialog with the exit sheet (a row chosen afresh at each opening, the store
// page of the tile's app), the banner messages, the not-ready state and the fall-back when the
// server never answers. Layouts are small fixtures written by the test.
#if __has_include("framework/load_ad.h")

#include "promotion/screens/exit_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <set>
#include <thread>

#include "settings/settings_keys.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "test_support/game_harness.h"
#include "promotion/promo_server.h"
#include "promotion/promotion.h"

namespace {

using testing_support::GameHarness;

// A host screen with a menu, as the selection and the activities are.
class Host : public loadAd {
public:
    static engine::RefPtr<Host> make() {
        engine::RefPtr<Host> host(new Host());
        host->init();
        host->m_menu = engine::Menu::create();
        host->addChild(host->m_menu.get());
        return host;
    }
    engine::Menu* menu() const { return m_menu.get(); }

private:
    Host() = default;
    engine::RefPtr<engine::Menu> m_menu;
};

// "text" sits above the screen at frame 0 and at the end of "exitOut", in the middle after "exitIn".
// With `touchingTiles` the two tiles share an edge (at x = 440 on screen).
std::string layout(bool promotion, bool touchingTiles = false) {
    std::string buttons =
        R"({"type":"sprite","name":"yes","pos":[150,60],"size":[120,60]},)"
        R"({"type":"sprite","name":"no","pos":[450,60],"size":[120,60]})";
    if (promotion)
        buttons += R"(,{"type":"sprite","name":"rateus","pos":[300,150],"size":[160,50]},)"
                   R"({"type":"sprite","name":"exitAd_0","pos":[160,300],"size":[200,200]},)"
                   R"({"type":"sprite","name":"exitAd_1","pos":[)" + std::string(touchingTiles ? "360" : "440") +
                   R"(,300],"size":[200,200]})";
    return R"({"format":"sls-layout","version":1,"root":{"type":"node","size":[960,640],"children":[)"
           R"({"type":"node","name":"text","actionTag":7001,"anchor":[0.5,0.5],"size":[600,420],"pos":[480,1200],)"
           R"("children":[)" +
           buttons +
           R"(]}]},"timeline":{"fps":60,"duration":48,"animations":[{"name":"exitIn","start":0,"end":24},)"
           R"({"name":"exitOut","start":24,"end":48}],"tracks":[{"actionTag":7001,"property":"position","keys":[)"
           R"({"frame":0,"value":[480,1200]},{"frame":24,"value":[480,320]},{"frame":48,"value":[480,1200]}]}]}})";
}

// Where the buttons are on screen when the dialog is open ("text" has its origin at (180, 110)).
constexpr engine::Vec2 kYes{330.0f, 170.0f};
constexpr engine::Vec2 kNo{630.0f, 170.0f};
constexpr engine::Vec2 kLeftTile{340.0f, 410.0f};
constexpr engine::Vec2 kRateUs{480.0f, 260.0f};

class ExitMenuTest : public ::testing::Test {
protected:
    ExitMenuTest() {
        m_harness.writeFile(exitMenu::kPlainLayout, layout(false));
        m_harness.writeFile(exitMenu::kPromotionLayout, layout(true));
        engine::Services::installHttp(std::make_unique<engine::HttpClient>(engine::HttpOptions{2.0, 1.0, 65536}));
        engine::Services::installDownloader(std::make_unique<engine::Downloader>());
        Promotion::instance()->resetForTest();
        // Nothing left to fetch: callForLinks sends nothing unless a test clears these.
        app::Settings::set(app::kDownloadAdImageComplete, true);
        app::Settings::set(app::kLaodingImages, true);
        app::Settings::set(app::kIsOnMain, false);
        app::Settings::set(app::kIsOnLoading, false);
    }
    ~ExitMenuTest() override { Promotion::instance()->resetForTest(); }

    void makeDialog() {
        m_scene = engine::Scene::create();
        m_host = Host::make();
        m_scene->addChild(m_host.get());
        m_dialog = exitMenu::createExitMenu(m_host->menu(), m_host.get());
        ASSERT_TRUE(m_dialog);
        m_host->addChild(m_dialog.get(), 10);
        m_harness.run(m_scene.get());
    }
    void key(engine::KeyCode code) {
        auto& d = engine::Director::getInstance().getEventDispatcher();
        d.queueKey(code, true);
        d.queueKey(code, false);
        m_harness.step();
    }
    void tap(engine::Vec2 p) {
        auto& d = engine::Director::getInstance().getEventDispatcher();
        d.queueTouch(engine::EventTouch::Phase::Began, 1, p);
        d.queueTouch(engine::EventTouch::Phase::Ended, 1, p);
        m_harness.step();
    }
    // Steps frames until `done` or a wall-clock deadline (answers come from a real server).
    bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(8)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void serveExitData() {
        m_server.set(Promotion::kExitRulesPath, {200, "ok"});
        Promotion::setBaseUrl(m_server.base());
        m_harness.writePng("exitSheet.png", 400, 400);
        app::Settings::set(app::kExitImagePath, m_harness.tempDir() + "exitSheet.png");
        app::Settings::set(app::kDownloadExitImageComplete, true);
        app::Settings::set(app::kRulesExitMetaResponce,
                           std::string("<ids>com.e.one,com.e.two,com.e.three,com.e.four</ids><img>u</img>"));
    }

    GameHarness m_harness;
    promotion::test::PromoServer m_server;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<Host> m_host;
    engine::RefPtr<exitMenu> m_dialog;
};

TEST_F(ExitMenuTest, PlainDialogOpensClosesAndQuits) {
    app::Settings::set(app::kDownloadExitImageComplete, false);
    makeDialog();
    EXPECT_FALSE(m_dialog->isNotReady());
    EXPECT_EQ(m_dialog->button("rateus"), nullptr);

    m_harness.clearCaptures();
    key(engine::KeyCode::Back);
    EXPECT_TRUE(m_dialog->isOpen());
    EXPECT_FALSE(app::Settings::get(app::kTouchState));
    EXPECT_FALSE(m_host->menu()->isEnabled());
    EXPECT_EQ(m_harness.sentMessageNames(), std::vector<std::string>{"hideAd"});
    m_harness.advance(0.5f);

    tap(kNo);
    EXPECT_FALSE(m_dialog->isOpen());
    EXPECT_TRUE(m_host->menu()->isEnabled());
    EXPECT_FALSE(app::Settings::get(app::kTouchState));
    m_harness.advance(0.4f);
    EXPECT_FALSE(app::Settings::get(app::kTouchState));
    m_harness.advance(0.15f);
    EXPECT_TRUE(app::Settings::get(app::kTouchState));
    m_harness.advance(0.5f);

    tap(kYes);  // closed: "yes" is out of reach
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    key(engine::KeyCode::Backspace);
    m_harness.advance(0.5f);
    tap(kYes);
    EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

// Opening and closing with the back key: the banner goes, and comes back unless the main menu has
// been shown in this installation or the loading screen is up (read again when the dialog closes).
struct BannerCase {
    bool onMain;
    bool loadingAtCreation;
    bool loadingAtClose;
    std::vector<std::string> messages;
};

class ExitMenuBannerTest : public ExitMenuTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(ExitMenuBannerTest, BackKeyTwice) {
    const BannerCase& c = GetParam();
    app::Settings::set(app::kDownloadExitImageComplete, false);
    app::Settings::set(app::kIsOnMain, c.onMain);
    app::Settings::set(app::kIsOnLoading, c.loadingAtCreation);
    makeDialog();
    m_harness.clearCaptures();
    key(engine::KeyCode::Back);
    app::Settings::set(app::kIsOnLoading, c.loadingAtClose);
    key(engine::KeyCode::Back);
    EXPECT_EQ(m_harness.sentMessageNames(), c.messages);
    EXPECT_FALSE(m_dialog->isOpen());
    key(engine::KeyCode::Enter);  // other keys do nothing
    EXPECT_FALSE(m_dialog->isOpen());
}

const std::vector<std::string> kHideShow{"hideAd", "showAd"};
const std::vector<std::string> kHideShowHide{"hideAd", "showAd", "hideAd"};
INSTANTIATE_TEST_SUITE_P(Banner, ExitMenuBannerTest,
                         ::testing::Values(BannerCase{false, false, false, kHideShow},
                                           BannerCase{true, false, false, kHideShowHide},
                                           BannerCase{false, true, true, kHideShowHide},
                                           BannerCase{false, false, true, kHideShowHide},
                                           BannerCase{false, true, false, kHideShow}),
                         [](const auto& info) {
                             const BannerCase& c = info.param;
                             return std::string(c.onMain ? "MainMenuShown" : "MainMenuNotShown") +
                                    (c.loadingAtCreation ? "LoadingAtCreation" : "") +
                                    (c.loadingAtClose ? "LoadingAtClose" : "");
                         });

TEST_F(ExitMenuTest, RateUsOpensTheGamesOwnStorePageAndCloses) {
    serveExitData();
    makeDialog();
    ASSERT_TRUE(stepUntil([&] { return !m_dialog->isNotReady(); }));
    ASSERT_NE(m_dialog->button("rateus"), nullptr);
    key(engine::KeyCode::Back);
    m_harness.advance(0.5f);
    tap(kRateUs);
    EXPECT_FALSE(m_dialog->isOpen());
    EXPECT_TRUE(m_host->menu()->isEnabled());
    const auto& opened = engine::Services::urlOpener().requests();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().url, "market://details?id=com.quillbrook.SunnyLagoonStylings");
    m_harness.advance(0.55f);
    EXPECT_TRUE(app::Settings::get(app::kTouchState));
}

TEST_F(ExitMenuTest, PromotionDialogChoosesARowAtEachOpeningAndOpensTheTilesApp) {
    serveExitData();
    // An answer that takes a while (0.6 s), so the first frames surely come before it.
    m_server.set(Promotion::kExitRulesPath, {200, "ok", false, 300});
    makeDialog();
    EXPECT_TRUE(m_dialog->isNotReady());
    // Before the answer the back key opens the plain dialog; the answer, come while it is open,
    // brings the promotion dialog at the next opening.
    key(engine::KeyCode::Back);
    EXPECT_TRUE(m_dialog->isOpen());
    EXPECT_EQ(m_dialog->button("exitAd_0"), nullptr);
    ASSERT_TRUE(stepUntil([&] { return !m_dialog->isNotReady(); }));
    EXPECT_TRUE(m_dialog->isOpen());
    EXPECT_EQ(m_dialog->button("exitAd_0"), nullptr);
    key(engine::KeyCode::Back);
    EXPECT_FALSE(m_dialog->isOpen());
    m_harness.advance(0.5f);
    key(engine::KeyCode::Back);
    ASSERT_NE(m_dialog->button("exitAd_0"), nullptr);
    EXPECT_TRUE(m_dialog->isOpen());
    key(engine::KeyCode::Back);
    EXPECT_FALSE(m_dialog->isOpen());

    std::set<int> rows;
    for (int i = 0; i < 40 && !(rows.size() == 2 && m_dialog->row() == 1 && m_dialog->isOpen()); ++i) {
        key(engine::KeyCode::Back);
        if (!m_dialog->isOpen()) continue;
        rows.insert(m_dialog->row());
        auto* left = static_cast<engine::Sprite*>(m_dialog->button("exitAd_0"));
        auto* right = static_cast<engine::Sprite*>(m_dialog->button("exitAd_1"));
        EXPECT_EQ(left->getTextureRect().origin.y, 200.0f * float(m_dialog->row()));
        EXPECT_EQ(right->getTextureRect().origin.x, 200.0f);
    }
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(m_dialog->isOpen());
    ASSERT_EQ(m_dialog->row(), 1);
    m_harness.advance(0.5f);
    tap(kLeftTile);
    m_harness.step();
    const auto& opened = engine::Services::urlOpener().requests();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().url, "market://details?id=com.e.three");
    EXPECT_FALSE(m_dialog->isOpen());
}

TEST_F(ExitMenuTest, ATapOnTheEdgeTwoTilesShareOpensOneLinkAndClosesOnce) {
    m_harness.writeFile(exitMenu::kPromotionLayout, layout(true, true));
    serveExitData();
    makeDialog();
    ASSERT_TRUE(stepUntil([&] { return !m_dialog->isNotReady(); }));
    key(engine::KeyCode::Back);
    ASSERT_TRUE(m_dialog->isOpen());
    m_harness.advance(0.5f);
    m_harness.clearCaptures();
    tap({440.0f, 410.0f});
    m_harness.step();
    EXPECT_EQ(engine::Services::urlOpener().requests().size(), 1u);
    const std::vector<std::string> sent = m_harness.sentMessageNames();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "showAd"), 1) << "the closing steps ran once";
    EXPECT_FALSE(m_dialog->isOpen());
}

TEST_F(ExitMenuTest, AServerThatNeverAnswersGivesThePlainDialog) {
    serveExitData();
    m_server.set(Promotion::kExitRulesPath, {200, "", true});
    makeDialog();
    EXPECT_TRUE(m_dialog->isNotReady());
    key(engine::KeyCode::Back);
    EXPECT_TRUE(m_dialog->isOpen()) << "the back key works at once";
    key(engine::KeyCode::Back);
    EXPECT_FALSE(m_dialog->isOpen());
    // The client's total time-out is 1 s: the wall-clock bound leaves room.
    ASSERT_TRUE(stepUntil([&] { return !m_dialog->isNotReady(); }));
    EXPECT_EQ(m_dialog->button("exitAd_0"), nullptr);
    m_harness.advance(0.5f);
    key(engine::KeyCode::Back);
    EXPECT_TRUE(m_dialog->isOpen());
}

}  // namespace

#endif
