// The photo scene over the real assets: the captured picture stretched over the design area (and
// beyond its top by the banner's height), a placeholder when no picture was captured, save once
// (the capture, "savePhoto", the menu back), a failed capture that still brings the menu back,
// and home to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "settings/settings_keys.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/services/net/http_client.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/coins.h"
#include "promotion/promotion.h"
#include "scenes/game_play_scene_snap_shot.h"
#include "test_support/play_session.h"

namespace {

using testing_support::PlaySession;

// Button centres in design units. The first test compares them with the scene's layout, and the
// later ones tap there.
constexpr engine::Vec2 kHome{84.0f, 390.0f};
constexpr engine::Vec2 kSave{84.0f, 290.0f};

// Each test calls `prepare`, then `attachRenderer` if a capture has to be written, then `start`.
// The order matters: the renderer takes its size from the frame that `prepare` sets, and the scene
// is created against the files and settings already in place.
class SnapShotTest : public ::testing::Test {
protected:
    // The scene reference and the director's state go while the renderer still exists; then the
    // renderer is detached before it is destroyed, and the session goes last. Tests that never
    // attached a renderer skip the detach.
    void TearDown() override {
        m_scene = nullptr;
        engine::Director::getInstance().reset();
        if (m_renderer) m_renderer->detach();
        m_renderer.reset();
        m_session.reset();
    }

