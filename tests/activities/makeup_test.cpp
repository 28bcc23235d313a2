// The make-up activity over its real layout, headless: the six pupils and their factors (also
// behind a closed gate), the switch of girls and its timing, when the contest button comes in, an
// item replaced on the same placeholder, and the contest with its card images and the hand.
#include <gtest/gtest.h>

#include "activities/game_play_scene_makeup.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu_item_image.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;

// Plays the make-up activity by tapping fixed screen points and reading back positions, images and
// the touch gate. Categories 0 to 3 belong to the first girl and 4 to 7 to the second; both use
// the same four button places, so the right girl has to be on stage before a category is tapped.
// apply() takes care of that and of paging, and the later tests build on it, up to the contest,
// which needs an item on both girls. Many checks sit just before and just after a step ends, so
// the waits between them must keep their sums.
const float kButtonY[4] = {470, 360, 250, 140};
const float kCellY[3] = {393, 281, 169};
const engine::Vec2 kUp{819, 494};
const engine::Vec2 kBringSecond{655, 210}, kBringFirst{655, 330}, kContest{655, 455}, kContestant{685, 240};

class MakeupTest : public ActivityFixture<GamePlaySceneMakeup> {
protected:
    MakeupTest() : ActivityFixture({.folder = "makeup", .started = true, .settle = 2 * kFrame}) {}
    GamePlaySceneMakeup& m() { return screen(); }
    // The stage is 960 wide and the girl who is off waits beyond its right edge, so her x alone
    // tells who is on.
    bool secondOnStage() const { return m_screen->getGirl(1)->getPositionX() < 960.0f; }
    // Opens the category (switching girls first when it is the other girl's) and taps item n.
    void apply(int category, int item) {
        // Taps a switch button only when the other girl is needed. The 0.8 s outlast the closed
        // gate; a shorter wait would lose the category tap that follows.
        if ((category >= 4) != secondOnStage()) {
            s().tap(category >= 4 ? kBringSecond : kBringFirst);
            s().advance(0.8f);
        }
        // The two sets of buttons share four heights: category 5 is the second girl's button at
        // index 1, y = 360.
        s().tap({85, kButtonY[category % 4]});
        // The page survives a change of category, so it is compared first. With two pages that
        // wrap, one tap on up reaches the other from either side.
        if (item / 3 != m().getGrid().getCurrentPage()) s().tap(kUp);
        s().tap({819, kCellY[item % 3]});
        s().step();
    }
};

TEST_F(MakeupTest, SixPupilsFollowTheFingerWithTheirOwnFactorsEvenBehindAClosedGate) {
    for (int i = 0; i < GamePlaySceneMakeup::kEyeCount; ++i) ASSERT_NE(m().getEyeNode(i), nullptr) << i;
    // The order behind the indexes: 0 is on the first girl and 5 on the second contestant, each at
    // placeholder 2.
    EXPECT_EQ(m().getEyeNode(0), m().getPlaceholder(0, 2));
    EXPECT_EQ(m().getEyeNode(5), m().getContestantPlaceholder(1, 2));
    m().disableTouch();
    const engine::Vec2 finger{200, 500};
    // Where iMover measures from: the pupil node's own transform applied to its position.
    std::array<engine::Vec2, 6> from;
    // Taken before the finger goes down, because the touch moves the pupils and with them the
    // point they measure from.
    for (int i = 0; i < 6; ++i) from[i] = m().getEyeNode(i)->convertToWorldSpace(m().getEyeNode(i)->getPosition());
    s().down(finger);
    for (int i = 0; i < 6; ++i) {
        const float factor = i < 2 ? 4.0f : 0.3f;
        const engine::Vec2 rest = m().getEyeRest(i), e = from[i];
        // The offset is the factor times the finger's share of the way from the eye to the stage's
        // far edge. For the first girl's x, with the eye at 430: 4 × (200 - 430) / (960 - 430) is
        // about -1.7 pixels.
        const engine::Vec2 expected{rest.x + factor * (finger.x - e.x) / (960.0f - e.x),
                                    rest.y + factor * (finger.y - e.y) / (640.0f - e.y)};
        EXPECT_NEAR(m().getEyeNode(i)->getPositionX(), expected.x, 1e-3f) << i;
        EXPECT_NEAR(m().getEyeNode(i)->getPositionY(), expected.y, 1e-3f) << i;
    }
    // The first girl's lens measures from her real eye centre, so it moves a few pixels only.
    EXPECT_NEAR(from[0].x, 430.0f, 1.0f);
    EXPECT_LT(std::abs(m().getEyeNode(0)->getPositionX() - m().getEyeRest(0).x), 4.0f);
    s().up(finger);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m().getEyeNode(i)->getPosition(), m().getEyeRest(i)) << i;
    EXPECT_FALSE(m().getGrid().getGrid()->isVisible()) << "a touch behind the gate does nothing else";
}

