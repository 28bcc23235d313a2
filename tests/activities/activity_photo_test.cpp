// The photo of the make-up and dress-up activities on a small host screen with a headless
// renderer: what is hidden for the picture and shown again, the picture on disk, "savePhoto", the
// flash and the sliding thumbnail, the camera enabled again; and a failed capture, which leaves the
// camera disabled and the rest shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "activities/activity_photo.h"
#include "bridge/recording_transport.h"
#include "engine/files/file_utils.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"
#include "test_support/activity_fixture.h"

namespace {

using activities::ActivityPhoto;
using testing_support::ActivityFixture;
using testing_support::PlaySession;

// The smallest screen that still has the parts ActivityPhoto works on: a camera button inside a
// menu, two overlay grids, a coins node and the two particle bursts taken from loadAd. A test
// calls photo->take(); the capture's outcome comes back through the callback given in init, which
// counts it in shots and passes it to photo->finish. The raw node pointers are views into this
// layer's child list, so they are good while the layer is.
class PhotoHost : public loadAd {
public:
    static constexpr const char* kScreenName = "PhotoHost";
    static engine::RefPtr<PhotoHost> create() { return framework::createScreen<PhotoHost>(); }
    bool init() override {
        if (!loadAd::init()) return false;
        m_explosion = renderExplosion(this, 13);
        m_littleExplosion = renderLittleExplosion(this, 13);
        auto cam = engine::MenuItemImage::create("btn-camera.png", "btn-camera.png", nullptr);
        cam->setPosition(800.0f, 580.0f);
        camera = cam.get();
        auto m = engine::Menu::create({camera});
        addChild(m, 12);
        menu = m.get();
        // Looping over the addresses of the fields makes three plain nodes and stores each in its
        // own field. The local reference ends with the iteration, so the node lives on through
        // addChild and not through the field.
        for (engine::Node** node : {&grid, &gridLeft, &coins}) {
            auto made = engine::Node::create();
            addChild(made, 2);
            *node = made.get();
        }
        // Parts takes the pointers as they are at this moment, so the photo object has to be built
        // after the camera, the menu, the coins and both bursts exist.
        photo = std::make_unique<ActivityPhoto>(
            *this, ActivityPhoto::Parts{camera, menu, coins, m_explosion, m_littleExplosion},
            [this](bool ok, const std::string& path) {
                // Counting before finish lets a test tell "the capture was reported" from "finish
                // did its work"; a failed capture raises shots as well.
                ++shots;
                photo->finish(ok, path);
            });
        // Both grids are hidden for the picture, but just gridLeft is in the second list, the one
        // shown again afterwards. The tests therefore expect gridLeft to return and grid to stay
        // closed.
        photo->setOverlays({grid, gridLeft}, {gridLeft});
        return true;
    }
    engine::MenuItemImage* camera = nullptr;
    engine::Node* menu = nullptr;
    engine::Node* grid = nullptr;
    engine::Node* gridLeft = nullptr;
    engine::Node* coins = nullptr;
    std::unique_ptr<ActivityPhoto> photo;
    int shots = 0;
    engine::ParticleSystem* explosion() const { return m_explosion; }

private:
    friend struct framework::ScreenFactory;
    PhotoHost() = default;
};

class ActivityPhotoTest : public ActivityFixture<PhotoHost> {
protected:
    // The flash picture is written and the renderer attached before the screen is made and
    // started. The ASSERT wrappers matter because a fatal failure inside a helper returns from
    // that helper alone; without them SetUp would go on with no screen.
    void SetUp() override {
        openSession();
        s().harness().writePng("flash.png", 960, 640);
        ASSERT_NO_FATAL_FAILURE(attachRenderer());
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        start();
    }
    PhotoHost& host() const { return screen(); }
    // Counts over the whole session and reads the session rather than the screen, so it still
    // works once the screen is gone.
    int savePhotos() const {
        auto names = m_session->harness().sentMessageNames();
        return static_cast<int>(std::count(names.begin(), names.end(), "savePhoto"));
    }
    // Leaves grid out on purpose, since it is not meant to come back.
    bool allShown() const {
        return host().menu->isVisible() && host().coins->isVisible() && host().explosion()->isVisible() &&
               host().gridLeft->isVisible();
    }
};

TEST_F(ActivityPhotoTest, APictureIsSavedOnceAndTheThumbnailSlidesAwayBeforeTheCameraReturns) {
    // Starting from 0.9 makes the later check for 1.0 meaningful: take() itself has to undo the
    // squeeze for the picture.
    host().setScaleY(0.9f);  // as a banner squeeze leaves it
    const uint64_t pressed = PlaySession::frame();
    host().photo->take();
    EXPECT_FALSE(host().camera->isEnabled());
    EXPECT_EQ(m_session->effectsSince(pressed), std::vector<std::string>{"sounds/camera.mp3"});
    EXPECT_FALSE(host().menu->isVisible());
    EXPECT_FALSE(host().coins->isVisible());
    EXPECT_FALSE(host().grid->isVisible());
    EXPECT_FLOAT_EQ(host().getScaleY(), 1.0f);
    // The report needs kCaptureReportFrames + 1 frames in all. Stopping one short proves that
    // nothing arrives early.
    m_session->step(engine::Renderer::kCaptureReportFrames);  // drawn; written aside; not yet reported
    EXPECT_EQ(host().shots, 0);
    m_session->step(1);  // reported at this frame's start
    ASSERT_EQ(host().shots, 1);
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance().getWritablePath() + "GalleryImageName.png"));
    EXPECT_TRUE(allShown());
    EXPECT_FALSE(host().grid->isVisible()) << "the grid stays closed";
    EXPECT_EQ(savePhotos(), 1);
    engine::Sprite* thumbnail = host().photo->getThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_FLOAT_EQ(thumbnail->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(thumbnail->getScaleY(), 0.5f);  // no banner height is known
    EXPECT_EQ(thumbnail->getPosition(), (engine::Vec2{480, 320}));
    // The thumbnail's life is sampled at three times after the report: at 1.2 s it is already
    // below its start at y 320 with the camera still off, at 1.35 s it is down to scale 0.2 and
    // the camera is back, and at 1.55 s it is gone.
    m_session->advance(1.2f);
    EXPECT_FALSE(host().camera->isEnabled());
    EXPECT_LT(thumbnail->getPositionY(), 320.0f);
    m_session->advance(0.15f);
    EXPECT_TRUE(host().camera->isEnabled());
    EXPECT_FLOAT_EQ(thumbnail->getScale(), 0.2f);
    m_session->advance(0.2f);
    EXPECT_EQ(host().photo->getThumbnail(), nullptr);
    EXPECT_EQ(savePhotos(), 1);
}

