// The eating activity played as a child plays it, headless, against small layout fixtures: what is
// heard, stored and seen at the frames it happens, from the entry to the wiggling next button.
#include <gtest/gtest.h>

#include <cmath>

#include "activities/game_play_scene_eating.h"
#include "engine/director/director.h"
#include "engine/input/touch.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/coins.h"
#include "framework/screen_routes.h"
#include "framework/screen_parts.h"
#include "promotion/screens/exit_menu.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;
using testing_support::PlaySession;

// Shared ground for the tests below: m_screen is the activity under test and s() the headless
// session that steps frames, sends taps and records which sound was heard at which frame. Each
// test first brings the screen to a state, by start(), by startUnderCover() or by hand, then
// alternates input and time steps with checks, so the order of the calls is itself part of what is
// tested.
class EatingTest : public ActivityFixture<GamePlaySceneEating> {
protected:
    engine::Node* item(int i) const { return m_screen->getItem(i); }
    // The resting place, which differs from the item's position while it slides in, bobs or flies
    // to a girl.
    engine::Vec2 home(int i) const { return m_screen->getHomePosition(i); }
    // A tap on the item where it is now.
    void tapItem(int i) { s().tap(item(i)->getPosition()); }
};

TEST_F(EatingTest, FeedingAllSixItemsEndsInTheCelebration) {
    start();
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneEating");
    ASSERT_FALSE(s().effects().empty());
    EXPECT_EQ(s().effects().front().what, "eating/s-start.mp3");
    // Parked past their edges, sliding home.
    EXPECT_GT(item(0)->getPositionX(), home(0).x);
    // Item 0 waits to the right of its home and item 2 to the left, so the slide is checked from
    // both sides.
    EXPECT_LT(item(2)->getPositionX(), home(2).x);
    s().advance(0.6f);
    // Starts at 1 because item 0, the current one, is already bobbing: its height varies, so only
    // its x is compared.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(item(i)->getPosition(), home(i)) << i;
    EXPECT_FLOAT_EQ(item(0)->getPositionX(), home(0).x);
    float lowest = 1e9f, highest = -1e9f;
    // Thirty frames are one second. The two extremes start far outside the screen so that the
    // first sample replaces both.
    for (int f = 0; f < 30; ++f) {
        s().step();
        lowest = std::min(lowest, item(0)->getPositionY());
        highest = std::max(highest, item(0)->getPositionY());
    }
    EXPECT_GT(highest - lowest, 5.0f) << "item 0 bobs";

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        ASSERT_EQ(m_screen->getCurrentItem(), i);
        // Read before the tap, whose sound lands one frame later: with tapped at 100,
        // selection.mp3 is at 101, and the later effectsSince(tapped + 2) starts at 102, just past
        // it.
        const uint64_t tapped = PlaySession::frame();
        tapItem(i);
        EXPECT_EQ(s().framesOf("selection.mp3").back(), tapped + 1);
        EXPECT_FALSE(m_screen->isTouchEnabled());
        // The coconut is not eaten: after 2.1 s it is back home at full size with its child c1
        // scaled to nothing, no eating sound was heard and neither girl chews.
        if (i == GamePlaySceneEating::kCoconut) {
            s().advance(0.8f + 0.7f + 0.5f + 0.1f);
            EXPECT_EQ(item(3)->getPosition(), home(3));
            EXPECT_FLOAT_EQ(item(3)->getScale(), 1.0f);
            EXPECT_FLOAT_EQ(item(3)->getChildByName("c1")->getScale(), 0.0f);
            // Idle clips run on their own timer and may fall inside this window, so they are the
            // one kind of sound allowed here.
            for (const std::string& file : s().effectsSince(tapped + 2))
                if (file.rfind("expression/", 0) != 0) ADD_FAILURE() << "heard " << file;
            for (int g = 0; g < 2; ++g) EXPECT_FALSE(m_screen->getCharacterTimeline(g)->isPlaying());
        } else {
            // Looks in the middle of the feeding, at 0.9 s; the further 1.1 s below reach 2.0 s,
            // when the item has shrunk to nothing and the chewing has stopped.
            s().advance(0.9f);
            // Items 1 and 4 go to girl 1; 0, 2 and 5 go to girl 0.
            const int girl = (i == 1 || i == 4) ? 1 : 0;
            engine::Timeline* chewing = m_screen->getCharacterTimeline(girl);
            EXPECT_TRUE(chewing->isPlaying());
            EXPECT_TRUE(chewing->isLooping());
            // The chewing loop lies in the timeline from frame 200 on, so a lower frame would mean
            // another part is playing.
            EXPECT_GE(chewing->getCurrentFrame(), 200);
            EXPECT_FALSE(m_screen->getCharacterTimeline(1 - girl)->isPlaying());
            // The girls' voices keep their own turn (one voice at a time): only the effects here.
            std::vector<std::string> heard = s().effectsSince(tapped + 2);
            std::erase_if(heard, [](const std::string& f) {
                return f.rfind("expression/", 0) == 0 || f.rfind("eating/s-", 0) == 0;
            });
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_TRUE(heard[0] == "eating/eat-1.mp3" || heard[0] == "eating/eat-2.mp3") << heard[0];
            s().advance(1.1f);
            EXPECT_FLOAT_EQ(item(i)->getScale(), 0.0f);
            EXPECT_FALSE(chewing->isPlaying());
        }
        // The last item has no successor, and touch stays off after it, as checked below the loop.
        if (i < 5) {
            EXPECT_TRUE(m_screen->isTouchEnabled());
            EXPECT_GT(item(i + 1)->getNumberOfRunningActions(), 0u) << "the next item bobs";
        }
    }
    // One past the last index marks that everything has been fed.
    EXPECT_EQ(m_screen->getCurrentItem(), 6);
    EXPECT_FALSE(m_screen->isTouchEnabled());

    s().advance(8.0f);
    // A reaction for each item eaten but the coconut and the last, each in its turn.
    EXPECT_EQ(s().framesOf("eating/s-e", true).size(), 4u);
    const auto popup1 = s().framesOf("eating/s-popup-1.mp3");
    const auto popup2 = s().framesOf("eating/s-popup-2.mp3");
    const auto congrats = s().framesOf("congrats.mp3");
    ASSERT_EQ(popup1.size(), 1u);
    ASSERT_EQ(popup2.size(), 1u);
    ASSERT_EQ(congrats.size(), 1u);
    // At 30 frames a second 3.6 s are 108 frames, and the 3.3 s on the next line are 99; one frame
    // is left for rounding.
    EXPECT_NEAR(double(popup2[0] - popup1[0]), PlaySession::frames(3.6f), 1.0);
    EXPECT_NEAR(double(congrats[0] - popup2[0]), PlaySession::frames(3.6f - 0.3f), 1.0);
    const auto burst = s().framesOf("completion.mp3");
    ASSERT_EQ(burst.size(), 1u);
    // The burst may come just before or just after the voice, so the difference is allowed in both
    // directions.
    EXPECT_NEAR(double(burst[0]), double(congrats[0]), 2.0) << "the burst starts with the popup";
    engine::Node* levelUp = m_screen->getLevelUpPopup();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_GT(levelUp->getScale(), 0.0f);

    s().advance(3.0f);
    // The default of 0 makes the check fail if the reward was never stored.
    EXPECT_EQ(engine::Services::settings().getInt("totalCoins", 0), 30);
    EXPECT_EQ(engine::Services::settings().getInt("currentLevel", 0), 1);
    EXPECT_EQ(m_screen->getLevelUpPopup(), nullptr) << "the popup goes once it has shrunk away";
    // Two samples 0.2 s apart show the movement; the unchanged y shows that it is sideways only.
    const float x0 = m_screen->getNextButton()->getPositionX();
    s().advance(0.2f);
    EXPECT_NE(m_screen->getNextButton()->getPositionX(), x0) << "next wiggles";
    EXPECT_FLOAT_EQ(m_screen->getNextButton()->getPositionY(), 580.0f);

    // After all six, taps only move the sparkle.
    const uint64_t late = PlaySession::frame();
    // Aims at where item 0 used to rest, not at the shrunken item's present position.
    s().tap(home(0));
    EXPECT_TRUE(s().effectsSince(late).empty());
}