// One tap, one action: a tap that acts (here the button that brings the other girl) calms all six
// eyes at once, while the finger is still down, not only when it is lifted.
TEST_F(MakeupTest, ATapThatActsPutsTheSixEyesBackAtRestAtOnce) {
    s().down(kBringSecond);
    ASSERT_FALSE(m().isTouchEnabled()) << "the tap acted";
    for (int i = 0; i < GamePlaySceneMakeup::kEyeCount; ++i)
        EXPECT_EQ(m().getEyeNode(i)->getPosition(), m().getEyeRest(i)) << i;
    s().up(kBringSecond);
}

TEST_F(MakeupTest, SwitchingGirlsKeepsTheGateClosedUntilTheColumnIsBack) {
    s().tap({85, kButtonY[0]});
    ASSERT_TRUE(m().getGrid().getGrid()->isVisible());
    s().tap(kBringSecond);
    EXPECT_FALSE(m().isTouchEnabled());
    EXPECT_FALSE(m().getGrid().getGrid()->isVisible());
    s().advance(0.3f);
    EXPECT_GT(m().getGirl(1)->getPositionX(), 960.0f) << "she waits 0.3 s";
    s().advance(0.1f);  // the column is out: the buttons have changed
    // The buttons are exchanged while the column is out of sight, and the gate stays closed until
    // it has slid back in, at about 0.75 s.
    EXPECT_FALSE(m().getGrid().getButton(0)->isVisible());
    EXPECT_TRUE(m().getGrid().getButton(4)->isVisible());
    EXPECT_FALSE(m().isTouchEnabled());
    s().advance(0.35f);
    EXPECT_TRUE(m().isTouchEnabled());
    EXPECT_FLOAT_EQ(m().getGrid().getButtons()->getPositionX(), 0.0f);
    s().advance(0.1f);
    // Her arrival is checked a little later than the gate, at about 0.85 s, so touches may open
    // before she is known to stand still.
    EXPECT_EQ(m().getGirl(1)->getPosition(), m().getGirlHome(1));
    EXPECT_GT(m().getGirl(0)->getPositionX(), 960.0f);
    EXPECT_FLOAT_EQ(m().getGirl(0)->getPositionY(), 0.0f);
}

TEST_F(MakeupTest, TheSameCategoryAgainReplacesTheImageOnGirlAndContestant) {
    apply(3, 1);
    EXPECT_TRUE(imageOf(m().getPlaceholder(0, 3)).ends_with("sceneMakeup/3-lips/1.png"));
    // Item 5 is on the other page than item 1, so the replacement also goes through paging.
    apply(3, 5);
    EXPECT_TRUE(imageOf(m().getPlaceholder(0, 3)).ends_with("sceneMakeup/3-lips/5.png"));
    EXPECT_TRUE(imageOf(m().getContestantPlaceholder(0, 3)).ends_with("sceneMakeup/3-lips/5.png"));
    EXPECT_EQ(m().getContestantPlaceholder(0, 3)->getOpacity(), 255);
    // The other contestant's placeholder stays fully transparent: an item reaches only the
    // contestant who matches the girl wearing it.
    EXPECT_EQ(m().getContestantPlaceholder(1, 3)->getOpacity(), 0);
    EXPECT_TRUE(m().getCameraButton()->isVisible());
}

// One row of the table: the name becomes the test's suffix, the categories are applied in order,
// each with its first item, and the flag says whether the button must have arrived.
struct RevealCase {
    const char* name;
    std::vector<int> categories;
    bool revealed;
};

