// The main menu: creation (buttons, edge box, butterflies, girls), entry (music only with the sound
// switch on, band, banner flags, panel), the title call-back after whole seconds, touches that move
// the pupils and snap them back, more-fun, and play (one press only, the banner request, "showAd").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/screen_parts.h"
#include "promotion/main_ad.h"
#include "promotion/promotion.h"
#include "scenes/main_menu.h"
#include "scenes/physics_world.h"
#include "scenes/support/menu_fixtures.h"
#include "settings/settings_keys.h"

namespace {

using engine::EventTouch;

// Runs the menu in the headless harness, where time moves only when a test steps or advances
// frames. Sounds, messages and opened links are captured for the checks.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new client for each test, and a Promotion reset to its start, because the menu brings
        // in the promotion panel.
        engine::Services::installHttp(std::make_unique<engine::HttpClient>());
        Promotion::instance()->resetForTest();
        menus_test::writeMenuFixtures(harness);
        for (const char* image : {"mainMenu/play-button.png", "mainMenu/morefun.png", "btn-sounfOn.png", "btn-soundOff.png"})
            harness.writePng(image, 100, 100);
    }
    // The director lets go of its scenes while the recorder and the harness still exist.
    void TearDown() override {
        engine::Director::getInstance().reset();
        recorder.reset();
    }

    // A running main menu, entered at once (no fade) in the first frame.
    MainMenu* start(bool soundOn = true) {
        // Written before the scene is entered, because entry decides by this switch whether music
        // starts.
        app::Settings::set(app::kSound, soundOn);
        scene = MainMenu::createScene();
        EXPECT_EQ(scene->getChildrenCount(), 1u);
        // The cast is unchecked and relies on the menu being the scene's only child. The pointer
        // stays valid as long as the scene member holds the scene.
        auto* menu = static_cast<MainMenu*>(scene->getChildren().at(0).get());
        harness.run(scene);
        return menu;
    }
    // A touch is only queued here and delivered by the step, so each touch costs one frame and a
    // tap two.
    void touch(EventTouch::Phase phase, engine::Vec2 p) {
        engine::Director::getInstance().getEventDispatcher().queueTouch(phase, 0, p);
        harness.step();
    }
    void tap(engine::Vec2 p) {
        touch(EventTouch::Phase::Began, p);
        touch(EventTouch::Phase::Ended, p);
    }
    // Effects since the last clearCaptures.
    std::vector<std::string> effects() const {
        // Collected in the order played, which lets a test compare the whole list and so notice a
        // second, unwanted sound.
        std::vector<std::string> files;
        for (const auto& e : harness.audioEvents())
            if (e.kind == engine::AudioEvent::Kind::Effect) files.push_back(e.file);
        return files;
    }
    std::vector<std::string> musicPlays() const {
        std::vector<std::string> files;
        for (const auto& e : harness.audioEvents())
            if (e.kind == engine::AudioEvent::Kind::MusicPlay) files.push_back(e.file);
        return files;
    }

    // Members are destroyed in reverse order, so the scene is released before the recorder and the
    // harness.
    testing_support::GameHarness harness;
    std::unique_ptr<menus_test::FlowRecorder> recorder = std::make_unique<menus_test::FlowRecorder>();
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(MainMenuTest, CreationPlacesButtonsEdgeBoxAndStartsButterfliesTwoTenthsApart) {
    MainMenu* menu = start();
    EXPECT_EQ(menu->getPlayButton()->getPosition(), (engine::Vec2{355.0f, 222.0f}));
    EXPECT_EQ(menu->getMoreFunButton()->getPosition(), (engine::Vec2{240.0f, 100.0f}));
    // The delay is picked from two values, so both are accepted.
    EXPECT_TRUE(menu->getMoreFunDelay() == 5.0f || menu->getMoreFunDelay() == 6.0f);
    EXPECT_EQ(menu->getMenu()->getLocalZOrder(), framework::kMenuZ);

    auto& world = static_cast<PhysicsScene*>(scene.get())->getPhysicsWorld();
    ASSERT_EQ(world.getBodies().size(), 1u);
    EXPECT_EQ(world.getBodies()[0]->getBoxSize(), (engine::Size{960.0f, 840.0f}));
    EXPECT_EQ(world.getBodies()[0]->getBorderWidth(), 3.0f);
    // The box is a fixed border around the scene, not a body that moves.
    EXPECT_FALSE(world.getBodies()[0]->isDynamic());

    // Butterfly i starts in frame 3 + 6i (0.1 s + 0.2 s × i); the first two fly, the rest idle.
    std::vector<long> started(12, -1);
    // The check comes before the step because start has already run frame 1. At 30 frames a
    // second, 0.1 s is 3 frames and 0.2 s is 6, so the last butterfly starts in frame 3 + 6 × 11 =
    // 69, inside the 75 watched.
    for (long frame = 1; frame <= 75; ++frame) {
        for (int i = 0; i < 12; ++i)
            if (started[size_t(i)] < 0 && menu->getButterflyTimeline(i)->isPlaying()) started[size_t(i)] = frame;
        harness.step();
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(started[size_t(i)], 3 + 6 * i) << "butterfly " << i;
        // The start frame tells the two animations apart: 0 for flying, 30 for idling.
        EXPECT_EQ(menu->getButterflyTimeline(i)->getStartFrame(), i < 2 ? 0 : 30) << "butterfly " << i;
        EXPECT_TRUE(menu->getButterflyTimeline(i)->isLooping());
    }
}

