// loadAd's interstitial loading screen (declared in framework/load_ad.h): a branded screen over
// an activity while the Java part prepares and shows a full-screen advertisement. It is built by
// showImage, runs its course on a schedule read from the settings ("useCase", "load", "show", which
// the rules text of the promotion fetch overwrites) and goes away by itself, or earlier when the
// Java part reports the advertisement closed (onCloseReturn).
//
// Course, use cases 1 and 2: the bar waits 1 s, fills over "load" s, then the banner comes back
// (finish) and 0.2 s later the screen goes (removal); the host asks for the advertisement to be shown
// "show" + 1 s after the start. Use case 3: show request at 0.2 s, finish and removal at 0.4 s.
// Choices for values the rules text may carry:
// - a use case other than 1, 2 or 3 runs the course of use case 2 (a screen with no course would
//   stay up for ever with the menu disabled);
// - "load" and "show" are held to [0, kMaxSeconds], so a negative or absurd number neither breaks the
//   actions nor keeps the child waiting for hours.
// Invariant: m_adContainer is non-null exactly while the screen is in the host layer; it leaves the
// host only through adRemovalCallback / onCloseReturn or with the host itself.
// Depends on: framework (loadAd, setSceneScale), bridge (messages, selector list), engine (sprites,
// progress bar, particles, actions, director), settings/settings_keys.h.
#include <algorithm>

#include "bridge/message_names.h"
#include "bridge/ndk_helper.h"
#include "bridge/send_message_with_params.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/move_by.h"
#include "engine/actions/progress_to.h"
#include "engine/actions/repeat_forever.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/progress_bar.h"
#include "framework/load_ad.h"
#include "settings/settings_keys.h"

namespace {

constexpr const char* kBackground = "Adloading/bg.png";
constexpr const char* kTextBackground = "Adloading/textBg.png";
constexpr const char* kPublisher = "Adloading/pub.png";
constexpr const char* kTitle = "Adloading/title.png";
constexpr const char* kStrip = "Adloading/strip.png";
constexpr const char* kBar = "Adloading/bar.png";
constexpr const char* kTitleParticles = "Adloading/title.plist";

constexpr int kUseCaseQuick = 3;
constexpr float kBarDelay = 1.0f;
constexpr float kRemovalDelay = 0.2f;
constexpr float kQuickStep = 0.2f;
constexpr int kMaxSeconds = 60;
// Tag of the course the host layer runs, so that a second showImage replaces the first course.
constexpr int kCourseTag = 0x4C53;

float heldSeconds(int32_t value) { return float(std::clamp<int32_t>(value, 0, kMaxSeconds)); }

}  // namespace

engine::Node* loadAd::loadingScreen() const { return m_adContainer; }

void loadAd::whenLoadingScreenGone(std::function<void()> then) {
    if (!then) return;
    if (!m_adContainer) {
        m_whenLoadingScreenGone = nullptr;
        then();
        return;
    }
    m_whenLoadingScreenGone = std::move(then);
}

void loadAd::loadingScreenGone() {
    std::function<void()> then = std::move(m_whenLoadingScreenGone);
    m_whenLoadingScreenGone = nullptr;
    if (then) then();
}

void loadAd::keepInputUnderCover() {
    // Both listeners belong to the container and go with it.
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    engine::RefPtr<engine::EventListenerTouchOneByOne> touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher.addEventListenerWithSceneGraphPriority(touches.get(), m_adContainer);
    engine::RefPtr<engine::EventListenerKeyboard> keys = engine::EventListenerKeyboard::create();
    auto keep = [](engine::KeyCode key, engine::Event* event) {
        if (key != engine::KeyCode::Back && key != engine::KeyCode::Backspace) event->stopPropagation();
    };
    keys->onKeyPressed = keep;
    keys->onKeyReleased = keep;
    dispatcher.addEventListenerWithSceneGraphPriority(keys.get(), m_adContainer);
}

void loadAd::loadInterAd(loadAd* hostLayer, engine::Menu* hostMenu) {
    if (!hostLayer) {
        engine::Log::warning(kLogTag, "loading screen: no host layer; nothing shown");
        return;
    }
    if (hostLayer != this) {
        hostLayer->loadInterAd(hostLayer, hostMenu);
        return;
    }
    m_adHostLayer = hostLayer;
    m_adHostMenu = hostMenu;
    showImage();
}

