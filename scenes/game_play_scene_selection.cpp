/*
 * Builds the picking screen and turns touches into a choice of activity. init puts together the
 * menu, the layout set and the strip, then fills the strip with one button per activity row. A
 * picture touch only records an index in m_selected; the scene changes later, when the next button
 * uses that index to look up the target in m_pictureScreens. Both exits run through leaveTo, which
 * ends this layer's pending actions before handing over to leaveScreen.
 */
#include "scenes/game_play_scene_selection.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/touch.h"
#include "engine/layout/layout_reader.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "engine/widgets/scroll_view.h"
#include "framework/screen_parts.h"
#include "promotion/screens/exit_menu.h"

namespace {
// Pictures and tick are both children of the strip, so the higher value keeps the tick drawn over
// the picture it marks.
constexpr int kPictureZ = 6;
constexpr int kTickZ = 7;
// A set without its strip gets one as wide as the pictures' two rows need.
constexpr float kFallbackStripWidth = 1700.0f;
constexpr float kOpenScrollTime = 0.1f;
constexpr float kGlideDelay = 0.2f;
constexpr float kGlideTime = 4.0f;
constexpr float kWiggleDistance = 10.0f;
constexpr float kWiggleTime = 0.5f;
constexpr const char* kHomeImage = "btn-home.png";
constexpr const char* kNextImage = "btn-next.png";
}  // namespace

using framework::Screen;

// Fails only when the base layer does. The order matters: the strip is looked up inside m_set, and
// the exit dialog is handed m_menu, so both must exist by then.
bool GamePlaySceneSelection::init() {
    if (!loadAd::init()) return false;
    setSceneScale(this);
    // Never claims a touch, so the pictures and the strip underneath always get it.
    listenToTouches(false, 1);

    // One handler serves home and next; eventHandler tells them apart by the sender.
    auto handler = [this](engine::Ref* sender) { eventHandler(sender); };
    engine::RefPtr<engine::MenuItemImage> home = engine::MenuItemImage::create(kHomeImage, kHomeImage, handler);
    home->setPosition(80.0f, 60.0f);
    engine::RefPtr<engine::MenuItemImage> next = engine::MenuItemImage::create(kNextImage, kNextImage, handler);
    next->setPosition(880.0f, 60.0f);
    engine::RefPtr<engine::MenuItemImage> sound = getSoundButton({160.0f, 60.0f});
    m_home = home.get();
    m_next = next.get();
    m_soundButton = sound.get();
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({m_home, m_next, m_soundButton});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, framework::kMenuZ);
    m_menu = menu.get();

    m_littleExplosion = renderLittleExplosion(this, framework::kBurstZ);

    m_set = framework::addFullScreenSet(this, kLayoutFile, framework::kSetZ);
    m_set->runAction(engine::LayoutReader::createTimeline(kLayoutFile));

    m_scratchTexts[0] = kAssetPrefix;

    // The cast gives null both when the name is not found and when the node found is not a scroll
    // view, so the fallback covers either case.
    m_strip = dynamic_cast<engine::ScrollView*>(m_set->getChildByName(kStripName));
    if (!m_strip) {
        // A set without its strip still gets one, so the pictures stay reachable.
        engine::Log::warning(kLogTag, "%s has no scroll view %s", kLayoutFile, kStripName);
        engine::RefPtr<engine::ScrollView> strip = engine::ScrollView::create();
        strip->setContentSize({framework::kDesignWidth, framework::kDesignHeight});
        strip->setInnerContainerSize({kFallbackStripWidth, framework::kDesignHeight});
        strip->setAnchorPoint({0.0f, 0.0f});
        m_set->addChild(strip);
        m_strip = strip.get();
    }
    // The layer's own listener comes after the strip's; it must still hear touches on empty space.
    m_strip->setSwallowTouches(false);
    m_strip->scrollToRight(kOpenScrollTime, true);

    const std::vector<const framework::ScreenRow*> activities = framework::ScreenRoutes::activities();
    for (size_t k = 0; k < activities.size(); ++k) {
        const int i = static_cast<int>(k);
        // For k = 3 this gives "sceneSelection/btns/3.png".
        const std::string image = m_scratchTexts[0] + "btns/" + std::to_string(i) + ".png";
        engine::RefPtr<engine::Button> picture = engine::Button::create(image, image);
        picture->setTouchEnabled(true);
        // A row that names no place gets a default-constructed point.
        picture->setPosition(activities[k]->picture.value_or(engine::Vec2{}));
        picture->setTag(i);
        picture->addTouchEventListener(
            [this](engine::Ref* sender, engine::TouchEventType type) { touchEvent(sender, type); });
        m_strip->addChild(picture, kPictureZ);
        // The two lists grow together, so one index finds both a picture and its screen.
        m_pictures.push_back(picture.get());
        m_pictureScreens.push_back(activities[k]->screen);
    }
    engine::RefPtr<engine::Sprite> tick = engine::Sprite::create(kTickImage);
    // Parked at negative coordinates until the first pick moves it onto a picture.
    tick->setPosition(-200.0f, -200.0f);
    m_strip->addChild(tick, kTickZ);
    m_tick = tick.get();

    enableTouch();

    // The exit dialog owns the back key.
    exitMenu::addExitMenu(m_menu, this);
    framework::addBlackBand(this);
    return true;
}

// scrollToLeft only starts the glide, so a delay of the same length follows it; enableTouch
// therefore runs about 0.2 + 4.0 = 4.2 s after the transition ends.
void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    runAction(engine::Sequence::create(engine::DelayTime::create(kGlideDelay), engine::CallFunc::create([this] {
                                           m_strip->scrollToLeft(kGlideTime, true);
                                       }),
                                       engine::DelayTime::create(kGlideTime),
                                       engine::CallFunc::create([this] { enableTouch(); })));
}

bool GamePlaySceneSelection::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The sparkle only: the selection has no girls whose eyes could follow.
    if (m_touchEnabled) fingerFeedbackBegan(convertToNodeSpace(touch->getLocation()), {});
    return false;
}

void GamePlaySceneSelection::touchEvent(engine::Ref* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Began) return;
    for (int i = 0; i < getPictureCount(); ++i) {
        if (sender != static_cast<engine::Ref*>(m_pictures[i])) continue;
        playEffect(m_buttonSound, false);
        m_selected = i;
        m_tick->setOpacity(255);
        // Picture and tick share a parent, so the position can be copied without conversion and
        // the mark scrolls along with its picture.
        m_tick->setPosition(m_pictures[i]->getPosition());
        // Later picks move the tick but must not start a second shake on top of the first.
        if (!m_nextWiggling) {
            m_nextWiggling = true;
            shakeNode(m_next, kWiggleDistance, 0.0f, kWiggleTime);
        }
    }
}

// m_selected starts at 0, so next without a pick opens the first activity. With no pictures, 0 < 0
// is false and next does nothing.
void GamePlaySceneSelection::eventHandler(engine::Ref* sender) {
    if (sender == static_cast<engine::Ref*>(m_home))
        leaveTo(m_home, Screen::MainMenu);
    else if (sender == static_cast<engine::Ref*>(m_next) && m_selected < getPictureCount())
        leaveTo(m_next, m_pictureScreens[m_selected]);
}

// Stopping the actions drops a glide sequence still waiting on its delays. The effects are stopped
// before the click is played, since the other order would cut the click off.
void GamePlaySceneSelection::leaveTo(engine::MenuItemImage* button, Screen target) {
    stopAllActions();
    stopAllEffect();
    playEffect(m_buttonSound, false);
    leaveScreen(button, target);
}