    // A session on a frame of this size, with the picture the cleaning camera would have left
    // (`pictureHeight` 0: none) and the banner height the bridge would have stored.
    void prepare(int frameWidth, int frameHeight, int pictureHeight, int bannerHeight) {
        // Comes first because the later steps write through this session's harness and settings.
        // The frame size follows at once, as `attachRenderer` reads it back from the view.
        m_session = std::make_unique<PlaySession>(std::string(SLS_SOURCE_DIR) + "/tests/scenes/data");
        engine::Director::getInstance().getView().setFrameSize(float(frameWidth), float(frameHeight));
        engine::Services::installHttp(std::make_unique<engine::HttpClient>());
        Promotion::instance()->resetForTest();
        // The picture is as wide as the frame, as a capture of the screen would be, and is stored
        // under the name the scene looks for.
        if (pictureHeight > 0)
            s().harness().writePng(GamePlaySceneSnapShot::kCapturedPicture, frameWidth, pictureHeight, {200, 40, 40, 255});
        app::Settings::set(app::kAdData, bannerHeight);
    }
    // Drawing attached, so that captures are written (the program always has it).
    void attachRenderer() {
        engine::Director& director = engine::Director::getInstance();
        const engine::Size frame = director.getView().getFrameSize();
        m_renderer = engine::Renderer::createHeadless(int(frame.width), int(frame.height));
        ASSERT_TRUE(m_renderer);
        m_renderer->attach(director);
    }
    // Returns the photo scene's layer, taken to be the first child and cast unchecked. The pointer
    // is borrowed from `m_scene`, so it must not be used after teardown.
    GamePlaySceneSnapShot* start() {
        m_scene = GamePlaySceneSnapShot::createScene();
        auto* photo = static_cast<GamePlaySceneSnapShot*>(m_scene->getChildren().at(0).get());
        s().harness().run(m_scene);
        return photo;
    }
    PlaySession& s() { return *m_session; }
    // Counts exact name matches among the messages the harness recorded, so a message sent twice
    // shows up as 2.
    int sent(const std::string& name) const {
        const auto names = m_session->harness().sentMessageNames();
        return int(std::count(names.begin(), names.end(), name));
    }
    // Matches a part of a line, so callers pass only the fixed words of a message and not its
    // variable details.
    bool logged(const std::string& part) const {
        for (const std::string& line : m_session->harness().debugLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<PlaySession> m_session;
    std::unique_ptr<engine::Renderer> m_renderer;
    engine::RefPtr<engine::Scene> m_scene;
};

TEST_F(SnapShotTest, ShowsTheCoinPopupWithTheBasketOffScreenAndThreePulsingButtons) {
    prepare(960, 640, 640, 0);
    GamePlaySceneSnapShot* photo = start();
    Coins* coins = photo->getCoins();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getLocalZOrder(), 6);
    // An x of -654 lies left of the design area, so the popup shows without its basket.
    EXPECT_EQ(coins->getBasket()->getPosition(), (engine::Vec2{-654.0f, 560.0f}));
    EXPECT_EQ(app::Settings::get(app::kCurrentLevel), 1);
    EXPECT_EQ(photo->getMenu()->getLocalZOrder(), 5);
    EXPECT_EQ(photo->getPhoto()->getLocalZOrder(), 0);
    EXPECT_EQ(photo->getHomeButton()->getPosition(), kHome);
    EXPECT_EQ(photo->getSaveButton()->getPosition(), kSave);
    EXPECT_FALSE(photo->getReplayButton()->isVisible());
    EXPECT_EQ(photo->getScaleY(), 1.0f);  // no banner squeeze
    s().advance(0.5f);
    // Half a second in, the popup need not be fully opaque; anything over 200 of 255 shows that
    // the fade-in has run.
    EXPECT_GT(coins->getPopup()->getOpacity(), 200);  // showScore is under way
    // The hidden replay button is included: its pulse runs although it can't be seen.
    for (auto* button : {photo->getHomeButton(), photo->getSaveButton(), photo->getReplayButton()})
        EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
}

// The expected heights follow 640 + picture height × banner / frame height. A picture as tall as
// its frame gains the banner's number unchanged: 640 + 1080 × 90 / 1080 = 730. The 640-high
// placeholder on the same frame gains less: 640 + 640 × 90 / 1080 ≈ 693.3.
struct ScaleCase {
    const char* name;
    int frameWidth, frameHeight;
    int pictureHeight;  // 0: no captured picture
    int banner;         // "adData", device pixels
    float width, height;  // the photo's size in design units
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// Uses `WithParamInterface` because `SnapShotTest` already derives from `::testing::Test`;
// `TestWithParam` would bring in that base a second time.
class PhotoScaleTest : public SnapShotTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PhotoScaleTest, CoversTheDesignAreaAndReachesAboveItByTheBanner) {
    const ScaleCase& c = GetParam();
    prepare(c.frameWidth, c.frameHeight, c.pictureHeight, c.banner);
    GamePlaySceneSnapShot* photo = start();
    EXPECT_EQ(photo->showsPlaceholder(), c.pictureHeight == 0);
    const engine::Rect box = photo->getPhoto()->getBoundingBox();
    // The lower left corner stays at the origin, so all the extra height from a banner goes above
    // the top edge.
    EXPECT_EQ(box.origin, (engine::Vec2{0.0f, 0.0f}));
    // A tolerance is needed because the sizes come out of float scaling, as with the placeholder's
    // 693.33.
    EXPECT_NEAR(box.size.width, c.width, 0.01f);
    EXPECT_NEAR(box.size.height, c.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PhotoScaleTest,
    ::testing::Values(ScaleCase{"DesignFrame", 960, 640, 640, 0, 960.0f, 640.0f},
                      ScaleCase{"LargeFrame", 1920, 1080, 1080, 0, 960.0f, 640.0f},
                      ScaleCase{"SmallFrame", 480, 320, 320, 0, 960.0f, 640.0f},
                      ScaleCase{"LargeFrameBanner", 1920, 1080, 1080, 90, 960.0f, 730.0f},
                      ScaleCase{"SmallFrameBanner", 480, 320, 320, 50, 960.0f, 690.0f},
                      // The placeholder (960 × 640) is scaled like a picture: b / frame height more.
                      ScaleCase{"PlaceholderBanner", 1920, 1080, 0, 90, 960.0f, 640.0f * (1.0f + 90.0f / 1080.0f)}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(SnapShotTest, WithoutACapturedPictureAPlaceholderStandsInAndIsLogged) {
    prepare(960, 640, 0, 0);
    GamePlaySceneSnapShot* photo = start();
    EXPECT_TRUE(photo->showsPlaceholder());
    ASSERT_NE(photo->getPhoto()->getTexture(), nullptr);
    EXPECT_TRUE(logged("a placeholder stands in"));
}

TEST_F(SnapShotTest, AnUndecodablePictureIsReplacedByThePlaceholder) {
    // A picture height of 0 leaves the folder without a picture, so the text written next is what
    // the scene finds under that name: the file exists but can't be decoded.
    prepare(960, 640, 0, 0);
    s().harness().writeFile(GamePlaySceneSnapShot::kCapturedPicture, "not a png");
    GamePlaySceneSnapShot* photo = start();
    EXPECT_TRUE(photo->showsPlaceholder());
    EXPECT_NEAR(photo->getPhoto()->getBoundingBox().size.width, 960.0f, 0.01f);
}

TEST_F(SnapShotTest, ARelativeWritableFolderStillFindsThePicture) {
    prepare(960, 640, 640, 0);
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path dir = s().harness().tempDir();
    // `tempDir()` ends in a separator, so the first `parent_path()` only strips that. For
    // "/tmp/abc/" the working directory becomes "/tmp" and the writable path becomes the relative
    // "abc".
    std::filesystem::current_path(dir.parent_path().parent_path());
    engine::FileUtils::getInstance().setWritablePath(dir.parent_path().filename().string());
    GamePlaySceneSnapShot* photo = start();
    // The working directory belongs to the whole process, so it is put back as soon as the scene
    // has started and before the check, or later tests would inherit it.
    std::filesystem::current_path(before);
    EXPECT_FALSE(photo->showsPlaceholder());
}

TEST_F(SnapShotTest, SaveCapturesWithTheMenuHiddenSendsSavePhotoOnceAndBringsTheMenuBack) {
    prepare(960, 640, 640, 0);
    attachRenderer();
    GamePlaySceneSnapShot* photo = start();
    const std::string picture = s().harness().tempDir() + GamePlaySceneSnapShot::kCapturedPicture;
    // `prepare` wrote a picture at this very path. Without removing it, the check that the file
    // exists would pass even if the capture wrote nothing.
    std::filesystem::remove(picture);

    // Taken before the press, so that the sounds of both the touch down and the touch up fall
    // within `effectsSince`.
    const uint64_t pressed = PlaySession::frame();
    s().down(kSave);
    s().up(kSave);  // the press; the capture is drawn at the end of this frame, then written aside
    EXPECT_EQ(s().effectsSince(pressed), (std::vector<std::string>{"sounds/selection.mp3", "sounds/camera.mp3"}));
    EXPECT_FALSE(photo->getSaveButton()->isEnabled());
    EXPECT_FALSE(photo->getMenu()->isVisible());
    // Stops one frame short of the report, to pin down that the menu stays hidden and no message
    // goes out early. The single step after it brings the report.
    s().step(engine::Renderer::kCaptureReportFrames - 1);
    EXPECT_FALSE(photo->getMenu()->isVisible()) << "hidden until the report";
    EXPECT_EQ(sent("savePhoto"), 0);
    s().step();  // the report, once the file is whole
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(sent("savePhoto"), 1);
    EXPECT_TRUE(photo->getMenu()->isVisible());
    EXPECT_EQ(photo->getSaveButton()->getNumberOfRunningActions(), 0u);  // still, so not asking for a tap

    // A second press does nothing at all.
    s().forget();
    // The recorded sounds were cleared just before, so an empty list afterwards means that this
    // tap made no sound; the message count stays at the one from the first press.
    s().tap(kSave);
    s().advance(0.5f);
    EXPECT_TRUE(s().effects().empty());
    EXPECT_EQ(sent("savePhoto"), 1);
    EXPECT_TRUE(photo->getMenu()->isVisible());
}

// Two ways for a capture to fail: with a renderer that can't write its file, and with no renderer
// to draw at all. Both must end in the same state.
struct FailureCase {
    const char* name;
    bool renderer;  // attached, writing into a folder that does not exist
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedCaptureTest : public SnapShotTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedCaptureTest, BringsTheMenuBackLogsAndSendsNothing) {
    prepare(960, 640, 640, 0);
    if (GetParam().renderer) attachRenderer();
    GamePlaySceneSnapShot* photo = start();
    // Changed only after `start`, so the scene has already loaded its picture from the real folder
    // and just the save meets the missing one.
    engine::FileUtils::getInstance().setWritablePath(s().harness().tempDir() + "missing/folder");
    s().tap(kSave);
    // Waits the full number of report frames, the same delay as a capture that succeeds.
    s().step(engine::Renderer::kCaptureReportFrames);
    EXPECT_TRUE(photo->getMenu()->isVisible());
    EXPECT_TRUE(logged("could not be captured"));
    EXPECT_EQ(sent("savePhoto"), 0);
    // A failed save also uses up the button: it stays disabled, and no second try is offered.
    EXPECT_FALSE(photo->getSaveButton()->isEnabled());
    // Home still leads out.
    s().tap(kHome);
    s().advance(0.5f);
    EXPECT_EQ(s().runningSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedCaptureTest,
                         ::testing::Values(FailureCase{"UnwritableFolder", true}, FailureCase{"NoDrawing", false}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SnapShotTest, HomeLeavesForTheMainMenuWithNoListenersLeft) {
    prepare(960, 640, 640, 0);
    GamePlaySceneSnapShot* photo = start();
    s().tap(kHome);
    EXPECT_EQ(s().effects().back().what, "sounds/selection.mp3");
    // Disabled by the press itself, before the transition has had any time to run.
    EXPECT_FALSE(photo->getHomeButton()->isEnabled());
    // The fade has begun: a save pressed now reaches nothing.
    s().forget();
    s().tap(kSave);
    // Home's own sound was cleared before the tap, so any entry here would come from the save
    // button.
    EXPECT_TRUE(s().effects().empty());
    s().advance(0.5f);
    EXPECT_EQ(s().runningSceneName(), "MainMenu");
}

}  // namespace