TEST_F(MainMenuTest, EntryWritesBannerFlagsHidesTheBannerAndAddsThePanel) {
    // Set to the opposite first, so that the true found below must come from the entry.
    app::Settings::set(app::kIsOnMain, false);
    MainMenu* menu = start();
    EXPECT_TRUE(app::Settings::get(app::kBannerAllowed));
    EXPECT_TRUE(app::Settings::get(app::kIsOnMain));
    // The whole list is compared, so entry may send this one message and no other.
    EXPECT_EQ(harness.sentMessageNames(), std::vector<std::string>{"hideAd"});
    EXPECT_EQ(menu->getScaleY(), 1.0f);
    bool panel = false;
    bool band = false;
    // The panel is known by its type and layer. The band is found by its layer, position and scale
    // together.
    for (const auto& child : menu->getChildren()) {
        if (dynamic_cast<mainAd*>(child.get()) && child->getLocalZOrder() == framework::kDialogZ) panel = true;
        if (child->getLocalZOrder() == framework::kBandZ && child->getPosition() == framework::kBandPosition &&
            child->getScaleX() == framework::kBandScale.x && child->getScaleY() == framework::kBandScale.y)
            band = true;
    }
    EXPECT_TRUE(panel);
    EXPECT_TRUE(band);
    EXPECT_EQ(musicPlays(), std::vector<std::string>{"bg.mp3"});
}

TEST_F(MainMenuTest, SoundOffStartsNoMusicButGreetingAndVoicesStillPlay) {
    start(false);
    // Six seconds are enough for both sounds: the greeting at 1 s and the first voice at 1 + 4 = 5
    // s at the latest.
    harness.advance(6.0f);  // title call-back after 1 s, then a voice clip every 3 or 4 s
    EXPECT_TRUE(musicPlays().empty());
    const std::vector<std::string> effects = harness.playedEffectFiles();
    // An assert, because the two entries are read by index just below.
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[0], "welcome.mp3");
    // The clip is not fixed, so only the start of its file name is compared.
    EXPECT_EQ(effects[1].rfind("expression/e", 0), 0u);
}

TEST_F(MainMenuTest, TitleCallBackWaitsWholeSecondsOfTheTitle) {
    MainMenu* menu = start();
    // A 45-frame title waits 1 s (30 frames), not 1.5 s.
    harness.step(28);
    EXPECT_EQ(menu->getTitleParticles(), nullptr);
    harness.step();
    // Stops on null, since the particles are dereferenced next. They sit in the middle of the
    // title, which is their parent.
    ASSERT_NE(menu->getTitleParticles(), nullptr);
    const engine::Node* title = menu->getTitleParticles()->getParent();
    EXPECT_EQ(menu->getTitleParticles()->getPosition(),
              (engine::Vec2{title->getContentSize().width / 2.0f, title->getContentSize().height / 2.0f}));
}