TEST_F(EatingTest, TapsElsewhereOrDuringAFeedingOnlyMoveTheSparkleAndTheEyes) {
    start();
    s().advance(0.6f);
    const engine::Vec2 eyesRest = m_screen->getEyes(0)->getPosition();
    const uint64_t before = PlaySession::frame();
    const engine::Vec2 empty{480, 600};
    // Press and release are sent apart so that the state in between can be seen: the eyes shift
    // and the sparkle runs only while the finger is down.
    s().down(empty);
    EXPECT_EQ(m_screen->getSparkle()->getPosition(), empty);
    EXPECT_TRUE(m_screen->getSparkle()->isActive());
    EXPECT_NE(m_screen->getEyes(0)->getPosition(), eyesRest);
    s().up(empty);
    EXPECT_EQ(m_screen->getEyes(0)->getPosition(), eyesRest);
    EXPECT_FALSE(m_screen->getSparkle()->isActive());
    tapItem(2);  // not the current one
    EXPECT_TRUE(s().effectsSince(before).empty());
    EXPECT_EQ(m_screen->getCurrentItem(), 0);

    tapItem(0);
    // Lets the accepted tap's own sound pass before the feeding frame is read, so the empty list
    // below speaks only of the two extra taps.
    s().step(5);
    const uint64_t feeding = PlaySession::frame();
    tapItem(0);  // while it flies
    tapItem(1);
    EXPECT_TRUE(s().effectsSince(feeding).empty());
    EXPECT_EQ(m_screen->getCurrentItem(), 0);
    s().advance(2.0f);
    EXPECT_EQ(m_screen->getCurrentItem(), 1);
}

