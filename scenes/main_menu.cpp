/*
 * Builds the animated title screen in init, starts music and the promotion panel in onEnter, and
 * runs the intro once the entry transition has finished. A delayed call to titleCallBack then
 * begins the endless title and voice loops. Nodes found or made in init are kept as plain pointers
 * that the later hooks, touch handlers and eventHandler use, so init must have succeeded first.
 * Actions run on the layer end together in eventHandler, while those on single nodes, such as the
 * title's drift or the more-fun hop, carry on until that node's actions are stopped.
 */
#include "scenes/main_menu.h"

#include <cstdlib>
#include <string>

#include "settings/settings_keys.h"
#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/layout/layout_reader.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/screen_parts.h"
#include "promotion/main_ad.h"
#include "scenes/physics_world.h"

namespace {
constexpr const char* kPlayImage = "mainMenu/play-button.png";
constexpr const char* kMoreFunImage = "mainMenu/morefun.png";
constexpr const char* kPlayLabelImage = "mainMenu/play.png";
constexpr const char* kTitleParticles = "particles/title.plist";
constexpr const char* kExpressionPrefix = "expression/e";
constexpr int kExpressionCount = 7;
// As wide as the design area and 200 higher.
constexpr float kEdgeBoxWidth = framework::kDesignWidth;
constexpr float kEdgeBoxHeight = framework::kDesignHeight + 200.0f;
constexpr float kEdgeBoxBorder = 3.0f;
constexpr float kBlinkClosedTime = 0.07f;
constexpr float kSecondBlinkDelay = 0.3f;
constexpr int kPlayLabelZ = 4;
// The title's length in frames becomes whole seconds by this divisor (the game's frame rate).
constexpr int kTitleFramesPerSecond = 30;

// Steps down one level per tag: {78, 83, 84} means the child tagged 84 of the child tagged 83 of
// the child tagged 78. Once a step finds nothing, node stays null to the end, so a null start or a
// gap anywhere gives null.
engine::Node* childByTags(engine::Node* node, std::initializer_list<int> tags) {
    for (int tag : tags) node = node ? node->getChildByTag(tag) : nullptr;
    return node;
}

engine::Node* childByNames(engine::Node* node, std::initializer_list<const char*> names) {
    for (const char* name : names) node = node ? node->getChildByName(name) : nullptr;
    return node;
}
}  // namespace

// ---- factory

engine::RefPtr<engine::Scene> MainMenu::createScene() { return framework::createSceneWith<MainMenu, PhysicsScene>(); }

// ---- lifecycle hooks

bool MainMenu::init() {
    if (!loadAd::init()) return false;

    // The world's one body: a static outline around the screen; nothing ever moves under it.
    engine::RefPtr<PhysicsEdgeBox> edge =
        PhysicsEdgeBox::create(engine::Size{kEdgeBoxWidth, kEdgeBoxHeight}, kEdgeBoxBorder);
    edge->setPosition(framework::kDesignCentre);
    addChild(edge);
    listenToAcceleration();

    auto handler = [this](engine::Ref* sender) { eventHandler(sender); };
    engine::RefPtr<engine::MenuItemImage> play = engine::MenuItemImage::create(kPlayImage, kPlayImage, handler);
    play->setPosition(kPlayX, kPlayY);
    // Zero scale keeps the button unseen until onEnterTransitionDidFinish grows it to 0.8.
    play->setScale(0.0f);
    m_playButton = play.get();

    engine::RefPtr<engine::MenuItemImage> moreFun = engine::MenuItemImage::create(kMoreFunImage, kMoreFunImage, handler);
    moreFun->setPosition(240.0f, 100.0f);
    m_moreFunDelay = 5.0f + static_cast<float>(lrand48() % 2);
    // Up 10 and down 10 cancel out, so endless repeats never shift the button. One hop takes 0.45
    // s; with a 5 s delay and two hops, the cycle lasts 5.9 s.
    auto hop = engine::Sequence::create(engine::EaseCubicActionOut::create(engine::MoveBy::create(0.3f, {0.0f, 10.0f})),
                                        engine::MoveBy::create(0.15f, {0.0f, -10.0f}));
    moreFun->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(m_moreFunDelay), engine::Repeat::create(hop, 2))));
    m_moreFunButton = moreFun.get();

    engine::RefPtr<engine::MenuItemImage> sound = getSoundButton(engine::Vec2{70.0f, 570.0f});
    m_soundButton = sound.get();

    engine::RefPtr<engine::Menu> menu = engine::Menu::create({play.get(), moreFun.get(), sound.get()});
    // With the menu at the origin, button positions are also layer positions; addPlayLabel relies
    // on this when it copies the play button's position.
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, framework::kMenuZ);
    m_menu = menu.get();

    m_explosion = renderExplosion(this, framework::kBurstZ);
    m_littleExplosion = renderLittleExplosion(this, framework::kBurstZ);

    m_layout = framework::addFullScreenSet(this, kLayoutFile, framework::kSetZ);
    m_title = m_layout->getChildByName("title");
    if (m_title) m_title->setVisible(false);

    layoutTimeline()->play("leaf", true);

    // The first two fly; the starts still waiting end with the menu's actions (play pressed). The
    // delays are summed as the menu always has: rounded back to a float at every step.
    m_butterflyTimelines = framework::startButterflies(m_layout, {this, kFlyingButterflies, true});

    layoutTimeline()->play("butterfly", true);

    // Checked before the girls' timelines are run, since the code below uses these nodes without
    // testing them. A layout lacking one of them makes init fail.
    if (!findGirlNodes()) {
        engine::Log::warning(kLogTag, "main menu: \"%s\" lacks the girls' nodes", kLayoutFile);
        return false;
    }
    // Each girl's own timeline drives that girl's nodes only.
    engine::RefPtr<engine::Timeline> girl1 = engine::LayoutReader::createTimeline(kGirl1File);
    m_girl1->runAction(girl1);
    girl1->play("expression", true);
    engine::RefPtr<engine::Timeline> girl2 = engine::LayoutReader::createTimeline(kGirl2File);
    m_girl2->runAction(girl2);
    girl2->play("expression", true);

    eyeBlink(m_blink1, kBlinkClosedTime);
    // The second girl starts 0.3 s after the first, so that the two do not blink in step.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSecondBlinkDelay),
                                       engine::CallFunc::create([this] { eyeBlink(m_blink2, kBlinkClosedTime); })));

    if (m_title) m_title->setOpacity(0);
    // Comes last, when the pupils and their rest positions that the touch handlers pass on are
    // known.
    listenToTouches(true);
    return true;
}

