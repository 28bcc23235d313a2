// A screen of the base chain for the framework's tests: it opens the chain's protected state and
// can be told to fail its initialisation.
#pragma once

#include "framework/coins.h"
#include "framework/load_ad.h"
#include "framework/screen_factory.h"
#include "test_support/game_harness.h"

namespace framework_test {

class TestScreen : public loadAd {
public:
    static constexpr const char* kScreenName = "TestScreen";
    static inline bool failInit = false;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<TestScreen>(); }
    static engine::RefPtr<TestScreen> create() { return framework::createScreen<TestScreen>(); }
    bool init() override { return loadAd::init() && !failInit; }

    using Animations::m_buttonSound;
    using Animations::m_coins;
    using Animations::m_completionSound;
    using Animations::m_explosion;
    using Animations::m_indication;
    using Animations::m_littleExplosion;
    using Animations::m_scratchTexts;
    using Animations::m_soundButton;
    using Animations::m_step;

private:
    friend struct framework::ScreenFactory;
    TestScreen() = default;
};

// A running scene holding one TestScreen; the harness steps it.
struct RunningScreen {
    explicit RunningScreen(testing_support::GameHarness& harness) {
        scene = TestScreen::createScene();
        screen = static_cast<TestScreen*>(scene->getChildren().at(0).get());
        harness.run(scene);
    }
    engine::RefPtr<engine::Scene> scene;
    TestScreen* screen = nullptr;  // owned by the scene
};

}  // namespace framework_test
