// The coin overlay: balance shown and stored at once, one flying coin and one jingle per reward,
// the popup's digits (centring of short balances and its undo), the stored level, no negatives, and
// the basket's pile that grows as the coins land.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "settings/settings_keys.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

// Drives the coin overlay on a running screen and checks what the player sees, what reaches the
// settings and which sounds start and stop. Tests that need a stored balance or level write it
// before the overlay is created, because creation reads both. After that they trigger rewards or
// the popup, move the clock through the harness and look at nodes, settings and recorded audio
// events. Nothing animates between those clock calls, so the amounts of time passed must follow
// the overlay's own timings.
class CoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes are part of the expectations: a 400 by 300 popup has its centre at (200, 150),
        // and the digit positions checked later are offsets from that point.
        harness.writePng("coins/basket/basket.png", 100, 60);
        harness.writePng("coins/basket/bar.png", 80, 30);
        harness.writePng("coins/basket/coin.png", 52, 52);
        harness.writePng("coins/popup.png", 400, 300);
        harness.writePng("coins/text/congrats.png", 200, 40);
        harness.writePng("coins/text/youEarn.png", 200, 40);
        std::vector<std::string> digits;
        // Builds the frame names c0.png to c9.png, one for each digit value.
        for (int v = 0; v < 10; ++v) digits.push_back(std::string("c").append(std::to_string(v)).append(".png"));
        harness.writeSpriteSheet("coins/text/countPlist.plist", digits);
        harness.writeSpriteSheet("coins/coins/coinPlist.plist", {"0.png", "1.png", "2.png", "3.png", "4.png", "5.png"});
        harness.writeParticleFile("coins/complition.plist");
    }

    // Adds a fresh overlay to the running screen.
    Coins* addCoins(RunningScreen& running) {
        // The local reference ends with this method; the raw pointer returned stays valid because
        // the screen holds the overlay as its child.
        engine::RefPtr<Coins> coins = Coins::createCoins();
        EXPECT_TRUE(coins);
        running.screen->addChild(coins, 10);
        running.screen->m_coins = coins;
        return coins;
    }

    // Filters by file name, so other effects do not count, and keeps the order of playing. The
    // result can therefore be compared index by index with the identifiers from stoppedEffects().
    std::vector<engine::EffectId> jingles() const {
        std::vector<engine::EffectId> ids;
        for (const auto& played : harness.audio().playedEffects())
            if (played.file == "coins/sounds/coins.mp3") ids.push_back(played.id);
        return ids;
    }
    // The identifiers of the effects stopped one by one, in order.
    std::vector<engine::EffectId> stoppedEffects() const {
        std::vector<engine::EffectId> ids;
        for (const auto& event : harness.audioEvents())
            if (event.kind == engine::AudioEvent::Kind::EffectStop) ids.push_back(event.id);
        return ids;
    }
    // Finds coins by exclusion: a direct child sprite that is neither the basket nor the popup. A
    // landed coin stays as an invisible child, so the result counts every coin launched so far and
    // not just those in the air.
    static std::vector<engine::Sprite*> flyingCoins(Coins* coins) {
        std::vector<engine::Sprite*> found;
        for (const auto& child : coins->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite != coins->getBasket() && sprite != coins->getPopup()) found.push_back(sprite);
        }
        return found;
    }

    GameHarness harness;
};

