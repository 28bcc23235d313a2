// The interstitial loading screen of loadAd in a running scene: its composition, the course of each
// use case (messages, bar, end of the screen), the Java part's two answers, and the values of the
// rules text that the course holds to sensible ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/ndk_helper.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/progress_bar.h"
#include "framework/load_ad.h"
#include "settings/settings_keys.h"
#include "test_support/game_harness.h"

namespace {

using testing_support::GameHarness;

// An activity: a screen with a button menu.
class Activity : public loadAd {
public:
    static engine::RefPtr<Activity> make() {
        engine::RefPtr<Activity> activity(new Activity());
        activity->init();
        activity->m_menu = engine::Menu::create();
        activity->addChild(activity->m_menu.get());
        return activity;
    }
    engine::Menu* menu() const { return m_menu.get(); }
    using loadAd::m_adBarPosition;
    using loadAd::m_adTextBackgroundPosition;
    using loadAd::m_adTitle;

private:
    Activity() = default;
    engine::RefPtr<engine::Menu> m_menu;
};

// Positions computed in float arithmetic: compared to within a few units in the last place.
void expectAt(engine::Vec2 actual, float x, float y) {
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class LoadingScreenTest : public ::testing::Test {
protected:
    // Puts the screen up as an activity does while it initialises, then runs the scene.
    void start() {
        m_scene = engine::Scene::create();
        m_activity = Activity::make();
        m_scene->addChild(m_activity.get());
        m_activity->loadInterAd(m_activity.get(), m_activity->menu());
        m_harness.run(m_scene.get());
    }
    void answer(const std::string& name) {
        NDKHelper::receiveFromJava(R"({"calling_method_name":")" + name + R"("})");
        m_harness.step(2);
    }
    bool sent(const std::string& name) const { return contains(m_harness.sentMessageNames(), name); }
    bool logged(const std::string& line) const { return contains(m_harness.debugLines(), line); }
    bool up() const { return m_activity->isLoadingScreenUp(); }
    float bar() const { return m_activity->loadingProgressBar()->getPercentage(); }

    GameHarness m_harness;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<Activity> m_activity;
};

TEST_F(LoadingScreenTest, CompositionOverTheActivity) {
    start();
    engine::Node* container = m_activity->loadingScreen();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParent(), m_activity.get());
    EXPECT_EQ(container->getLocalZOrder(), loadAd::kLoadingScreenZ);
    EXPECT_EQ(container->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
    expectAt(m_activity->m_adBarPosition, 480.0f, 102.4f);
    expectAt(m_activity->m_adTextBackgroundPosition, 480.0f, 403.2f);

    // Children of the container by z-order: background 1, text background / bar / particles 2, strip 3.
    int backgrounds = 0, bars = 0, strips = 0, particles = 0;
    for (const auto& ref : container->getChildren()) {
        engine::Node* child = ref.get();
        if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(child)) {
            ++particles;
            EXPECT_EQ(child->getLocalZOrder(), 2);
            expectAt(child->getPosition(), 480.0f, 403.2f);
            EXPECT_TRUE(emitter->isActive());
        } else if (dynamic_cast<engine::ProgressBar*>(child)) {
            ++bars;
            EXPECT_EQ(child->getLocalZOrder(), 2);
            expectAt(child->getPosition(), 480.0f, 102.4f);
        } else if (child->getLocalZOrder() == 1) {
            ++backgrounds;
            EXPECT_EQ(child->getPosition(), engine::Vec2(480.0f, 320.0f));
            EXPECT_EQ(child->getRotation(), 0.0f);
        } else if (child->getLocalZOrder() == 3) {
            ++strips;
            expectAt(child->getPosition(), 480.0f, 102.4f);
        }
    }
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(strips, 1);
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(bar(), 0.0f);

    // The title: up 10 in 1 s while it sways right 5 in 2.1 s; back at its height after 2 s.
    engine::Node* title = m_activity->m_adTitle;
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getParent(), nullptr);
    const engine::Size text = title->getParent()->getContentSize();
    const engine::Vec2 rest{text.width * 0.5f, float(text.height * 0.5 - text.height * 3.7 / 100)};
    m_harness.advance(1.0f);
    EXPECT_NEAR(title->getPosition().y - rest.y, 10.0f, 0.7f);
    EXPECT_NEAR(title->getPosition().x - rest.x, 5.0f / 2.1f, 0.2f);
    m_harness.advance(1.0f);
    EXPECT_NEAR(title->getPosition().y - rest.y, 0.0f, 0.7f);
    EXPECT_NEAR(title->getPosition().x - rest.x, 10.0f / 2.1f, 0.2f);
}

