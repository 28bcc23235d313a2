/*
 * Runs six wishes in a fixed order, with m_step naming the current one and choosing its bubble,
 * image and voice line. onActivityEntered shows wish 0 and offers it to the step runner, whose
 * onDone hook calls pick, and pick starts one long action chain on the tapped item. The chain's
 * call-backs move the game on: a toy's chain calls nextWish, a food's chain calls swapItems after
 * the third item and startFinale after the sixth. Where another wish follows, m_step is raised
 * before steps().offer() runs, because the offer is for the current step.
 */
#include "activities/game_play_scene_playing.h"

#include "engine/actions/actions.h"
#include "engine/layout/layout_reader.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace {
// The activity's own moves, in seconds, one line each.
struct Moves {
    float flyTime = 0.7f;                                           // an item to its girl
    float playTime = 2.0f, eatTime = 2.0f;                          // a toy played with, a food eaten
    float returnTime = 0.5f, afterReturn = 0.3f, beforeBob = 1.0f;  // home, the next wish, then its bob
    float firstWishDelay = 0.5f, bubbleFadeTime = 0.3f;             // the wish bubbles
    float swapOutTime = 0.3f;                                       // the first items make way for the last
};
constexpr Moves kMoves{};

// prefix + n + suffix, appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the sum.
std::string numbered(const char* prefix, int n, const char* suffix = "") {
    // With "playing/e", 3 and ".mp3" this gives "playing/e3.mp3".
    std::string name = prefix;
    name += std::to_string(n);
    name += suffix;
    return name;
}
}  // namespace

// The rows stand in wish order, and two columns are bound to the code. The girl column must
// alternate 0, 1, since the bubble is chosen by step % 2. Food must close each group of three
// (items 2 and 5), since only a food's chain swaps the items or starts the finale.
const std::array<GamePlayScenePlaying::ItemRow, GamePlayScenePlaying::kItemCount> GamePlayScenePlaying::kItems = {{
    {Group::ToyForGirl1, 0, {300, 416}, 0.45f},
    {Group::ToyForGirl2, 1, {878, 287}, -1.0f},
    {Group::Food, 0, {297, 421}, 0.55f},
    {Group::ToyForGirl2, 1, {878, 287}, -1.0f},
    {Group::ToyForGirl1, 0, {300, 416}, 0.45f},
    {Group::Food, 1, {876, 312}, 0.8f},
}};

using activities::hook;
using Playing = GamePlayScenePlaying;

// All six rows are alike, so a lambda fills them in once at start-up; what differs between the
// items is in kItems.
const std::array<activities::ToolStep, GamePlayScenePlaying::kItemCount> GamePlayScenePlaying::kSteps = [] {
    std::array<activities::ToolStep, kItemCount> rows{};
    for (activities::ToolStep& row : rows) {
        row.park = Animations::ParkEdge::Left;
        row.onDone = hook(&Playing::pick);
    }
    return rows;
}();

bool GamePlayScenePlaying::createActivityObjects() {
    steps().attach(m_set);
    // A child that is missing or is no sprite leaves null here, and the users of m_bubbles test
    // for that.
    for (int g = 0; g < 2; ++g)
        m_bubbles[g] = dynamic_cast<engine::Sprite*>(m_set->getChildByName(numbered("f", g)));
    m_swimmer = m_set->getChildByName("girlSwim");
    return true;
}

void GamePlayScenePlaying::onActivityEntered() {
    for (int i = 0; i < kItemsOnScreen; ++i) resetPosition(getItem(i), getHomePosition(i));
    if (m_bubbles[0]) {
        // The first item is offered 0.5 + 0.3 + 1.0 = 1.8 s after entry, once the bubble has faded
        // in and stood for a second.
        m_bubbles[0]->runAction(engine::Sequence::create(
            engine::DelayTime::create(kMoves.firstWishDelay), engine::CallFunc::create([this] { showWish(0); }),
            engine::DelayTime::create(kMoves.bubbleFadeTime + kMoves.beforeBob),
            engine::CallFunc::create([this] { steps().offer(); })));
    }
    startIdleExpressions();
}

void GamePlayScenePlaying::pick(int item) {
    if (engine::Sprite* bubble = m_bubbles[m_step % 2])
        bubble->runAction(engine::FadeOut::create(kMoves.bubbleFadeTime));
    // Only Food is told apart here; both toy groups take the same chain.
    getItem(item)->runAction(kItems[item].group == Group::Food ? foodSequence(item) : toySequence(item));
}

