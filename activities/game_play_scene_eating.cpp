/*
 * Runs a chain of taps in which each item's action sequence ends by offering the next item. The
 * step runner calls feed or serveDrink for a tapped item; both end in finishItem, which alone
 * advances m_step and either offers the next item or starts the finale. The kItems and kSteps
 * tables are read with the same index, so their rows must stay in the same order. Entry brings the
 * items home before the first offer.
 */
#include "activities/game_play_scene_eating.h"

#include "engine/actions/actions.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"

namespace {
// The activity's own moves, one line each: times in seconds, the scale a factor of the item's size.
struct Moves {
    float flyTime = 0.8f, flyScale = 0.7f;                // an item to a girl's mouth
    float shrinkTime = 1.0f;                              // eaten there
    float drinkEmptyTime = 0.7f, drinkReturnTime = 0.5f;  // the coconut drunk, then home
    float nextBobTime = 0.4f;                             // after the first, the items bob quicker
    // The spacing covers one whole pop-up: 0.3 in, 3.0 held and 0.3 out make 3.6, so the second
    // starts as the first is gone.
    float popupFadeTime = 0.3f, popupHoldTime = 3.0f, popupSpacing = 3.6f;  // the two closing pop-ups
};
constexpr Moves kMoves{};
}  // namespace

const std::array<GamePlaySceneEating::ItemRow, GamePlaySceneEating::kItemCount> GamePlaySceneEating::kItems = {{
    {{890, 335}, 0},
    {{65, 340}, 1},
    {{890, 335}, 0},
    {{99, 316}, -1},
    {{65, 340}, 1},
    {{890, 335}, 0},
}};

using activities::hook;
using Edge = Animations::ParkEdge;
using Eating = GamePlaySceneEating;

const std::array<activities::ToolStep, GamePlaySceneEating::kItemCount> GamePlaySceneEating::kSteps = {{
    {.park = Edge::Right, .onDone = hook(&Eating::feed)},
    {.park = Edge::Right, .onDone = hook(&Eating::feed)},
    {.park = Edge::Left, .onDone = hook(&Eating::feed)},
    {.park = Edge::Left, .onDone = hook(&Eating::serveDrink)},
    {.park = Edge::Right, .onDone = hook(&Eating::feed)},
    {.park = Edge::Right, .onDone = hook(&Eating::feed)},
}};

bool GamePlaySceneEating::createActivityObjects() {
    steps().attach(m_set);
    return true;
}

void GamePlaySceneEating::onActivityEntered() {
    for (int i = 0; i < kItemCount; ++i) resetPosition(getItem(i), getHomePosition(i));
    steps().offer();
    startIdleExpressions();
}

// Chewing starts on arrival at 0.8 s, and the shrinking ends at 1.8 s, when finishItem runs. The
// item is left at scale 0.
void GamePlaySceneEating::feed(int item) {
    getItem(item)->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoves.flyTime, kItems[item].target),
                              engine::ScaleTo::create(kMoves.flyTime, kMoves.flyScale)),
        engine::CallFunc::create([this, item] { startEating(item); }), engine::ScaleTo::create(kMoves.shrinkTime, 0.0f),
        engine::CallFunc::create([this] { finishItem(true); })));
}

// The drink shrinks by its own action beside this sequence, so the coconut waits just as long
// before going home: 0.8 + 0.7 + 0.5 = 2.0 s in all. Without a child "c1" the flight and the
// return still happen and the step still ends.
void GamePlaySceneEating::serveDrink(int) {
    engine::Node* coconut = getItem(kCoconut);
    engine::Node* drink = coconut->getChildByName("c1");
    coconut->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoves.flyTime, kItems[kCoconut].target),
                              engine::ScaleTo::create(kMoves.flyTime, kMoves.flyScale)),
        engine::CallFunc::create([drink] {
            if (drink) drink->runAction(engine::ScaleTo::create(kMoves.drinkEmptyTime, 0.0f));
        }),
        engine::DelayTime::create(kMoves.drinkEmptyTime),
        engine::Spawn::create(engine::MoveTo::create(kMoves.drinkReturnTime, getHomePosition(kCoconut)),
                              engine::ScaleTo::create(kMoves.drinkReturnTime, 1.0f)),
        engine::CallFunc::create([this] { finishItem(false); })));
}

void GamePlaySceneEating::startEating(int item) {
    // The drink's -1 would fall to girl 0 here, but serveDrink never calls this method.
    if (engine::Timeline* girl = m_characterTimelines[kItems[item].girl == 1 ? 1 : 0]) girl->play("eating", true);
    playRandomExpression("eating/eat-", 1, 2);
}

void GamePlaySceneEating::finishItem(bool voice) {
    for (engine::Timeline* timeline : m_characterTimelines)
        if (timeline) timeline->gotoFrameAndPause(0);
    // Raised before the offer, which works on the current step. After item 5 it is 6, past the end
    // of both tables, so the finale has to return before steps().offer.
    ++m_step;
    if (m_step == kItemCount) {
        startFinale();
        return;
    }
    if (voice) playRandomExpression("eating/s-e", 1, 4);
    steps().offer(kMoves.nextBobTime);
}

// Gives back an instant action: the fades run on the pop-up's own node, so the caller must add the
// waiting. The sound name is copied into a string because the callbacks run later. A missing
// pop-up shows and plays nothing, but the caller's wait still passes.
engine::RefPtr<engine::FiniteTimeAction> GamePlaySceneEating::popupSequence(const char* popup, const char* sound) {
    engine::Node* node = m_set->getChildByName(popup);
    std::string file = sound;
    return engine::CallFunc::create([this, node, file] {
        if (!node) return;
        node->runAction(engine::Sequence::create(engine::FadeIn::create(kMoves.popupFadeTime),
                                                 engine::CallFunc::create([this, file] { playEffect(file, false); }),
                                                 engine::DelayTime::create(kMoves.popupHoldTime),
                                                 engine::FadeOut::create(kMoves.popupFadeTime)));
    });
}

void GamePlaySceneEating::startFinale() {
    // With two spacings of 3.6 s the completion sequence starts after 7.2 s.
    runAction(engine::Sequence::create(popupSequence("popup1", "eating/s-popup-1.mp3"),
                                       engine::DelayTime::create(kMoves.popupSpacing),
                                       popupSequence("popup2", "eating/s-popup-2.mp3"),
                                       engine::DelayTime::create(kMoves.popupSpacing),
                                       engine::CallFunc::create([this] { runCompletionSequence(); })));
}