TEST_F(ActivityPhotoTest, AFailedCaptureLeavesTheCameraDisabledAndShowsTheRest) {
    // Folders cannot be created under /proc, so the picture is drawn but cannot be written.
    engine::FileUtils::getInstance().setWritablePath("/proc/no-such-folder/");
    host().photo->take();
    m_session->step(1 + engine::Renderer::kCaptureReportFrames);
    ASSERT_EQ(host().shots, 1);
    EXPECT_TRUE(allShown());
    EXPECT_EQ(savePhotos(), 0);
    EXPECT_EQ(host().photo->getThumbnail(), nullptr);
    // Well past the 1.35 s at which a successful photo has its camera back, so a late enabling
    // would show here.
    m_session->advance(2.0f);
    EXPECT_FALSE(host().camera->isEnabled());
}

TEST_F(ActivityPhotoTest, WithoutARendererTheCaptureFailsTheSameWay) {
    // Undoes what SetUp attached. The failure is then reported after a single frame, without the
    // wait for a drawn picture.
    m_renderer->detach();
    host().photo->take();
    m_session->step(1);
    ASSERT_EQ(host().shots, 1);
    EXPECT_TRUE(allShown());
    EXPECT_EQ(savePhotos(), 0);
    EXPECT_FALSE(host().camera->isEnabled());
}

TEST_F(ActivityPhotoTest, AScreenGoneBeforeTheReportHearsNothing) {
    host().photo->take();
    m_session->step(1);  // drawn; the report waits in the queue
    m_scene->removeAllChildren();
    // Clears the fixture's pointer too, so that nothing later in the test reaches the removed
    // screen through it.
    m_screen = nullptr;
    m_session->step(engine::Renderer::kCaptureReportFrames);  // the completion runs and finds no screen
    EXPECT_EQ(savePhotos(), 0);
}

}  // namespace