void loadAd::showImage() {
    if (m_adHostLayer != this) return;  // only through loadInterAd
    if (m_adContainer) {                // a second screen replaces the first and its course
        m_adContainer->removeFromParentAndCleanup(true);
        forgetLoadingScreen();
        stopAllActionsByTag(kCourseTag);
    }

    // 1. The container, over the host; the host's buttons wait.
    engine::RefPtr<engine::Sprite> container = engine::Sprite::create(kBackground);
    container->setPosition(0.0f, 0.0f);
    container->setAnchorPoint({0.0f, 0.0f});
    addChild(container.get(), kLoadingScreenZ);
    m_adContainer = container.get();
    if (m_adHostMenu) m_adHostMenu->setEnabled(false);
    keepInputUnderCover();

    // 2. Positions from the visible size, in float arithmetic.
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const float w = visible.width;
    const float h = visible.height;
    m_adBarPosition = {w * 0.5f, h * 0.5f - h * 34.0f / 100.0f};
    m_adTextBackgroundPosition = {w * 0.5f, h * 0.5f + h * 13.0f / 100.0f};

    // 3. No banner while the screen is up.
    app::Settings::set(app::kIsOnLoading, true);
    SendMessageWithParams(bridge::msg::kHideAd, nullptr);
    setScaleY(1.0f);

    // 4. The rest of the screen.
    engine::RefPtr<engine::Sprite> background = engine::Sprite::create(kBackground);
    background->setPosition(origin.x + w * 0.5f, origin.y + h * 0.5f);
    if (w < h) background->setRotation(90.0f);
    m_adContainer->addChild(background.get(), 1);

    engine::RefPtr<engine::Sprite> textBackground = engine::Sprite::create(kTextBackground);
    textBackground->setPosition(m_adTextBackgroundPosition);
    m_adContainer->addChild(textBackground.get(), 2);
    m_adTextBackground = textBackground.get();
    const double tw = m_adTextBackground->getContentSize().width;
    const double th = m_adTextBackground->getContentSize().height;

    engine::RefPtr<engine::Sprite> publisher = engine::Sprite::create(kPublisher);
    publisher->setPosition(float(tw * 0.5), float(th * 0.5 + th * 25.7 / 100));
    m_adTextBackground->addChild(publisher.get(), 2);
    m_adPublisher = publisher.get();

    engine::RefPtr<engine::Sprite> title = engine::Sprite::create(kTitle);
    title->setPosition(float(tw * 0.5), float(th * 0.5 - th * 3.7 / 100));
    m_adTextBackground->addChild(title.get(), 2);
    m_adTitle = title.get();

    engine::RefPtr<engine::Sprite> strip = engine::Sprite::create(kStrip);
    strip->setPosition(m_adBarPosition);
    m_adContainer->addChild(strip.get(), 3);
    m_adStrip = strip.get();

    // Fills from the left (the bar's own direction), from 0 %.
    engine::RefPtr<engine::ProgressBar> bar = engine::ProgressBar::create(kBar, 0.0f);
    bar->setPosition(m_adBarPosition);
    m_adContainer->addChild(bar.get(), 2);
    m_adProgressBar = bar.get();

    engine::RefPtr<engine::ParticleSystem> particles = engine::ParticleSystem::create(kTitleParticles);
    particles->setPosition(m_adTextBackgroundPosition);
    m_adContainer->addChild(particles.get(), 2);
    particles->resetSystem();
    m_adTitleParticles = particles.get();

    // The title bobs and sways for ever; the two moves add up.
    m_adTitle->runAction(engine::RepeatForever::create(engine::Sequence::create(
                                                           engine::MoveBy::create(1.0f, {0.0f, 10.0f}),
                                                           engine::MoveBy::create(1.0f, {0.0f, -10.0f})))
                             .get());
    m_adTitle->runAction(engine::RepeatForever::create(engine::Sequence::create(
                                                           engine::MoveBy::create(2.1f, {5.0f, 0.0f}),
                                                           engine::MoveBy::create(2.1f, {-5.0f, 0.0f})))
                             .get());

    // 5. Ask for an advertisement; its first answer goes to returnFromAD.
    NDKHelper::RemoveSelectorsInGroup(bridge::msg::kGroupAdSelectors);
    NDKHelper::AddSelector(bridge::msg::kGroupAdSelectors, bridge::msg::kReturnFromAD, &loadAd::returnFromAD, this);
    const engine::Value params = bridge::msg::loadAdMobParams();
    SendMessageWithParams(bridge::msg::kRequestAdMobInterstitial, &params);

    // 6, 7. The course.
    int useCase = app::Settings::get(app::kUseCase);
    const float load = heldSeconds(app::Settings::get(app::kLoad));
    const float show = heldSeconds(app::Settings::get(app::kShow));
    if (useCase < 1 || useCase > kUseCaseQuick) {
        engine::Log::warning(kLogTag, "loading screen: use case %d is unknown; running use case 2", useCase);
        useCase = 2;
    }

    engine::RefPtr<engine::Action> course;
    if (useCase == kUseCaseQuick) {
        course = engine::Sequence::create(engine::DelayTime::create(kQuickStep),
                                          engine::CallFunc::create([this] { adShowCallback(); }),
                                          engine::DelayTime::create(kQuickStep),
                                          engine::CallFunc::create([this] {
                                              adFinishCallback("i am back form another hell");
                                          }),
                                          engine::CallFunc::create([this] { adRemovalCallback(); }));
    } else {
        m_adProgressBar->runAction(
            engine::Sequence::create(engine::DelayTime::create(kBarDelay), engine::ProgressTo::create(load, 100.0f),
                                     engine::CallFunc::create([this] { adFinishCallback("i am back form hell"); }),
                                     engine::DelayTime::create(kRemovalDelay),
                                     engine::CallFunc::create([this] { adRemovalCallback(); }))
                .get());
        course = engine::Sequence::create(engine::DelayTime::create(show + 1.0f),
                                          engine::CallFunc::create([this] { adShowCallback(); }));
    }
    course->setTag(kCourseTag);
    runAction(course.get());
}