TEST_F(MainMenuTest, PupilsFollowTheFingerAndSnapBack) {
    MainMenu* menu = start();
    // The rest positions are read before any touch, as both the direction checks and the exact
    // return are measured against them.
    const engine::Vec2 rest1 = menu->getEyeRest(1);
    const engine::Vec2 rest2 = menu->getEyeRest(2);
    // Up and to the right of both eyes, so x and y must grow. The later move to the lower left
    // must bring the pupil past its rest position, not just back to it.
    touch(EventTouch::Phase::Began, {900.0f, 600.0f});
    EXPECT_TRUE(menu->getLittleExplosion()->isActive());
    EXPECT_EQ(menu->getLittleExplosion()->getPosition(), (engine::Vec2{900.0f, 600.0f}));
    EXPECT_GT(menu->getEye(1)->getPositionX(), rest1.x);
    EXPECT_GT(menu->getEye(1)->getPositionY(), rest1.y);
    EXPECT_GT(menu->getEye(2)->getPositionX(), rest2.x);
    touch(EventTouch::Phase::Moved, {100.0f, 100.0f});
    EXPECT_EQ(menu->getLittleExplosion()->getPosition(), (engine::Vec2{100.0f, 100.0f}));
    EXPECT_LT(menu->getEye(1)->getPositionX(), rest1.x);
    touch(EventTouch::Phase::Ended, {100.0f, 100.0f});
    EXPECT_FALSE(menu->getLittleExplosion()->isActive());
    // Compared exactly in the same frame as the lift: the pupils jump back and do not glide.
    EXPECT_EQ(menu->getEye(1)->getPosition(), rest1);
    EXPECT_EQ(menu->getEye(2)->getPosition(), rest2);
}

TEST_F(MainMenuTest, MoreFunOpensTheMakersPageAndTheMenuStays) {
    start();
    // Drops what the entry captured, so that the single sound below is the button's.
    harness.clearCaptures();
    tap({240.0f, 100.0f});
    const auto& requests = engine::Services::urlOpener().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "market://search?q=pub:QuillBrook");
    EXPECT_EQ(effects(), std::vector<std::string>{"selection.mp3"});
    // The link opens outside the game, so the same scene must still be running.
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene.get());
}

TEST_F(MainMenuTest, PlayOnceRemovesListenersSquashesAndRequestsTheBanner) {
    MainMenu* menu = start();
    harness.advance(1.0f);  // the play button has popped up
    tap({480.0f, 180.0f});  // "OK" of the panel's notice, which lies over the play button
    harness.advance(1.0f);
    harness.clearCaptures();
    tap({355.0f, 222.0f});
    // The first press removes the listeners at once, long before the scene changes. That is what
    // makes the second tap below harmless.
    EXPECT_EQ(engine::Director::getInstance().getEventDispatcher().getListenerCount(), 0u);
    EXPECT_FALSE(menu->getPlayButton()->isEnabled());
    tap({355.0f, 222.0f});  // no second effect
    EXPECT_EQ(effects(), std::vector<std::string>{"selection.mp3"});
    // The two taps took four frames, about 0.13 s, so at most 0.43 s have passed since the press,
    // still short of the 0.45 s. The 0.2 s added later go past it.
    harness.advance(0.3f);
    EXPECT_TRUE(harness.sentMessageNames().empty());  // the squash takes 0.45 s
    EXPECT_TRUE(app::Settings::get(app::kIsOnMain));
    harness.advance(0.2f);
    // The menu's own two messages come first; the selection it opens then asks for the banner too.
    std::vector<std::string> sent = harness.sentMessageNames();
    ASSERT_GE(sent.size(), 2u);
    // Cut to two entries after the size check, because what the next scene sends is not the
    // subject here.
    sent.resize(2);
    EXPECT_EQ(sent, (std::vector<std::string>{"loadAdMobBanner", "showAd"}));
    EXPECT_FALSE(app::Settings::get(app::kIsOnMain));
    EXPECT_TRUE(engine::Director::getInstance().isInTransition());
    // The end value of the squash: the button keeps it while the transition runs.
    EXPECT_EQ(menu->getPlayButton()->getScaleX(), 0.7f);
}

// The repository's own layouts carry every node the menu looks up.
TEST(MainMenuAssetsTest, TheRealAssetsGiveACompleteMenu) {
    // No fixtures are written in this test, so the lookups below depend on the real layouts.
    testing_support::GameHarness harness;
    engine::Services::installHttp(std::make_unique<engine::HttpClient>());
    Promotion::instance()->resetForTest();
    engine::RefPtr<engine::Scene> scene = MainMenu::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* menu = static_cast<MainMenu*>(scene->getChildren().at(0).get());
    harness.run(scene);
    EXPECT_NE(menu->getEye(1), nullptr);
    EXPECT_NE(menu->getBlink(2), nullptr);
    // Time for the title call-back, which creates the particles only after the title's whole
    // seconds.
    harness.advance(3.0f);
    EXPECT_NE(menu->getTitleParticles(), nullptr);
    // The scene and the harness are locals here, so the director has to release the scene before
    // they are destroyed.
    engine::Director::getInstance().reset();
}

}  // namespace