TEST_F(EatingTest, TouchesBeforeTheEntryTransitionEndsGiveOnlyFingerFeedback) {
    // An empty scene runs first, so that replaceScene has something to make its 0.4 s transition
    // from; three frames later, at 0.1 s, it is still under way.
    s().harness().run(engine::Scene::create());
    engine::Director::getInstance().replaceScene(m_scene, 0.4f);
    s().step(3);
    ASSERT_TRUE(engine::Director::getInstance().isInTransition());
    EXPECT_TRUE(s().framesOf("eating/s-start.mp3").empty());
    const engine::Vec2 onItem = item(0)->getPosition();
    engine::RefPtr<engine::Touch> touch = engine::Touch::create(1, onItem);
    // The handlers are called directly, which lets the test see the return value.
    EXPECT_TRUE(m_screen->onTouchBegan(touch, nullptr)) << "claimed";
    EXPECT_EQ(m_screen->getSparkle()->getPosition(), onItem);
    m_screen->onTouchCancelled(touch, nullptr);
    EXPECT_FALSE(m_screen->getSparkle()->isActive()) << "a cancelled touch ends like an ended one";
    EXPECT_EQ(m_screen->getCurrentItem(), 0);
    EXPECT_TRUE(s().framesOf("selection.mp3").empty());
    s().advance(0.4f);
    EXPECT_FALSE(engine::Director::getInstance().isInTransition());
    // Entered, but the loading screen still covers it: the activity begins when that has gone.
    EXPECT_TRUE(s().framesOf("eating/s-start.mp3").empty());
    EXPECT_FALSE(m_screen->isTouchEnabled());
    // Stands in for the loading screen's closing. No frame is stepped afterwards, so the start
    // sound and the opened touch must come within this call.
    m_screen->onCloseReturn(nullptr, nullptr);
    EXPECT_EQ(s().framesOf("eating/s-start.mp3").size(), 1u);
    EXPECT_TRUE(m_screen->isTouchEnabled());
}