// A missing girl needs no early exit: the path helpers pass null through, and the one test below
// catches it. The rest positions are read only when all nodes exist, and before any touch can move
// the pupils.
bool MainMenu::findGirlNodes() {
    m_girl1 = m_layout->getChildByName("girl1");
    m_girl2 = m_layout->getChildByName("girl2");
    m_eye1 = childByTags(m_girl1, {78, 83, 84});
    m_eye2 = childByTags(m_girl2, {108, 110, 117});
    m_blink1 = childByNames(m_girl1, {"body", "head", "headpng", "blink"});
    m_blink2 = childByNames(m_girl2, {"bodybg", "head", "headpng", "blink"});
    if (!m_girl1 || !m_girl2 || !m_eye1 || !m_eye2 || !m_blink1 || !m_blink2) return false;
    m_eye1Rest = m_eye1->getPosition();
    m_eye2Rest = m_eye2->getPosition();
    return true;
}

// Each call makes a separate timeline, so "leaf", "butterfly", "ball" and "light" can loop side by
// side on the same layout instead of one replacing another.
engine::RefPtr<engine::Timeline> MainMenu::layoutTimeline() {
    engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    m_layout->runAction(timeline);
    return timeline;
}

void MainMenu::onEnter() {
    loadAd::onEnter();
    if (m_soundOn) playbackGroundMusic(kMusic);

    // Seen only above the design area, where a banner squeeze uncovers the screen.
    framework::addBlackBand(this);

    app::Settings::set(app::kBannerAllowed, true);

    engine::RefPtr<mainAd> panel = mainAd::createmainAd(m_menu, this);
    app::Settings::set(app::kIsAdShowing, false);
    app::Settings::set(app::kIsOnMain, true);
    SendMessageWithParams(bridge::msg::kHideAd, nullptr);
    setScaleY(1.0f);
    // The menu still works as a screen when no panel was created.
    if (panel) addChild(panel, framework::kDialogZ);
}

void MainMenu::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    layoutTimeline()->play("start", false);
    playEffect(kWelcome, false);

    if (m_title) m_title->setVisible(true);
    engine::RefPtr<engine::Timeline> title = layoutTimeline();
    // Rewinds this new timeline to its first frame before the title animation starts.
    title->gotoFrameAndPause(0);
    title->play("title", false);
    // Whole seconds only: a 45-frame title waits 1 s.
    const int wait = getAnimationTotalFrames(title.get(), "title") / kTitleFramesPerSecond;
    // The wait runs on the layer, so a button press handled by eventHandler before it ends also
    // cancels titleCallBack. A title under 30 frames gives a wait of 0 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(wait)),
                                       engine::CallFunc::create([this] { titleCallBack(); })));

    m_playButton->runAction(engine::Sequence::create(engine::CallFunc::create([this] { addPlayLabel(); }),
                                                     engine::EaseBackOut::create(engine::ScaleTo::create(0.7f, 0.8f))));
    // Runs beside the growth above as an action of its own; at 45 degrees a second a full turn
    // takes 8 s.
    m_playButton->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 45.0f)));
}

