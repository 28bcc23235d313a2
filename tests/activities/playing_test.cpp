// The playing activity played as a child plays it, headless, over the real generated set: each
// wish's picture and voice, which item a tap picks, the flights and their timing, the swap of the
// two sets of items, the swim and the completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "activities/game_play_scene_playing.h"
#include "engine/input/touch.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/services/services.h"
#include "framework/coins.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;
using testing_support::PlaySession;
using Playing = GamePlayScenePlaying;

class PlayingTest : public ActivityFixture<Playing> {
protected:
    PlayingTest() : ActivityFixture({.folder = "playing"}) {}
    engine::Node* item(int i) const { return m_screen->getItem(i); }
    engine::Vec2 home(int i) const { return m_screen->getHomePosition(i); }
    bool offScreenLeft(int i) const { return item(i)->getBoundingBox().maxX() < 0.0f; }
    void tapItem(int i) { s().tap(item(i)->getPosition()); }
    std::string bubbleImage(int girl) const {
        const std::string& path = m_screen->getBubble(girl)->getTexture()->getPath();
        return path.substr(path.find("scenePlaying/"));
    }
    // Steps to the frame `seconds` after the frame `from`.
    void until(uint64_t from, float seconds) {
        const uint64_t target = from + uint64_t(PlaySession::frames(seconds));
        ASSERT_LE(PlaySession::frame(), target);
        s().step(int(target - PlaySession::frame()));
    }
};