void loadAd::adShowCallback() {
    NDKHelper::RemoveSelectorsInGroup(bridge::msg::kGroupAdSelectors);
    NDKHelper::AddSelector(bridge::msg::kGroupAdSelectors, bridge::msg::kOnCloseReturn, &loadAd::onCloseReturn, this);
    const engine::Value params = bridge::msg::loadAdMobParams();
    SendMessageWithParams(bridge::msg::kLoadAdMobInterstitial, &params);
}

void loadAd::adFinishCallback(const char* logLine) {
    app::Settings::set(app::kIsOnLoading, false);
    SendMessageWithParams(bridge::msg::kShowAd, nullptr);
    setSceneScale(this);
    engine::Log::debug(kLogTag, "%s", logLine);
}

void loadAd::adRemovalCallback() {
    if (!m_adContainer) return;
    m_adContainer->removeFromParentAndCleanup(true);
    forgetLoadingScreen();
    if (m_adHostMenu) m_adHostMenu->setEnabled(true);
    // The moment the screen under it can be seen (the trace shows it).
    engine::Log::debug(kLogTag, "%s", kLoadingScreenDownLine);
    loadingScreenGone();
}

void loadAd::returnFromAD(engine::Node*, const engine::Value*) {
    engine::Log::debug(kLogTag, "i am called returnFromAD");
}

void loadAd::onCloseReturn(engine::Node*, const engine::Value*) {
    engine::Log::debug(kLogTag, "i am called onCloseReturn");
    if (!m_adContainer) return;
    if (m_adProgressBar) m_adProgressBar->stopAllActions();
    setSceneScale(this);
    app::Settings::set(app::kIsOnLoading, false);
    adRemovalCallback();
}

void loadAd::forgetLoadingScreen() {
    m_adContainer = nullptr;
    m_adTextBackground = nullptr;
    m_adPublisher = nullptr;
    m_adTitle = nullptr;
    m_adStrip = nullptr;
    m_adProgressBar = nullptr;
    m_adTitleParticles = nullptr;
}