TEST_F(LoadingScreenTest, OnAPortraitViewTheBackgroundIsTurned) {
    engine::Director::getInstance().getView().setDesignResolutionSize(640.0f, 960.0f,
                                                                       engine::ResolutionPolicy::ExactFit);
    start();
    expectAt(m_activity->m_adBarPosition, 320.0f, 153.6f);
    bool turned = false;
    for (const auto& child : m_activity->loadingScreen()->getChildren())
        if (child->getLocalZOrder() == 1)
            turned = child->getRotation() == 90.0f && child->getPosition() == engine::Vec2(320.0f, 480.0f);
    EXPECT_TRUE(turned);
}

TEST_F(LoadingScreenTest, BuiltInValuesCourse) {
    app::Settings::set(app::kUseCase, 2);
    app::Settings::set(app::kLoad, 5);
    app::Settings::set(app::kShow, 1);
    app::Settings::set(app::kIsOnLoading, false);
    start();
    EXPECT_EQ(m_harness.sentMessageNames(), (std::vector<std::string>{"hideAd", "requestAdMobInterstitial"}));
    EXPECT_NE(m_harness.transport().sent()[1].find(R"("calling_method_params":{"bundleid":"loadADMob"})"),
              std::string::npos);
    EXPECT_TRUE(app::Settings::get(app::kIsOnLoading));
    EXPECT_FALSE(m_activity->menu()->isEnabled());
    EXPECT_EQ(m_activity->getScaleY(), 1.0f);

    m_harness.advance(0.9f);
    EXPECT_EQ(bar(), 0.0f);  // the bar waits 1 s
    m_harness.advance(1.0f);
    EXPECT_FALSE(sent("loadAdMobInterstitial"));
    m_harness.advance(0.15f);
    EXPECT_TRUE(sent("loadAdMobInterstitial"));
    EXPECT_NEAR(bar(), 21.0f, 2.0f);
    m_harness.advance(3.8f);  // 5.9 s
    EXPECT_LT(bar(), 100.0f);
    EXPECT_FALSE(sent("showAd"));
    m_harness.advance(0.15f);  // 6.05 s
    EXPECT_EQ(bar(), 100.0f);
    EXPECT_TRUE(sent("showAd"));
    EXPECT_TRUE(logged("i am back form hell"));
    EXPECT_FALSE(app::Settings::get(app::kIsOnLoading));
    EXPECT_TRUE(up());
    EXPECT_FALSE(m_activity->menu()->isEnabled());
    m_harness.advance(0.2f);  // 6.25 s
    EXPECT_FALSE(up());
    EXPECT_TRUE(m_activity->getChildren().size() == 1);  // only the menu is left
    EXPECT_TRUE(m_activity->menu()->isEnabled());
}

// The end of the screen and the show request for each course; times in seconds from the start.
struct Course {
    int useCase;
    int load;
    int show;
    float showRequestAt;
    float goneAt;
};

class LoadingScreenCourseTest : public LoadingScreenTest, public ::testing::WithParamInterface<Course> {};