TEST_F(PlayingTest, SixWishesTheSwapTheSwimAndTheCelebration) {
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(offScreenLeft(i)) << "parked when the scene is made: " << i;
    start();
    ASSERT_FALSE(s().effects().empty());
    EXPECT_EQ(s().effects().front().what, "packing/s-start.mp3");
    for (int g = 0; g < 2; ++g) EXPECT_EQ(m_screen->getBubble(g)->getOpacity(), 0) << "bubbles start transparent";

    // Items 0-2 slide home in 0.5 s; 3-5 wait outside. Wish 0 at 0.5 s, girl1's bubble fades in.
    until(m_entered, 0.55f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i)->getPosition(), home(i)) << i;
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(offScreenLeft(i)) << i;
    EXPECT_EQ(bubbleImage(0), "scenePlaying/p0.png");
    // The wish is spoken when the start sound has ended (one voice at a time).
    const double startSound = engine::Services::audio().clipInfo("packing/s-start.mp3").seconds;
    ASSERT_GT(startSound, 0.5);
    until(m_entered, float(startSound) + 0.05f);
    ASSERT_EQ(s().framesOf("playing/e0.mp3").size(), 1u);
    EXPECT_NEAR(double(s().framesOf("playing/e0.mp3")[0] - m_entered), std::ceil(startSound * 30.0), 1.0);
    // The first hint, 1.8 s in: item 0 bobs and touch opens.
    until(m_entered, 1.8f - 2.0f / 30.0f);
    EXPECT_FALSE(m_screen->isTouchEnabled());
    EXPECT_EQ(m_screen->getBubble(0)->getOpacity(), 255);
    until(m_entered, 1.8f + 2.0f / 30.0f);
    EXPECT_TRUE(m_screen->isTouchEnabled());
    EXPECT_GT(item(0)->getNumberOfRunningActions(), 0u) << "item 0 bobs";

    size_t toys = 0, foods = 0;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        const Playing::ItemRow& row = Playing::kItems[n];
        ASSERT_EQ(m_screen->getCurrentItem(), n);
        ASSERT_TRUE(m_screen->isTouchEnabled());
        const float scaleBefore = item(n)->getScale();
        tapItem(n);
        const uint64_t picked = s().framesOf("selection.mp3").back();
        EXPECT_FALSE(m_screen->isTouchEnabled());
        until(picked, 0.35f);
        EXPECT_EQ(m_screen->getBubble(n % 2)->getOpacity(), 0) << "the bubble fades out in 0.3 s";

        // Arrival at 0.7 s: at the target, scaled as the table says; her "eating" loops.
        for (int f = 0; f < 30 && item(n)->getPosition() != row.target; ++f) s().step();
        EXPECT_NEAR(double(PlaySession::frame() - picked), PlaySession::frames(0.7f), 1.0);
        EXPECT_FLOAT_EQ(item(n)->getScale(), row.arrivalScale < 0.0f ? scaleBefore : row.arrivalScale);
        s().step();
        engine::Timeline* girl = m_screen->getCharacterTimeline(row.girl);
        EXPECT_TRUE(girl->isPlaying() && girl->isLooping());
        EXPECT_FALSE(m_screen->getCharacterTimeline(1 - row.girl)->isPlaying());
        const bool food = row.group == Playing::Group::Food;
        (food ? foods : toys) += 1;
        EXPECT_EQ(s().framesOf("eat-1.mp3").size(), toys);
        EXPECT_EQ(s().framesOf("eat-2.mp3").size(), foods);

        // 2.7 s: a reaction and she stops; 3.2 s home again (food invisibly).
        until(picked, 2.75f);
        EXPECT_FALSE(girl->isPlaying());
        EXPECT_EQ(s().framesOf("playing/s-e", true).size(), size_t(n + 1));
        until(picked, 3.25f);
        if (n != 2) {
            EXPECT_EQ(item(n)->getPosition(), home(n));
        }
        if (food) {
            EXPECT_FLOAT_EQ(item(n)->getScale(), 0.0f);
        }
        if (n == 5) break;

        // 3.5 s: the next wish (after the food of step 2: the swap, wish 3), or when the reaction
        // has ended if it is still speaking then (one voice at a time).
        const testing_support::Heard& reaction = s().effects().back();
        ASSERT_EQ(reaction.what.rfind("playing/s-e", 0), 0u) << reaction.what;
        const double reactionEnds = double(reaction.frame - picked) +
                                    std::ceil(engine::Services::audio().clipInfo(reaction.what).seconds * 30.0 - 1e-6);
        const double wishAt = std::max(double(PlaySession::frames(3.5f)), reactionEnds);
        until(picked, float(wishAt / 30.0) + 0.05f);
        const std::string wish = "playing/e" + std::to_string(n + 1) + ".mp3";
        ASSERT_EQ(s().framesOf(wish).size(), 1u);
        EXPECT_NEAR(double(s().framesOf(wish)[0] - picked), wishAt, 1.0);
        EXPECT_EQ(bubbleImage((n + 1) % 2), "scenePlaying/p" + std::to_string(n + 1) + ".png");
        // Touch stays closed for the whole 4.5 s.
        if (PlaySession::frame() <= picked + uint64_t(PlaySession::frames(4.5f - 2.0f / 30.0f))) {
            until(picked, 4.5f - 2.0f / 30.0f);
            EXPECT_FALSE(m_screen->isTouchEnabled());
        }
        if (n == 2) {
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(offScreenLeft(i)) << i;
            for (int i = 3; i < 6; ++i) EXPECT_EQ(item(i)->getPosition(), home(i)) << i;
        }
        until(picked, 4.5f + 2.0f / 30.0f);
        EXPECT_TRUE(m_screen->isTouchEnabled());
    }
    const uint64_t lastPick = s().framesOf("selection.mp3").back();

    // The finale, 3.5 s after the last pick: girl1 hides and the swimmer crosses for 3 s.
    engine::Node* swimmer = m_screen->getSwimmer();
    engine::Node* girl1 = m_screen->getGirl(0);
    EXPECT_FALSE(swimmer->isVisible());
    until(lastPick, 3.55f);
    ASSERT_TRUE(swimmer->isVisible());
    EXPECT_FALSE(girl1->isVisible());
    EXPECT_FALSE(m_screen->isTouchEnabled());
    const float startX = swimmer->getPositionX(), y = swimmer->getPositionY();
    EXPECT_GT(startX, Playing::kSwimEndX);
    until(lastPick, 5.0f);
    EXPECT_LT(swimmer->getPositionX(), startX);
    EXPECT_GT(swimmer->getPositionX(), Playing::kSwimEndX);
    EXPECT_TRUE(s().framesOf("congrats.mp3").empty());
    until(lastPick, 6.5f - 2.0f / 30.0f);
    EXPECT_TRUE(s().framesOf("congrats.mp3").empty()) << "the popup waits for the whole swim";
    until(lastPick, 6.5f + 2.0f / 30.0f);
    EXPECT_EQ(swimmer->getPosition(), engine::Vec2(Playing::kSwimEndX, y));
    EXPECT_EQ(swimmer->getOpacity(), 0);
    EXPECT_TRUE(girl1->isVisible());
    EXPECT_EQ(girl1->getPosition(), Playing::kGirlAfterSwim);
    ASSERT_EQ(s().framesOf("congrats.mp3").size(), 1u);

    // The end: item 4 at home at 0.45, items 2 and 5 eaten; coins and the wiggling next button.
    EXPECT_EQ(item(4)->getPosition(), home(4));
    EXPECT_FLOAT_EQ(item(4)->getScale(), 0.45f);
    EXPECT_FLOAT_EQ(item(2)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(item(5)->getScale(), 0.0f);
    s().advance(3.0f);
    EXPECT_EQ(engine::Services::settings().getInt("totalCoins", 0), 30);
    EXPECT_EQ(engine::Services::settings().getInt("currentLevel", 0), 1);
    const uint64_t late = PlaySession::frame();
    s().tap(home(4));
    s().tap(home(3));
    EXPECT_TRUE(s().effectsSince(late).empty()) << "after the finale only the buttons react";
}

