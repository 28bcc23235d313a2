// The base chain's construction state, the screen factory, the screen switch and the sound button.
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "settings/settings_keys.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

// Each test gets its own harness, declared here so that it outlives the screens and scenes a test
// body holds in local variables.
class ScreenTest : public ::testing::Test {
protected:
    // The flag is static, so it would carry over into later tests and make their screens fail to
    // initialise. Resetting it here works even when a fatal assertion leaves the test body early.
    void TearDown() override { TestScreen::failInit = false; }
    GameHarness harness;
};

// The store and the volume start at values that differ from the expected ones, so a constructor
// that left them alone would fail.
TEST_F(ScreenTest, ConstructionSetsTheSharedStateFromTheStore) {
    app::Settings::set(app::kTouchState, false);
    app::Settings::set(app::kSound, true);
    // 0.3 is neither of the two expected volumes: 1 with the sound on, 0 with it off.
    harness.audio().setMusicVolume(0.3f);
    auto screen = TestScreen::create();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(app::Settings::get(app::kTouchState));
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_EQ(screen->getStep(), 0);
    EXPECT_EQ(screen->m_buttonSound, "selection.mp3");
    EXPECT_EQ(screen->m_completionSound, "completion.mp3");
    for (const std::string& text : screen->m_scratchTexts) EXPECT_TRUE(text.empty());
    EXPECT_TRUE(screen->isSoundOn());
    EXPECT_FLOAT_EQ(harness.audio().musicVolume(), 1.0f);
    EXPECT_EQ(screen->m_coins, nullptr);
    EXPECT_EQ(screen->m_explosion, nullptr);

    // The first screen is still alive; building a second one is what applies the changed setting
    // to the shared music volume.
    app::Settings::set(app::kSound, false);
    auto silent = TestScreen::create();
    EXPECT_FALSE(silent->isSoundOn());
    EXPECT_FLOAT_EQ(harness.audio().musicVolume(), 0.0f);

    // Disabling is checked in the stored setting, enabling in the screen's own answer.
    screen->disableSceneTouch();
    EXPECT_FALSE(app::Settings::get(app::kTouchState));
    screen->enableTouch();
    EXPECT_TRUE(screen->isTouchEnabled());
}

TEST_F(ScreenTest, FactoryNamesTheSceneAfterTheScreenAndEmptiesTheTextureCache) {
    // A texture is cached first; otherwise the size of 0 below would prove nothing.
    harness.writePng("cached.png", 4, 4);
    ASSERT_NE(engine::TextureCache::getInstance().addImage("cached.png"), nullptr);
    auto scene = TestScreen::createScene();
    EXPECT_EQ(scene->getName(), "TestScreen");
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TestScreen*>(scene->getChildren()[0].get()), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().size(), 0u);

    // When init fails, create gives null, but createScene still returns a scene, with no child in
    // it.
    TestScreen::failInit = true;
    EXPECT_FALSE(TestScreen::create());
    EXPECT_EQ(TestScreen::createScene()->getChildrenCount(), 0u);
}

TEST_F(ScreenTest, RunSceneFadesThroughBlackForFourTenths) {
    RunningScreen running(harness);
    auto next = TestScreen::createScene();
    running.screen->runScene(next);
    harness.step();
    EXPECT_TRUE(engine::Director::getInstance().isInTransition());
    EXPECT_EQ(engine::Director::getInstance().getFadeColor(), engine::Color3B::black());
    // At 30 frames a second, 0.4 s is 12 frames. One step has run, so this reaches frame 11, still
    // fading; the next two reach 13, past the end.
    harness.step(GameHarness::framesFor(0.4f) - 2);
    EXPECT_TRUE(engine::Director::getInstance().isInTransition());
    harness.step(2);
    EXPECT_FALSE(engine::Director::getInstance().isInTransition());
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), next.get());
}