TEST_P(LoadingScreenCourseTest, ShowRequestAndEnd) {
    const Course c = GetParam();
    app::Settings::set(app::kUseCase, c.useCase);
    app::Settings::set(app::kLoad, c.load);
    app::Settings::set(app::kShow, c.show);
    start();
    const float margin = 0.1f;
    float now = GameHarness::kFrameTime;
    auto until = [&](float t) {
        m_harness.advance(t - now);
        now = t;
    };
    // Events in time order; the bar never moves in the quick course.
    std::vector<std::pair<float, int>> checks = {{c.showRequestAt - margin, 0}, {c.showRequestAt + margin, 1},
                                                 {c.goneAt - margin, 2}, {c.goneAt + margin, 3}};
    std::sort(checks.begin(), checks.end());
    for (auto [t, what] : checks) {
        until(t);
        switch (what) {
            case 0: EXPECT_FALSE(sent("loadAdMobInterstitial")) << "at " << t; break;
            case 1: EXPECT_TRUE(sent("loadAdMobInterstitial")) << "at " << t; break;
            case 2:
                EXPECT_TRUE(up()) << "at " << t;
                if (c.useCase == 3) {
                    EXPECT_EQ(bar(), 0.0f);
                }
                break;
            case 3:
                EXPECT_FALSE(up()) << "at " << t;
                EXPECT_TRUE(m_activity->menu()->isEnabled());
                EXPECT_FALSE(app::Settings::get(app::kIsOnLoading));
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Courses, LoadingScreenCourseTest,
    ::testing::Values(Course{2, 5, 1, 2.0f, 6.2f}, Course{1, 2, 0, 1.0f, 3.2f},
                      Course{3, 5, 1, 0.2f, 0.4f},      // quick: load and show play no part
                      Course{7, 5, 1, 2.0f, 6.2f},      // unknown use cases run use case 2
                      Course{0, 5, 1, 2.0f, 6.2f}, Course{-3, 2, 0, 1.0f, 3.2f},
                      Course{2, -4, -9, 1.0f, 1.2f},    // negative times count as 0
                      Course{2, 2000000000, 1, 2.0f, 61.2f}),  // held to a minute
    [](const auto& info) {
        auto number = [](int v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); };
        const Course& c = info.param;
        return "UseCase" + number(c.useCase) + "Load" + number(c.load) + "Show" + number(c.show);
    });

TEST_F(LoadingScreenTest, AnswersReachReturnFromADBeforeTheShowRequestAndOnCloseReturnAfter) {
    start();
    answer("returnFromAD");
    EXPECT_TRUE(logged("i am called returnFromAD"));
    EXPECT_EQ(NDKHelper::PrintSelectorList(), std::vector<std::string>{"AdSelectorsreturnFromAD"});

    m_harness.clearCaptures();
    m_harness.advance(2.0f);
    ASSERT_TRUE(sent("loadAdMobInterstitial"));
    EXPECT_EQ(NDKHelper::PrintSelectorList(), std::vector<std::string>{"AdSelectorsonCloseReturn"});
    answer("returnFromAD");
    EXPECT_FALSE(logged("i am called returnFromAD"));
    EXPECT_TRUE(up());
}

TEST_F(LoadingScreenTest, OnCloseReturnWhileUpTakesTheScreenDownAndSqueezesTheActivityAgain) {
    // A banner height is known: the activity is squeezed except while the screen is up.
    app::Settings::set(app::kScaleY, true);
    app::Settings::set(app::kAdData, 90);
    start();
    EXPECT_EQ(m_activity->getScaleY(), 1.0f);
    m_harness.advance(2.2f);
    ASSERT_TRUE(sent("loadAdMobInterstitial"));
    m_harness.clearCaptures();
    answer("onCloseReturn");
    EXPECT_TRUE(logged("i am called onCloseReturn"));
    EXPECT_FALSE(up());
    EXPECT_TRUE(m_activity->menu()->isEnabled());
    EXPECT_FALSE(app::Settings::get(app::kIsOnLoading));
    EXPECT_TRUE(sent("showAd"));
    EXPECT_FLOAT_EQ(m_activity->getScaleY(), 1.0f - 90.0f / 640.0f);

    // The bar's course was stopped: nothing more happens when it would have ended.
    m_activity->menu()->setEnabled(false);
    m_harness.clearCaptures();
    m_harness.advance(4.5f);
    EXPECT_FALSE(logged("i am back form hell"));
    EXPECT_TRUE(m_harness.sentMessageNames().empty());
    EXPECT_FALSE(m_activity->menu()->isEnabled());
}

TEST_F(LoadingScreenTest, ALateOnCloseReturnOnlyLogs) {
    app::Settings::set(app::kUseCase, 3);
    start();
    m_harness.advance(0.5f);
    ASSERT_FALSE(up());
    // Someone else has since hidden the banner and disabled the menu; the late answer leaves that.
    app::Settings::set(app::kIsOnLoading, true);
    m_activity->menu()->setEnabled(false);
    m_activity->setScaleY(0.5f);
    m_harness.clearCaptures();
    answer("onCloseReturn");
    EXPECT_TRUE(logged("i am called onCloseReturn"));
    EXPECT_TRUE(m_harness.sentMessageNames().empty());
    EXPECT_TRUE(app::Settings::get(app::kIsOnLoading));
    EXPECT_FALSE(m_activity->menu()->isEnabled());
    EXPECT_EQ(m_activity->getScaleY(), 0.5f);
}

TEST_F(LoadingScreenTest, LeavingTheActivityWhileUpEndsEverything) {
    start();
    m_harness.advance(0.5f);
    ASSERT_TRUE(up());
    const engine::WeakRef<Activity> left(m_activity.get());
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    m_scene = nullptr;
    m_activity = nullptr;
    m_harness.clearCaptures();
    m_harness.advance(7.0f);  // past every course's show request and end
    EXPECT_TRUE(left.expired()) << "the course keeps the screen it left alive";
    answer("onCloseReturn");
    EXPECT_EQ(m_harness.sentMessageNames(), std::vector<std::string>{}) << "a message after leaving";
    EXPECT_FALSE(logged("i am back form hell"));
    EXPECT_FALSE(logged("i am called onCloseReturn"));
}

// ---- the screen as a cover: input kept, and the screen told when it has gone

// The activity under the cover listens to touches and keys as an activity does.
class ListeningActivity : public LoadingScreenTest {
protected:
    void listen() {
        engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
        engine::RefPtr<engine::EventListenerTouchOneByOne> touches = engine::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++m_began, true; };
        touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++m_ended; };
        dispatcher.addEventListenerWithSceneGraphPriority(touches.get(), m_activity.get());
        engine::RefPtr<engine::EventListenerKeyboard> keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { m_keys.push_back(key); };
        dispatcher.addEventListenerWithFixedPriority(keys.get(), 3);
    }
    void touch(engine::EventTouch::Phase phase) {
        engine::Director::getInstance().getEventDispatcher().queueTouch(phase, 1, {480.0f, 320.0f});
        m_harness.step();
    }
    void key(engine::KeyCode code) {
        engine::Director::getInstance().getEventDispatcher().queueKey(code, true);
        engine::Director::getInstance().getEventDispatcher().queueKey(code, false);
        m_harness.step();
    }
    int m_began = 0;
    int m_ended = 0;
    std::vector<engine::KeyCode> m_keys;
};