TEST_F(EatingTest, AmbientAnimationsAndBlinkingStartStaggered) {
    start();
    // Butterfly i starts its idle loop 0.1 + 0.2 i s in (its rotation track moves it off 0).
    const uint64_t entered = PlaySession::frame() - 1;
    // -1 means not seen yet; the loop stores only the first frame at which a lid shows.
    int firstBlink[2] = {-1, -1};
    // The window has to outlast the last butterfly, number 11, which starts at 0.1 + 0.2 * 11 =
    // 2.3 s.
    for (int f = 1; f <= PlaySession::frames(2.5f); ++f) {
        s().step();
        const double t = double(PlaySession::frame() - entered) / 30.0;
        for (int i = 0; i < 12; ++i) {
            const double at = 0.1 + 0.2 * i;
            // The rotation is read from the butterfly's first child, the node its track turns.
            const float rotation = m_screen->getSet()->getChildByName("butterfly" + std::to_string(i))
                                       ->getChildren()
                                       .at(0)
                                       ->getRotation();
            // Frames close to the start are left unchecked, since a frame lasts 0.033 s and the
            // start may round either way. Butterfly 0 must be still before 0.08 s and turned after
            // 0.15 s.
            if (t < at - 0.02) {
                EXPECT_EQ(rotation, 0.0f) << "butterfly " << i << " at " << t;
            }
            if (t > at + 0.05) {
                // Checked on every later frame, so the track must not pass through exactly 0 on a
                // sampled one.
                EXPECT_NE(rotation, 0.0f) << "butterfly " << i << " at " << t;
            }
        }
        for (int g = 0; g < 2; ++g)
            if (firstBlink[g] < 0 && m_screen->getBlink(g)->getOpacity() > 0) firstBlink[g] = f;
    }
    EXPECT_LE(firstBlink[0], 2) << "girl1 blinks at once";
    EXPECT_NEAR(firstBlink[1] - firstBlink[0], PlaySession::frames(0.3f), 1) << "girl2 0.3 s later";
}

TEST_F(EatingTest, IdleClipsComeAtAFixedIntervalUntilHomeIsPressed) {
    start();
    const uint64_t entered = PlaySession::frame() - 1;
    const int interval = m_screen->getIdleInterval();
    ASSERT_TRUE(interval == 3 || interval == 4) << interval;
    // Nine seconds hold at least two beats, at 4 and 8 s for the longer interval, so a clip is
    // still expected if the start sound swallows the first.
    s().advance(9.0f);
    // A turn of the loop that comes while a voice speaks (the start sound) is skipped; the others
    // keep the loop's beat.
    const auto clips = s().framesOf("expression/e", true);
    ASSERT_GE(clips.size(), 1u);
    for (size_t k = 0; k < clips.size(); ++k) {
        // With an interval of 4, a beat is 120 frames: a clip 240 frames after the entry gives
        // 2.0. The tolerance of 1/30 beat is 4 frames there and 3 for an interval of 3.
        const double beats = double(clips[k] - entered) / PlaySession::frames(float(interval));
        EXPECT_NEAR(beats, std::round(beats), 1.0 / 30.0) << clips[k];
        // Zero is a whole number too, so this rules out a clip right at the entry.
        EXPECT_GE(std::round(beats), 1.0);
    }

    s().tap({80, 580});  // home
    // Read after the tap, hence the step back by one to include the click itself.
    const uint64_t left = PlaySession::frame();
    EXPECT_EQ(s().effectsSince(left - 1), std::vector<std::string>{"selection.mp3"});
    EXPECT_FALSE(m_screen->getHomeButton()->isEnabled());
    // Longer than either interval, so a loop still running would have reached another beat.
    s().advance(5.0f);
    EXPECT_TRUE(s().framesOf("expression/e", true).size() == clips.size());
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneSelection");
}