engine::RefPtr<engine::FiniteTimeAction> GamePlayScenePlaying::toySequence(int item) {
    const ItemRow& row = kItems[item];
    engine::Timeline* girl = m_characterTimelines[row.girl];
    engine::RefPtr<engine::FiniteTimeAction> fly = engine::MoveTo::create(kMoves.flyTime, row.target);
    // A negative scale, as in rows 1 and 3, means the flight alone; otherwise the item shrinks
    // while it flies.
    if (row.arrivalScale >= 0.0f)
        fly = engine::Spawn::create(fly, engine::ScaleTo::create(kMoves.flyTime, row.arrivalScale));
    return engine::Sequence::create(
        fly, engine::CallFunc::create([this, girl] {
            playEffect(kToySound, false);
            if (girl) girl->play("eating", true);
        }),
        engine::DelayTime::create(kMoves.playTime), engine::CallFunc::create([this, girl] {
            playRandomExpression(kReactionPrefix, 1, 4);
            if (girl) girl->gotoFrameAndPause(0);
        }),
        engine::MoveTo::create(kMoves.returnTime, getHomePosition(item)), engine::DelayTime::create(kMoves.afterReturn),
        engine::CallFunc::create([this] { nextWish(); }), engine::DelayTime::create(kMoves.beforeBob),
        engine::CallFunc::create([this] { steps().offer(); }));
}

engine::RefPtr<engine::FiniteTimeAction> GamePlayScenePlaying::foodSequence(int item) {
    const ItemRow& row = kItems[item];
    engine::Timeline* girl = m_characterTimelines[row.girl];
    return engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoves.flyTime, row.target),
                              engine::ScaleTo::create(kMoves.flyTime, row.arrivalScale)),
        engine::CallFunc::create([this, girl] {
            playEffect(kFoodSound, false);
            if (girl) girl->play("eating", true);
        }),
        engine::ScaleTo::create(kMoves.eatTime, 0.0f), engine::CallFunc::create([this, girl] {
            if (girl) girl->gotoFrameAndPause(0);
            playRandomExpression(kReactionPrefix, 1, 4);
        }),
        engine::MoveTo::create(kMoves.returnTime, getHomePosition(item)), engine::DelayTime::create(kMoves.afterReturn),
        engine::CallFunc::create([this] {
            // Item 2 is eaten at m_step 2, which brings in the second three; item 5 is eaten at
            // m_step 5, which ends the game.
            if (m_step == kItemsOnScreen - 1)
                swapItems();
            else
                startFinale();
        }),
        engine::DelayTime::create(kMoves.beforeBob), engine::CallFunc::create([this] {
            // swapItems has set m_step to 3, so the next item is offered. After startFinale m_step
            // is still 5 and nothing is offered.
            if (m_step == kItemsOnScreen) steps().offer();
        }));
}

void GamePlayScenePlaying::showWish(int step) {
    engine::Sprite* bubble = m_bubbles[step % 2];
    if (bubble) {
        changeTexture(bubble, numbered(kWishImagePrefix, step, ".png"));
        bubble->runAction(engine::FadeIn::create(kMoves.bubbleFadeTime));
    }
    playEffect(numbered(kWishSoundPrefix, step, ".mp3"), false);
}

void GamePlayScenePlaying::nextWish() {
    // Called from the toy chains only, at steps 0, 1, 3 and 4, so the new step stays within the
    // three items on screen.
    ++m_step;
    showWish(m_step);
}

void GamePlayScenePlaying::swapItems() {
    for (int i = 0; i < kItemsOnScreen; ++i) setPositionScreenLeft(getItem(i), getHomePosition(i), kMoves.swapOutTime);
    for (int i = kItemsOnScreen; i < kItemCount; ++i) resetPosition(getItem(i), getHomePosition(i));
    m_step = kItemsOnScreen;
    showWish(m_step);
}

void GamePlayScenePlaying::startFinale() {
    engine::Node* girl1 = m_girls[0];
    if (girl1) {
        // The girl is moved to the end of the swim while hidden, so that she can appear there when
        // the swimmer vanishes.
        girl1->setVisible(false);
        girl1->setPosition(kGirlAfterSwim);
    }
    // Without a swimmer the swim is skipped and the completion sequence starts at once.
    if (!m_swimmer) {
        if (girl1) girl1->setVisible(true);
        runCompletionSequence();
        return;
    }
    m_swimmer->setVisible(true);
    engine::RefPtr<engine::Timeline> swim = engine::LayoutReader::createTimeline(kSwimFile);
    m_swimmer->runAction(swim);
    swim->play("swim", true);
    // The touch gate stays closed: from here on only the buttons react.
    m_swimmer->runAction(engine::Sequence::create(
        engine::MoveTo::create(kSwimTime, {kSwimEndX, m_swimmer->getPositionY()}), engine::FadeOut::create(0.0f),
        engine::CallFunc::create([this, girl1] {
            if (girl1) girl1->setVisible(true);
            runCompletionSequence();
        })));
}

activities::ActivityScene::Hint GamePlayScenePlaying::currentHint() const {
    Hint hint = ActivityScene::currentHint();
    // While a wish is open, the hint speaks that wish's voice line in place of the base prompt.
    if (!isTaskComplete() && steps().inRange(m_step)) hint.prompt = numbered(kWishSoundPrefix, m_step, ".mp3");
    return hint;
}