TEST_F(CoinsTest, CreationLaysOutTheOverlayAndStoresBalanceAndLevel) {
    // Creation moves the stored level on by one and writes it back, so 4 becomes 5 here. No
    // balance is stored, which is why the overlay starts at 20.
    app::Settings::set(app::kCurrentLevel, 4);
    RunningScreen running(harness);
    Coins* coins = addCoins(running);
    EXPECT_EQ(coins->getBasket()->getPosition(), (engine::Vec2{480.0f, 560.0f}));
    EXPECT_FLOAT_EQ(coins->getBasket()->getScale(), 0.6f);
    EXPECT_EQ(coins->getCounter()->getString(), "20");
    EXPECT_EQ(coins->getCounter()->getFontFile(), "coins/fonts/ARLRDBD_0.TTF");
    EXPECT_EQ(coins->getCounter()->getTextColor(), (engine::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(coins->getCounter()->getPosition(), (engine::Vec2{35.0f, 19.0f}));
    EXPECT_EQ(app::Settings::get(app::kTotalCoins), 20);
    EXPECT_EQ(harness.settings().typeOf(app::kTotalCoins.name), engine::SettingType::Int);
    EXPECT_EQ(coins->getLevel(), 5);
    EXPECT_EQ(app::Settings::get(app::kCurrentLevel), 5);
    coins->setLevel(9);
    EXPECT_EQ(app::Settings::get(app::kCurrentLevel), 9);
    EXPECT_EQ(coins->getPopup()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(coins->getPopup()->getScale(), 0.9f);
    // The arguments are position, then digit value. From the popup's centre (200, 150) the first
    // digit sits 51 left and 65 down, at (149, 85); the third sits 50 right on the same line.
    EXPECT_EQ(coins->getDigit(0, 7)->getPosition(), (engine::Vec2{200.0f - 51.0f, 150.0f - 65.0f}));
    EXPECT_EQ(coins->getDigit(2, 7)->getPosition(), (engine::Vec2{250.0f, 85.0f}));
    EXPECT_FALSE(coins->getBurst()->isActive());
    coins->setBucketPosition({-654.0f, 560.0f});
    EXPECT_EQ(coins->getBasket()->getPosition(), (engine::Vec2{-654.0f, 560.0f}));
}

TEST_F(CoinsTest, NegativeValuesAreStoredAsZero) {
    // The negative level counts as 0 before creation adds one, which gives 1 and not -2. The
    // balance of -7 likewise becomes 0.
    app::Settings::set(app::kCurrentLevel, -3);
    app::Settings::set(app::kTotalCoins, -7);
    RunningScreen running(harness);
    Coins* coins = addCoins(running);
    EXPECT_EQ(coins->getLevel(), 1);
    EXPECT_EQ(coins->getTotalCoins(), 0);
    coins->setTotalCoins(-5);
    EXPECT_EQ(app::Settings::get(app::kTotalCoins), 0);
    EXPECT_EQ(coins->getCounter()->getString(), "0");
    coins->setSceneCoins(-1);
    EXPECT_EQ(coins->getSceneCoins(), 0);
    // Taking 10 from an empty balance must leave both the total and the scene's own count at 0.
    coins->updateCoins(-10);
    EXPECT_EQ(coins->getTotalCoins(), 0);
    EXPECT_EQ(coins->getSceneCoins(), 0);
}

TEST_F(CoinsTest, RewardShowsTheNewBalanceAtOnceWhileTheCoinStillFlies) {
    RunningScreen running(harness);
    Coins* coins = addCoins(running);
    // The stored total goes from 20 to 30, while the scene count starts at 0 and holds just the 10
    // earned on this screen.
    coins->updateCoins(10);
    EXPECT_EQ(coins->getCounter()->getString(), "30");
    EXPECT_EQ(app::Settings::get(app::kTotalCoins), 30);
    EXPECT_EQ(coins->getSceneCoins(), 10);
    std::vector<engine::Sprite*> flying = flyingCoins(coins);
    ASSERT_EQ(flying.size(), 1u);
    engine::Sprite* coin = flying[0];
    // The coin starts in the middle of the 960 by 640 screen, turned and still transparent; the
    // fade-in takes the first 0.1 s.
    EXPECT_EQ(coin->getPosition(), (engine::Vec2{480.0f, 320.0f}));
    EXPECT_FLOAT_EQ(coin->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(coin->getScale(), 0.7f);
    EXPECT_EQ(coin->getOpacity(), 0);

    harness.advance(0.1f);
    EXPECT_EQ(coin->getOpacity(), 255);
    harness.advance(0.5f);
    EXPECT_NE(coin->getPosition(), coins->getBasket()->getPosition());  // on its way
    EXPECT_EQ(coins->getCounter()->getString(), "30");
    // Brings the time since the reward to 0.1 + 0.5 + 1.3 = 1.9 s, which is the fade-in, the 1.5 s
    // flight and the 0.3 s fade-out together.
    harness.advance(1.0f + 0.3f);
    EXPECT_EQ(coin->getPosition(), coins->getBasket()->getPosition());
    EXPECT_EQ(coin->getOpacity(), 0);
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(coin->getParent(), coins);  // stays, invisible
}

// One pile coin for every ten, shown behind the basket's front; the new one appears when the
// flying coin lands, not when the balance changes; the pile stops growing when the basket is full.
TEST_F(CoinsTest, ThePileGrowsByACoinWhenTheFlyingCoinLands) {
    RunningScreen running(harness);
    Coins* coins = addCoins(running);
    // Pile coins are the basket's children with a negative z-order. Counting the visible ones
    // checks the drawn result separately from getPileShown().
    auto shownInBasket = [coins] {
        int n = 0;
        for (const auto& child : coins->getBasket()->getChildren())
            if (child->getLocalZOrder() < 0 && child->isVisible()) ++n;
        return n;
    };
    EXPECT_EQ(coins->getPileShown(), 2);  // 20 coins
    EXPECT_EQ(shownInBasket(), 2);
    coins->updateCoins(10);
    // The coin lands 0.1 + 1.5 = 1.6 s after the reward, so the pile is still 2 at 1.0 s and has
    // become 3 at 1.7 s.
    harness.advance(1.0f);
    EXPECT_EQ(shownInBasket(), 2) << "the coin is still on its way";
    harness.advance(0.7f);
    EXPECT_EQ(shownInBasket(), 3);
    harness.advance(0.3f);
    EXPECT_EQ(coins->getPileShown(), 3);

    EXPECT_EQ(Coins::pileFor(0), 0);
    // Only full tens count: 19 coins give 1. At 120 the pile is already full, and larger balances
    // give the same number.
    EXPECT_EQ(Coins::pileFor(19), 1);
    EXPECT_EQ(Coins::pileFor(120), Coins::kPileCoins);
    EXPECT_EQ(Coins::pileFor(100000), Coins::kPileCoins);
    // Puts the balance far beyond what the basket holds, then lets one more coin land to show that
    // landing respects the limit too.
    coins->setTotalCoins(5000);
    coins->updateCoins(10);
    harness.advance(2.0f);
    EXPECT_EQ(shownInBasket(), Coins::kPileCoins);
}

TEST_F(CoinsTest, TwoQuickRewardsFlyTwoCoinsAndStopEachJingleWithItsOwnIdentifier) {
    RunningScreen running(harness);
    Coins* coins = addCoins(running);
    coins->updateCoins(10);
    harness.advance(0.2f);
    coins->updateCoins(10);
    EXPECT_EQ(coins->getCounter()->getString(), "40");
    ASSERT_EQ(flyingCoins(coins).size(), 2u);
    const std::vector<engine::EffectId> ids = jingles();
    ASSERT_EQ(ids.size(), 2u);
    // Separate identifiers are what let one jingle be stopped without cutting off the other while
    // both play.
    EXPECT_NE(ids[0], ids[1]);

    // The first coin is done after 0.1 + 1.5 + 0.3 s; the second 0.2 s later.
    harness.advance(1.9f - 0.2f - GameHarness::kFrameTime);
    // The first coin is now 0.2 + 1.7 s minus one frame old, so its jingle has to be playing
    // still; the next step completes its 1.9 s.
    EXPECT_TRUE(stoppedEffects().empty());
    harness.step();
    EXPECT_EQ(stoppedEffects(), std::vector<engine::EffectId>{ids[0]});
    harness.advance(0.2f);
    EXPECT_EQ(stoppedEffects(), (std::vector<engine::EffectId>{ids[0], ids[1]}));
}

// The length of the digit list matters as well: positions past its end must show no digit at all.
struct ScoreCase {
    const char* name;
    int32_t balance;
    std::vector<int> shown;  // the digit value shown at each position, left to right
    bool shifted;
};

// Joins the fixture's files and helpers with a parameter, so each balance runs on a fresh overlay.
class ShowScoreTest : public CoinsTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ShowScoreTest, ShowsTheFirstThreeDigitsCentringShortBalancesAndPutsThemBack) {
    const ScoreCase& c = GetParam();
    app::Settings::set(app::kTotalCoins, c.balance);
    RunningScreen running(harness);
    Coins* coins = addCoins(running);
    // The resting places must be read before showScore(), since a short balance moves its digits.
    std::vector<engine::Vec2> home;
    for (size_t p = 0; p < c.shown.size(); ++p) home.push_back(coins->getDigit(int(p), c.shown[p])->getPosition());

    coins->showScore();
    // The popup opens within 0.4 s and then holds for 3.5 s, so 2.0 s falls well inside the hold.
    harness.advance(2.0f);  // open, holding
    EXPECT_EQ(coins->getPopup()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(coins->getPopup()->getScale(), 1.0f);
    EXPECT_EQ(coins->getCongratsText()->getOpacity(), 255);
    EXPECT_EQ(coins->getYouEarnText()->getOpacity(), 255);
    EXPECT_TRUE(coins->getBurst()->isActive());
    for (int p = 0; p < Coins::kDigitPositions; ++p) {
        for (int v = 0; v < 10; ++v) {
            // All thirty digit sprites are checked. For 40, only value 4 at position 0 and value 0
            // at position 1 are opaque, and position 2 is blank; for 1000 the fourth digit has no
            // place.
            const bool expected = size_t(p) < c.shown.size() && c.shown[size_t(p)] == v;
            EXPECT_EQ(coins->getDigit(p, v)->getOpacity(), expected ? 255 : 0) << "position " << p << " value " << v;
        }
    }
    for (size_t p = 0; p < c.shown.size(); ++p) {
        const float shift = c.shifted ? 30.0f : 0.0f;
        EXPECT_FLOAT_EQ(coins->getDigit(int(p), c.shown[p])->getPositionX(), home[p].x + shift) << "position " << p;
    }

    // The whole course lasts 0.4 + 3.5 + 0.3 + 0.3 = 4.5 s. With 2.0 s already gone, 2.5 s remain,
    // plus one frame for rounding.
    harness.advance(0.4f + 3.5f + 0.3f + 0.3f - 2.0f + GameHarness::kFrameTime);
    EXPECT_EQ(coins->getPopup()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(coins->getPopup()->getScale(), 0.9f);
    EXPECT_FALSE(coins->getBurst()->isActive());
    for (size_t p = 0; p < c.shown.size(); ++p) {
        engine::Sprite* digit = coins->getDigit(int(p), c.shown[p]);
        EXPECT_EQ(digit->getOpacity(), 0);
        // The 30 unit shift must be undone, so that the next popup starts from the original
        // layout.
        EXPECT_EQ(digit->getPosition(), home[p]) << "position " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, ShowScoreTest,
                         ::testing::Values(ScoreCase{"Forty", 40, {4, 0}, true},
                                           ScoreCase{"OneHundredTwenty", 120, {1, 2, 0}, false},
                                           ScoreCase{"OneThousand", 1000, {1, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinsWithoutAssets, KeepCountingAndShowing) {
    GameHarness::Options bare;
    bare.useRepositoryAssets = false;
    GameHarness harness(bare);
    RunningScreen running(harness);
    engine::RefPtr<Coins> coins = Coins::createCoins();
    ASSERT_TRUE(coins);
    running.screen->addChild(coins);
    coins->updateCoins(10);
    coins->showScore();
    // Long enough for both the 1.9 s coin course and the 4.5 s popup course to run to their ends.
    harness.advance(5.0f);
    EXPECT_EQ(coins->getTotalCoins(), 30);
}

}  // namespace
}  // namespace framework_test
