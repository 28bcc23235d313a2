// Scene changes through a fade: the frames of the lifecycle hooks, input during the fade, release of
// the old scene, and scene changes requested from inside a touch handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "test_support/director_fixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Writes "<name>:<hook>@<frame>" for every lifecycle hook and every touch that begins on it.
class RecordingScene : public Scene {
public:
    static RefPtr<RecordingScene> create(std::string name, std::vector<std::string>* log) {
        return RefPtr<RecordingScene>(new RecordingScene(std::move(name), log));
    }
    void onEnter() override {
        Scene::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        record("entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        record("exitStart");
    }
    void onExit() override {
        Scene::onExit();
        record("exit");
    }
    void record(const std::string& what) {
        m_log->push_back(m_name + ":" + what + "@" + std::to_string(Director::getInstance().getFrameCount()));
    }

    std::function<void()> onTouch;  // run inside the touch handler

private:
    RecordingScene(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            record("touch");
            if (onTouch) onTouch();
            return false;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    }
    std::string m_name;
    std::vector<std::string>* m_log;
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { director().setAnimationInterval(kFrame); }
    void TearDown() override { director().reset(); }
    static Director& director() { return Director::getInstance(); }
    static void frames(int n) { testing_support::stepFrames(n, kFrame); }
    static void tap() {
        director().getEventDispatcher().queueTouch(EventTouch::Phase::Began, 1, {100.0f, 100.0f});
        director().getEventDispatcher().queueTouch(EventTouch::Phase::Ended, 1, {100.0f, 100.0f});
    }
    std::vector<std::string> log;
};

TEST_F(SceneLifecycleTest, FadeRequestedInATouchHandlerRunsItsHooksAtTheRightFrames) {
    auto a = RecordingScene::create("a", &log);
    auto b = RecordingScene::create("b", &log);
    WeakRef<RecordingScene> weakA(a.get());
    director().runWithScene(a);
    log.clear();
    bool enteredInsideHandler = true;
    Scene* rawA = a.get();
    a->onTouch = [&] {
        director().replaceScene(b, 0.4f);
        // Applied at the frame's fixed point, after the handlers, not here.
        enteredInsideHandler = b->isRunning() || director().getRunningScene() != rawA;
    };
    a = nullptr;  // the director holds it now

    tap();
    frames(1);
    EXPECT_FALSE(enteredInsideHandler);
    EXPECT_EQ(log, (std::vector<std::string>{"a:touch@1", "a:exitStart@1", "b:enter@1"}));
    EXPECT_TRUE(director().isInTransition());

    for (int frame = 2; frame <= 12; ++frame) {
        tap();  // input during the fade reaches nobody
        frames(1);
    }
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(weakA.expired());

    frames(1);  // frame 13: 12 frames of 1/30 s after the start
    EXPECT_EQ(log, (std::vector<std::string>{"a:touch@1", "a:exitStart@1", "b:enter@1", "a:exit@13",
                                             "b:entered@13"}));
    EXPECT_TRUE(weakA.expired());
    EXPECT_FALSE(director().isInTransition());

    tap();
    frames(1);
    EXPECT_EQ(log.back(), "b:touch@14");
}

TEST_F(SceneLifecycleTest, InstantChangeFromAHandlerSwapsScenesAtTheFixedPoint) {
    auto a = RecordingScene::create("a", &log);
    auto b = RecordingScene::create("b", &log);
    WeakRef<RecordingScene> weakA(a.get());
    director().runWithScene(a);
    log.clear();
    a->onTouch = [&] { director().replaceScene(b); };
    a = nullptr;
    // Two taps in one frame: the second still reaches the old scene, which is running until step 5.
    tap();
    tap();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:touch@1", "a:touch@1", "a:exitStart@1", "a:exit@1",
                                             "b:enter@1", "b:entered@1"}));
    EXPECT_TRUE(weakA.expired());
}

}  // namespace
}  // namespace engine