class MakeupRevealTest : public MakeupTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(MakeupRevealTest, TheContestButtonComesInOnlyOnceBothGirlsWearSomething) {
    for (int c : GetParam().categories) apply(c, 0);
    s().advance(0.6f);
    // Comparing two booleans covers both outcomes, arrived and still away, in one check.
    EXPECT_EQ(m().getChangeButton(2)->getPosition() == m().getRevealPosition(), GetParam().revealed);
    // The stage is 640 high; without this check a target above it would let the button count as
    // revealed while out of sight.
    EXPECT_LT(m().getRevealPosition().y, 640.0f);
}

INSTANTIATE_TEST_SUITE_P(Items, MakeupRevealTest,
                         ::testing::Values(RevealCase{"AllOfTheFirstGirl", {0, 1, 2, 3}, false},
                                           RevealCase{"OnlyTheSecondGirl", {6, 7}, false},
                                           RevealCase{"OneEach", {1, 5}, true},
                                           RevealCase{"SecondThenFirst", {7, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeupTest, TheContestShowsTheHandTheCardsInTurnAndEndsInTheCompletion) {
    // One item on each girl is the least that brings in the contest button; the second call also
    // switches girls.
    apply(0, 0);
    apply(4, 0);
    s().advance(0.6f);
    s().tap(kContest);
    EXPECT_FALSE(m().isTouchEnabled());
    // The gate is still closed after 1.6 s and open after 1.8 s, which brackets the length of the
    // entrance.
    s().advance(1.6f);
    EXPECT_FALSE(m().isTouchEnabled());
    s().advance(0.2f);
    ASSERT_TRUE(m().isTouchEnabled());
    engine::Sprite* hand = m().getHand()->getHand();
    EXPECT_FLOAT_EQ(hand->getRotation(), -90.0f);
    // The hand may be up to 10.5 pixels to either side, while its height and angle have to match
    // exactly.
    EXPECT_NEAR(hand->getPositionX(), 777.0f, 10.5f);
    EXPECT_FLOAT_EQ(hand->getPositionY(), 319.0f);
    EXPECT_EQ(m().getContestantTaps(), 0);
    EXPECT_EQ(m().getJudge(2)->getPosition(), m().getJudgeHome(2));
    engine::Node* c4 = m().getJudge(0)->getChildByName("c4");
    engine::Node* c1 = m().getJudge(0)->getChildByName("c1");

    s().tap(kContestant);
    EXPECT_EQ(hand->getOpacity(), 0) << "the hand goes while she is judged";
    // The first contestant's verdict goes through c4, judge0 and then judge2; the second's goes
    // through c1, judge1 and then judge3.
    EXPECT_TRUE(imageOf(c4).ends_with("sceneMakeup/judge0.png"));
    EXPECT_EQ(s().framesOf("judge/1st-position.mp3").size(), 1u);
    s().advance(2.05f);
    EXPECT_TRUE(imageOf(c4).ends_with("sceneMakeup/judge2.png"));
    s().advance(1.7f);
    // About 3.75 s after the tap the first contestant is on the podium, the second has not moved,
    // and touches are accepted again.
    EXPECT_EQ(m().getJudge(2)->getPosition(), GamePlaySceneMakeup::kFirstPlace);
    EXPECT_EQ(m().getJudge(3)->getPosition(), m().getJudgeHome(3));
    ASSERT_TRUE(m().isTouchEnabled());

    // The same point now reaches the second contestant, as the first has left for the podium.
    s().tap(kContestant);
    EXPECT_TRUE(imageOf(c1).ends_with("sceneMakeup/judge1.png"));
    s().advance(2.05f);
    EXPECT_TRUE(imageOf(c1).ends_with("sceneMakeup/judge3.png"));
    // The popup is absent at 2.05 s and present at 3.25 s, when the second contestant has taken
    // her place.
    EXPECT_EQ(m().getLevelUpPopup(), nullptr);
    s().advance(1.2f);
    EXPECT_EQ(m().getJudge(3)->getPosition(), GamePlaySceneMakeup::kSecondPlace);
    EXPECT_NE(m().getLevelUpPopup(), nullptr);
    EXPECT_EQ(s().framesOf("congrats.mp3").size(), 1u);
    // The contestants now stand on the podium: a tap on either is claimed and does nothing.
    s().forget();
    // The log was just emptied, so asking from frame 0 covers exactly this tap. The offset moves
    // the point from her node's position onto her.
    s().tap(m().getJudge(2)->getPosition() + engine::Vec2{90, 100});
    EXPECT_TRUE(s().effectsSince(0).empty());
}

}  // namespace