// Only the current item picks; any other touch is claimed for the finger feedback alone.
TEST_F(PlayingTest, OnlyTheWishedItemPicks) {
    start();
    // Before the first hint (1.8 s) a touch on item 0 only sparkles.
    s().advance(1.0f);
    s().tap(home(0));
    EXPECT_TRUE(s().framesOf("selection.mp3").empty());
    s().advance(0.9f);
    ASSERT_TRUE(m_screen->isTouchEnabled());

    engine::RefPtr<engine::Touch> elsewhere = engine::Touch::create(1, item(1)->getPosition());
    EXPECT_TRUE(m_screen->onTouchBegan(elsewhere, nullptr)) << "item 1 is not wished: claimed, not picked";
    m_screen->onTouchEnded(elsewhere, nullptr);
    EXPECT_TRUE(s().framesOf("selection.mp3").empty());
    EXPECT_EQ(m_screen->getCurrentItem(), 0);
    // Items 3-5 wait outside the screen until the swap: nothing there to touch.
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(offScreenLeft(i)) << i;

    // Item 0 picks even half way up its bob; the pick is not claimed and stops the sparkle.
    s().advance(0.25f);
    ASSERT_NE(item(0)->getPosition(), home(0));
    engine::RefPtr<engine::Touch> onItem = engine::Touch::create(2, item(0)->getPosition());
    EXPECT_FALSE(m_screen->onTouchBegan(onItem, nullptr));
    EXPECT_FALSE(m_screen->getSparkle()->isActive());
    EXPECT_EQ(s().framesOf("selection.mp3").size(), 1u);
    // While it flies, taps on it or on the next item do nothing.
    s().step(5);
    tapItem(0);
    tapItem(1);
    EXPECT_EQ(s().framesOf("selection.mp3").size(), 1u);
    EXPECT_EQ(m_screen->getCurrentItem(), 0);
    s().advance(4.5f);
    EXPECT_EQ(m_screen->getCurrentItem(), 1);
    tapItem(1);
    EXPECT_EQ(s().framesOf("selection.mp3").size(), 2u);
}

TEST_F(PlayingTest, NextStopsTheIdleClipsAndLeavesForTheFollowingActivity) {
    start();
    s().advance(7.0f);  // the interstitial loading screen is down
    ASSERT_FALSE(m_screen->isLoadingScreenUp());
    const size_t clips = s().framesOf("expression/e", true).size();
    EXPECT_GE(clips, 1u);
    s().tap({880, 580});
    // The idle loop runs on the layer: every action of the layer stopped with the press.
    EXPECT_EQ(m_screen->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s().framesOf("expression/e", true).size(), clips);
    s().advance(5.0f);
    EXPECT_NE(s().runningSceneName(), Playing::kScreenName);
}

}  // namespace
