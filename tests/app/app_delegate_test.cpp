// The application delegate: what the launch sets up, and background/foreground stopping and
// restarting the frame loop with the same scene at the same point.
#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include "app/scene_catalogue.h"
#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"

namespace app {
namespace {

// Launches the delegate afresh for each test, with the real assets folder as resource root and the
// "policy" scene replaced by an empty one named "Probe". The tests then look at what the launch
// left in the Director and FileUtils singletons, and step frames by hand through mainLoop. Those
// singletons and the replaced factory outlive a test, so TearDown puts them back.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().reset();
        engine::FileUtils::getInstance().setResourceRoot(SLS_SOURCE_DIR "/assets");
        // Must come before the launch, which creates the first scene itself.
        overrideSceneFactory("policy", [] {
            auto scene = engine::Scene::create();
            scene->setName("Probe");
            return scene;
        });
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(m_delegate.applicationDidFinishLaunching());
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::FileUtils::getInstance().reset();
        overrideSceneFactory("policy", nullptr);
    }
    AppDelegate m_delegate;
};

TEST_F(AppDelegateTest, LaunchSetsTheViewTheFrameRateAndTheFirstScene) {
    engine::Director& d = engine::Director::getInstance();
    ASSERT_NE(d.getOpenGLView(), nullptr);
    EXPECT_EQ(d.getView().getDesignResolutionSize(), engine::Size(960, 640));
    EXPECT_EQ(d.getView().getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(d.getAnimationInterval(), 1.0f / 30.0f);
    EXPECT_EQ(d.getRunningScene()->getName(), "Probe");
    // The four folders, appended in order.
    const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_NE(paths[0].find("/Armatures/"), std::string::npos);
    EXPECT_NE(paths[3].find("/sounds/"), std::string::npos);
    // A 16:9 frame is stretched, with no borders.
    d.getView().setFrameSize(1920, 1080);
    // ExactFit scales each axis on its own: x by 1920 / 960 = 2, y by 1080 / 640 = 1.6875. The
    // visible part stays the whole design area.
    EXPECT_EQ(d.getVisibleSize(), engine::Size(960, 640));
    EXPECT_FLOAT_EQ(d.getView().getScaleY(), 1080.0f / 640.0f);
}

TEST_F(AppDelegateTest, AnAssetNamedByItsFileNameIsFoundInAnyFolder) {
    const auto& files = engine::FileUtils::getInstance();
    for (const char* name : {"main.csb", "btn-home.png", "bg.mp3", "coins/basket/basket.png"})
        EXPECT_FALSE(files.fullPathForFilename(name).empty()) << name;
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundResumesAtTheSamePoint) {
    engine::Director& d = engine::Director::getInstance();
    engine::Scene* scene = d.getRunningScene();
    auto mover = engine::Node::create();
    scene->addChild(mover);
    // 30 units in one second, so a frame of 1/30 s moves the node by 1 unit.
    mover->runAction(engine::MoveBy::create(1.0f, {30.0f, 0.0f}));
    for (int i = 0; i < 10; ++i) d.mainLoop(1.0f / 30.0f);
    const float x = mover->getPositionX();
    const uint64_t frames = d.getFrameCount();
    m_delegate.applicationDidEnterBackground();
    // Frames asked for in the background must neither move the node nor raise the frame count.
    for (int i = 0; i < 10; ++i) d.mainLoop(1.0f / 30.0f);
    EXPECT_EQ(mover->getPositionX(), x);
    EXPECT_EQ(d.getFrameCount(), frames);
    m_delegate.applicationWillEnterForeground();
    d.mainLoop(1.0f / 30.0f);
    EXPECT_EQ(d.getRunningScene(), scene);
    // One frame's worth of movement: the ten background calls are not caught up.
    EXPECT_NEAR(mover->getPositionX(), x + 1.0f, 1e-4f);
}

}  // namespace
}  // namespace app