// A child who waits: eight seconds after the gate opened with nothing eaten, the start sound (the
// activity's instruction) again and the hand under the bobbing item; once for the step; a touch
// takes the hand away, and the next item is hinted in its turn.
TEST_F(EatingTest, AChildWhoWaitsHearsTheInstructionAgainAndSeesTheHandOnTheBobbingItem) {
    start();
    const engine::Sprite* hand = m_screen->getIndication()->getHand();
    // 7.9 s and then 8.4 s bracket the eight-second wait: nothing just before it, sound and hand
    // just after.
    s().advance(7.9f);
    EXPECT_EQ(s().framesOf("eating/s-start.mp3").size(), 1u);
    EXPECT_EQ(hand->getOpacity(), 0);
    s().advance(0.5f);
    ASSERT_EQ(s().framesOf("eating/s-start.mp3").size(), 2u);
    EXPECT_NEAR(double(s().framesOf("eating/s-start.mp3")[1] - m_entered), PlaySession::frames(8.0f), 1.0);
    EXPECT_GT(hand->getOpacity(), 200);
    const engine::Vec2 burger = onScreen(item(0));
    EXPECT_NEAR(hand->getPositionX(), burger.x, 12.0f);
    EXPECT_LT(hand->getPositionY(), burger.y) << "its finger points up at the item";
    // Room for two more waits of eight seconds, which must not repeat the hint.
    s().advance(20.0f);
    EXPECT_EQ(s().framesOf("eating/s-start.mp3").size(), 2u) << "once for the step";

    s().tap(centre(item(0)));
    EXPECT_EQ(hand->getOpacity(), 0);
    s().advance(3.0f);  // eaten; the next item bobs and the gate is open again
    ASSERT_EQ(m_screen->getCurrentItem(), 1);
    // The wait counts anew for the next item, so the total rises from two to three.
    s().advance(8.5f);
    EXPECT_EQ(s().framesOf("eating/s-start.mp3").size(), 3u);
}

TEST_F(EatingTest, NextLeadsToTheSpaOnceTheLoadingScreenIsDown) {
    startUnderCover();
    // The interstitial loading screen covers the scene with its menu off (6.2 s with the
    // built-in rules); next only works after it.
    s().tap({880, 580});
    // The same half second is enough for the scene change at the end, so staying here shows that
    // the covered tap did nothing. With the next 6 s it makes 6.5 s, past the 6.2 s of cover.
    s().advance(0.5f);
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneEating");
    s().advance(6.0f);
    ASSERT_FALSE(m_screen->isLoadingScreenUp());
    s().tap({880, 580});
    s().advance(0.5f);
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneSpa");
}

}  // namespace

namespace {

// Builds the whole scene through createScene() rather than the fixture, and looks through the
// layer's direct children for the two shared parts. The session is created first and outlives the
// scene.
TEST(EatingSceneTree, CarriesTheExitDialogAndTheBlackBand) {
    testing_support::PlaySession session(std::string(SLS_SOURCE_DIR) + "/tests/activities/data");
    engine::RefPtr<engine::Scene> scene = GamePlaySceneEating::createScene();
    engine::Node* layer = scene->getChildren().at(0).get();
    bool dialog = false, band = false;
    for (const auto& child : layer->getChildren()) {
        // Type and both z orders must match on the same child; a dialog at another depth does not
        // count.
        if (dynamic_cast<exitMenu*>(child.get()) && child->getLocalZOrder() == framework::kDialogZ &&
            child->getGlobalZOrder() == exitMenu::kHostGlobalZ)
            dialog = true;
        // The band is recognised by depth, position and scale together, not by its type.
        if (child->getLocalZOrder() == framework::kBandZ && child->getPosition() == framework::kBandPosition &&
            child->getScaleX() == framework::kBandScale.x && child->getScaleY() == framework::kBandScale.y)
            band = true;
    }
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(band);
    // Lets go of the scene while the session still exists; layer is a plain pointer and must not
    // be used after this.
    scene = nullptr;
}

}  // namespace