TEST_F(ListeningActivity, TheCoverKeepsEveryTouchThatBeginsUnderItAndEveryKeyButTheBackKeys) {
    app::Settings::set(app::kUseCase, 3);
    start();
    listen();
    touch(engine::EventTouch::Phase::Began);
    key(engine::KeyCode::Enter);
    key(engine::KeyCode::Back);
    key(engine::KeyCode::Backspace);
    EXPECT_EQ(m_began, 0);
    EXPECT_EQ(m_keys, (std::vector<engine::KeyCode>{engine::KeyCode::Back, engine::KeyCode::Backspace}));
    // The cover goes while the finger is down: its end is still the cover's.
    m_harness.advance(0.5f);
    ASSERT_FALSE(up());
    touch(engine::EventTouch::Phase::Ended);
    EXPECT_EQ(m_ended, 0);
    // Once it has gone, touches and keys reach the activity.
    touch(engine::EventTouch::Phase::Began);
    touch(engine::EventTouch::Phase::Ended);
    key(engine::KeyCode::Enter);
    EXPECT_EQ(m_began, 1);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(m_keys.back(), engine::KeyCode::Enter);
}

// When the screen is told the cover has gone: at once without one, at the end of each course.
TEST_F(LoadingScreenTest, TheScreenIsToldWhenTheCoverHasGone) {
    int told = 0;
    m_activity = Activity::make();
    m_activity->whenLoadingScreenGone([&] { ++told; });
    EXPECT_EQ(told, 1);  // no screen was put up

    app::Settings::set(app::kUseCase, 3);
    start();
    m_activity->whenLoadingScreenGone([&] { ++told; });
    m_harness.advance(0.3f);
    EXPECT_EQ(told, 1);
    m_harness.advance(0.2f);
    EXPECT_EQ(told, 2);
    m_harness.advance(7.0f);
    EXPECT_EQ(told, 2);  // once
}

TEST_F(LoadingScreenTest, TheAdvertisementClosedTellsTheScreenAndTheTimedEndDoesNotAgain) {
    int told = 0;
    start();
    m_activity->whenLoadingScreenGone([&] { ++told; });
    m_harness.advance(2.2f);
    EXPECT_EQ(told, 0);
    answer("onCloseReturn");
    EXPECT_EQ(told, 1);
    m_harness.advance(5.0f);
    EXPECT_EQ(told, 1);
}

}  // namespace