TEST_F(ScreenTest, ScreenWithATutorialHandIsDestroyedWithIt) {
    harness.writePng("indication/hand-XS.png", 8, 8);
    engine::WeakRef<TestScreen> screen;
    engine::WeakRef<engine::Sprite> hand, circle;
    {
        // This block drops the test's own strong reference to the scene, leaving weak ones to
        // observe with.
        RunningScreen running(harness);
        running.screen->m_indication = std::make_unique<Indication>(running.screen, 5);
        running.screen->m_indication->showIndication({100.0f, 100.0f}, 10, 0, 0.3f);
        harness.step(3);
        screen.reset(running.screen);
        // The hand and circle are fetched through the screen's indication, so this has to happen
        // while the screen lives.
        hand.reset(running.screen->m_indication->getHand());
        circle.reset(running.screen->m_indication->getCircle());
    }
    // The running scene still holds them, the hand's endless swing among them.
    ASSERT_FALSE(screen.expired() || hand.expired() || circle.expired());
    engine::Director::getInstance().reset();  // releases the scene, the screen and its hand
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(hand.expired()) << "the swinging hand outlives its screen";
    EXPECT_TRUE(circle.expired());
}

// ---- sound button

std::string normalImageFile(engine::MenuItemImage* button) {
    // A missing sprite or texture yields an empty string, so the caller's comparison fails instead
    // of dereferencing null.
    auto* sprite = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}
std::string selectedImageFile(engine::MenuItemImage* button) {
    auto* sprite = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}
// The length test comes first because the sizes are unsigned: a 2-character text and a 3-character
// tail would make the start position wrap round to a huge number.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class SoundButtonTest : public ScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundButtonTest, TwoPressesRestoreKeyImageAndVolumeAndEffectsPlayThroughout) {
    const bool startOn = GetParam();
    harness.writePng("btn-sounfOn.png", 40, 40);
    harness.writePng("btn-soundOff.png", 42, 42);
    // Set before the screen exists, since construction reads the setting.
    app::Settings::set(app::kSound, startOn);
    RunningScreen running(harness);
    TestScreen* screen = running.screen;
    engine::RefPtr<engine::MenuItemImage> button = screen->getSoundButton({900.0f, 600.0f});
    screen->m_soundButton = button;
    auto menu = engine::Menu::create(std::vector<engine::MenuItem*>{button.get()});
    menu->setPosition(0.0f, 0.0f);
    screen->addChild(menu);
    EXPECT_EQ(button->getPosition(), (engine::Vec2{900.0f, 600.0f}));

    // Each call also plays one effect, which the count at the end of the test relies on.
    auto expectState = [&](bool on) {
        const char* image = on ? "btn-sounfOn.png" : "btn-soundOff.png";
        EXPECT_EQ(app::Settings::get(app::kSound), on);
        EXPECT_EQ(screen->isSoundOn(), on);
        EXPECT_TRUE(endsWith(normalImageFile(button), image)) << normalImageFile(button);
        EXPECT_TRUE(endsWith(selectedImageFile(button), image)) << selectedImageFile(button);
        EXPECT_FLOAT_EQ(harness.audio().musicVolume(), on ? 1.0f : 0.0f);
        EXPECT_NE(screen->playEffect("selection.mp3", false), 0u);  // the switch never silences effects
    };
    expectState(startOn);
    button->activate();
    expectState(!startOn);
    // Another button's press is ignored.
    auto other = engine::MenuItemImage::create("btn-sounfOn.png", "btn-sounfOn.png", nullptr);
    // The callback is called directly with a button that is not the stored one; setting, images
    // and volume must stay as the first press left them.
    screen->menuSoundCallback(other);
    expectState(!startOn);
    button->activate();
    expectState(startOn);
    // Four calls of expectState played one effect each, so the presses themselves recorded none.
    EXPECT_EQ(harness.audio().playedEffects().size(), 4u);
}

// Starting on runs on, off, on; starting off runs off, on, off.
INSTANTIATE_TEST_SUITE_P(StartingState, SoundButtonTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("On") : std::string("Off"); });

}  // namespace
}  // namespace framework_test