void MainMenu::titleCallBack() {
    layoutTimeline()->play("ball", true);
    layoutTimeline()->play("light", true);
    if (m_title) {
        // The four moves add up to zero on both axes (x: -7 + 7 - 7 + 7, y: -7 + 0 + 7 + 0), so
        // the title is back at its start every 4 s and does not drift away.
        m_title->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1.0f, {-7.0f, -7.0f}), engine::MoveBy::create(1.0f, {7.0f, 0.0f}),
            engine::MoveBy::create(1.0f, {-7.0f, 7.0f}), engine::MoveBy::create(1.0f, {7.0f, 0.0f}))));
        engine::RefPtr<engine::ParticleSystem> particles = engine::ParticleSystem::create(kTitleParticles);
        m_title->addChild(particles);
        const engine::Size& size = m_title->getContentSize();
        // Half the content size is the title's middle in its own coordinates; as a child, the
        // particle system follows the title's movement.
        particles->setPosition(size.width / 2.0f, size.height / 2.0f);
        m_titleParticles = particles.get();
    }
    // Drawn once per call, giving 3 or 4 s; the loop then keeps that same pause between voices.
    const float pause = 3.0f + static_cast<float>(lrand48() % 2);
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(pause),
        engine::CallFunc::create([this] { playRandomChatter(kExpressionPrefix, 0, kExpressionCount); }))));
}

void MainMenu::addPlayLabel() {
    engine::RefPtr<engine::Sprite> label = engine::Sprite::create(kPlayLabelImage);
    label->setPosition(m_playButton->getPosition());
    // Added to the layer and not to the button, so the label neither turns nor scales with it.
    addChild(label, kPlayLabelZ);
    label->setOpacity(0);
    label->setScale(0.7f);
    label->runAction(engine::FadeIn::create(0.3f));
}

// ---- touches

bool MainMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    fingerFeedbackBegan(convertToNodeSpace(touch->getLocation()), eyeFollowers());
    return true;
}

void MainMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    fingerFeedbackMoved(convertToNodeSpace(touch->getLocation()), eyeFollowers());
}

void MainMenu::onTouchEnded(engine::Touch*, engine::Event*) { fingerFeedbackEnded(eyeFollowers()); }

// A cancelled touch ends like a lifted finger, so feedback begun in onTouchBegan is not left open.
void MainMenu::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

std::array<Animations::EyeFollow, 2> MainMenu::eyeFollowers() const {
    // Each entry is range, pupil, rest position, in that order; the second girl's range is 2.0
    // against 1.5 for the first.
    return {{{kEye1Range, m_eye1, m_eye1Rest}, {kEye2Range, m_eye2, m_eye2Rest}}};
}

void MainMenu::onAcceleration(engine::Acceleration*, engine::Event*) {}

// ---- buttons

void MainMenu::eventHandler(engine::Ref* sender) {
    // Ends the voice loop and any butterfly start still waiting.
    stopAllActions();
    // Must precede the button sound, which it would otherwise cut off.
    stopAllEffect();
    playEffect(m_buttonSound, false);

    if (sender == static_cast<engine::Ref*>(m_moreFunButton)) {
        engine::Services::urlOpener().openUrl(kMoreFunLink);
        return;
    }
    // Any other sender stops here, having only silenced the effects, ended the layer's actions and
    // played the button sound.
    if (sender != static_cast<engine::Ref*>(m_playButton)) return;

    // Ends the endless rotation and any unfinished growth, which would otherwise compete with the
    // squash below.
    m_playButton->stopAllActions();
    closeForLeaving(m_playButton);
    // Squashes narrow, then flat, then settles at an even 0.7; the steps that leave the screen
    // follow after 0.45 s.
    m_playButton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 0.6f, 0.8f), engine::ScaleTo::create(0.15f, 0.8f, 0.6f),
        engine::ScaleTo::create(0.1f, 0.7f), engine::CallFunc::create([this] {
            loadBannerAd(this);
            app::Settings::set(app::kIsOnMain, false);
        }),
        engine::CallFunc::create([] { SendMessageWithParams(bridge::msg::kShowAd, nullptr); }),
        engine::CallFunc::create([this] {
            // Kept as the last step: cleanup stops running actions in this layer's tree, this
            // sequence included, so a step added after it could not be relied on to run.
            cleanup();
            openScreen(framework::Screen::Selection);
        })));
}
