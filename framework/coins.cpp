/*
 * Builds the coin overlay and keeps the balance, its stored copy and the picture of it in step.
 * init() restores the stored values and creates the sprites up front, with the popup parts
 * transparent and the pile coins hidden, so that later calls mostly start actions on existing
 * nodes. updateCoins() changes the balance at once and then sends a coin to the basket; the pile
 * is redrawn from the balance only when that coin arrives. showScore() reads the same balance,
 * picks one ready-made digit sprite per position and fades the popup in and out. The sprite frame
 * cache is shared, so a sheet is loaded just before its frames are looked up by name.
 */
#include "framework/coins.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/screen_parts.h"
#include "settings/settings_keys.h"

namespace {
constexpr float kBasketTopGap = 80.0f;
constexpr float kBasketScale = 0.6f;
constexpr float kCongratsScale = 0.8078f;
constexpr float kPopupStartScale = 0.9f;
// Large and bold (the font is a bold face): the counter sits in the basket at its 0.6 scale, so
// this is about 31 design pixels, a number a child sees on a phone.
constexpr float kCounterFontSize = 52.0f;
constexpr float kDigitRow = -65.0f;
// Offsets from the popup's middle, in popup pixels; the index is the digit's position from the
// left.
constexpr float kDigitColumns[Coins::kDigitPositions] = {-51.0f, 0.0f, 50.0f};
constexpr float kPopupOpenTime = 0.4f;
constexpr float kPopupCloseTime = 0.3f;
constexpr float kCoinFrameTime = 0.05f;
constexpr int kCoinFrames = 6;
constexpr float kCoinFadeInTime = 0.1f;
constexpr float kCoinFadeOutTime = 0.3f;
constexpr float kCoinElasticPeriod = 1.5f;
constexpr float kPilePopTime = 0.25f;
// The pile's coins in the basket's space (its image is 200 x 150, the rim 90 px up): three rows
// peeking over the rim, in the order they fill: the middle of the bottom row first.
constexpr engine::Vec2 kPileSpots[Coins::kPileCoins] = {
    {100.0f, 94.0f}, {76.0f, 94.0f}, {124.0f, 94.0f}, {52.0f, 94.0f}, {148.0f, 94.0f}, {88.0f, 112.0f},
    {112.0f, 112.0f}, {64.0f, 112.0f}, {136.0f, 112.0f}, {100.0f, 130.0f}, {76.0f, 130.0f}, {124.0f, 130.0f}};

// Takes 64 bits so that callers can add two 32-bit numbers before the limit is applied: 2147483640
// + 100 gives 2147483647 instead of overflowing, and 5 - 20 gives 0.
int32_t clampToCount(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

engine::RefPtr<engine::FiniteTimeAction> cubicInOut(engine::RefPtr<engine::FiniteTimeAction> inner) {
    return engine::EaseCubicActionInOut::create(std::move(inner));
}
engine::RefPtr<engine::FiniteTimeAction> cubicOut(engine::RefPtr<engine::FiniteTimeAction> inner) {
    return engine::EaseCubicActionOut::create(std::move(inner));
}
}  // namespace

engine::RefPtr<Coins> Coins::createCoins() {
    engine::RefPtr<Coins> coins(new Coins);
    if (!coins->init()) return nullptr;
    return coins;
}

// Both caches are singletons, so this reaches beyond the overlay: images another screen asks for
// by file name afterwards may have to be loaded again.
Coins::~Coins() {
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
}

// The order matters: the pile and the bar need the basket, the counter needs the bar's size and
// the loaded balance, and the popup's children are placed from the popup's size.
bool Coins::init() {
    if (!engine::Layer::init()) return false;
    m_visibleSize = engine::Director::getInstance().getVisibleSize();
    m_assetPrefix = kAssetPrefix;
    m_soundPrefix = m_assetPrefix + "sounds/";

    engine::RefPtr<engine::Sprite> basket = engine::Sprite::create(asset("basket/basket.png"));
    basket->setPosition(m_visibleSize.width * 0.5f, m_visibleSize.height - kBasketTopGap);
    basket->setScale(kBasketScale);
    // Once added, the sprite is kept alive by the child tree, which is why a raw pointer is enough
    // in the member after the local reference ends.
    addChild(basket, 1);
    m_basket = basket;

    for (int i = 0; i < kPileCoins; ++i) {
        engine::RefPtr<engine::Sprite> coin = engine::Sprite::create(asset(kPileCoinImage));
        // A missing image leaves a null slot in m_pile, which updatePile() skips.
        if (!coin) continue;
        coin->setPosition(kPileSpots[i]);
        coin->setVisible(false);
        // Spots 0 to 4 are the bottom row, 5 to 8 the middle and 9 to 11 the top; spot 7 is in row
        // 1 and gets z-order -2.
        const int row = i < 5 ? 0 : (i < 9 ? 1 : 2);
        m_basket->addChild(coin, -1 - row);  // behind the basket's front, the lower rows in front
        m_pile[size_t(i)] = coin.get();
    }

    engine::RefPtr<engine::Sprite> bar = engine::Sprite::create(asset("basket/bar.png"));
    bar->setPosition(m_basket->getContentSize().width * 0.5f, 0.0f);
    m_basket->addChild(bar, 1);
    m_bar = bar;

    engine::RefPtr<engine::Sprite> popup = engine::Sprite::create(asset("popup.png"));
    popup->setPosition(framework::kDesignCentre);
    addChild(popup, 2);
    m_popup = popup;
    const float w = m_popup->getContentSize().width;
    const float h = m_popup->getContentSize().height;

    engine::RefPtr<engine::Sprite> congrats = engine::Sprite::create(asset("text/congrats.png"));
    congrats->setPosition(w / 2.0f, h / 2.0f + 46.0f);
    congrats->setScale(kCongratsScale);
    m_popup->addChild(congrats, 2);
    m_congrats = congrats;
    engine::RefPtr<engine::Sprite> youEarn = engine::Sprite::create(asset("text/youEarn.png"));
    youEarn->setPosition(w / 2.0f, h / 2.0f);
    m_popup->addChild(youEarn, 2);
    m_youEarn = youEarn;
    // The popup and its children are made transparent one by one, matching showScore(), which
    // fades each of them with its own action.
    m_popup->setOpacity(0);
    m_popup->setScale(kPopupStartScale);
    m_congrats->setOpacity(0);
    m_youEarn->setOpacity(0);

    // A negative stored level counts as 0, so the first level is 1; a stored 4 becomes 5. The sum
    // is made in 64 bits, so the highest level stays where it is instead of wrapping.
    const int32_t storedLevel = std::max<int32_t>(0, app::Settings::get(app::kCurrentLevel));
    m_level = clampToCount(int64_t(storedLevel) + 1);
    app::Settings::set(app::kCurrentLevel, m_level);

    // The clamped balance is written back, so a negative stored value is replaced by 0.
    m_totalCoins = clampToCount(app::Settings::get(app::kTotalCoins));
    app::Settings::set(app::kTotalCoins, m_totalCoins);
    m_sceneCoins = 0;

    engine::RefPtr<engine::Label> counter =
        engine::Label::createWithTTF(std::to_string(m_totalCoins), asset(kFontFile), kCounterFontSize, engine::Size{},
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    counter->setTextColor(engine::Color4B{0, 0, 0, 255});
    counter->setPosition(m_bar->getContentSize().width * 0.5f - 5.0f, m_bar->getContentSize().height * 0.5f + 4.0f);
    m_bar->addChild(counter);
    m_counter = counter;
    updatePile(false);

    // The sheet must be in the cache before the loop, which finds the frames c0.png to c9.png by
    // name. Each position gets all ten digits, stacked and transparent, and showScore() reveals
    // one of them.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(asset(kDigitSheet));
    for (int value = 0; value < 10; ++value) {
        const std::string frameName = std::string("c").append(std::to_string(value)).append(".png");
        for (int position = 0; position < kDigitPositions; ++position) {
            engine::RefPtr<engine::Sprite> digit = engine::Sprite::createWithSpriteFrameName(frameName);
            digit->setPosition(w / 2.0f + kDigitColumns[position], h / 2.0f + kDigitRow);
            digit->setOpacity(0);
            m_popup->addChild(digit, 2);
            m_digits[position][value] = digit;
        }
    }

    engine::RefPtr<engine::ParticleSystem> burst = engine::ParticleSystem::create(asset(kBurstFile));
    burst->setPosition(w / 2.0f, h / 2.0f);
    m_popup->addChild(burst, 1);
    // Stopped at once so that it stays quiet until showScore() restarts it.
    burst->stopSystem();
    m_burst = burst;

    m_popupHoldTime = kPopupHoldTime;
    m_coinFlightTime = kCoinFlightTime;
    return true;
}

// Stored as given, without a clamp; init() reads a negative level back as 0.
void Coins::setLevel(int32_t level) {
    m_level = level;
    app::Settings::set(app::kCurrentLevel, m_level);
}

// A coin already in flight keeps its old target, because updateCoins() copies the basket's
// position when the flight starts.
void Coins::setBucketPosition(engine::Vec2 position) {
    if (m_basket) m_basket->setPosition(position);
}

// The pile is not redrawn here; it follows at the next updatePile(), which updateCoins() delays
// until its coin lands.
void Coins::setTotalCoins(int32_t value) {
    m_totalCoins = std::max<int32_t>(0, value);
    app::Settings::set(app::kTotalCoins, m_totalCoins);
    if (m_counter) m_counter->setString(std::to_string(m_totalCoins));
}

// Kept in memory only; init() starts it at 0 again.
void Coins::setSceneCoins(int32_t value) { m_sceneCoins = std::max<int32_t>(0, value); }

// ---- the reward flight

void Coins::updateCoins(int32_t amount) {
    m_sceneCoins = clampToCount(int64_t(m_sceneCoins) + amount);
    setTotalCoins(clampToCount(int64_t(m_totalCoins) + amount));

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // Loaded on every call, because the end of an earlier flight removes unused frames from the
    // cache.
    frames.addSpriteFramesWithFile(asset(kCoinSheet));
    std::vector<engine::AnimationFrame> spin;
    for (int i = 0; i < kCoinFrames; ++i) {
        engine::RefPtr<engine::SpriteFrame> frame = frames.getSpriteFrameByName(std::to_string(i) + ".png");
        engine::AnimationFrame step;
        step.delay = kCoinFrameTime;
        // The step holds its own reference to the frame, so clearing the cache cannot take it away
        // during the spin. A missing frame still keeps its 0.05 s, so a full turn lasts 6 x 0.05 =
        // 0.3 s.
        if (frame) step.apply = [frame](engine::Node* node) { static_cast<engine::Sprite*>(node)->setSpriteFrame(frame); };
        spin.push_back(std::move(step));
    }

    engine::RefPtr<engine::Sprite> coin = engine::Sprite::createWithSpriteFrameName("0.png");
    addChild(coin, 2);
    coin->setPosition(framework::kDesignCentre);
    coin->setRotation(90.0f);
    coin->setScale(0.7f);
    coin->setOpacity(0);
    // Runs beside the flight below and has no end of its own; the flight's last step stops it.
    coin->runAction(engine::RepeatForever::create(engine::Animate::create(std::move(spin))));

    const engine::EffectId jingle = playEffect(m_soundPrefix + kCoinSound, false);
    const engine::Vec2 basket = m_basket ? m_basket->getPosition() : engine::Vec2{};
    // Fade in, flight and fade out take 0.1 + 1.5 + 0.3 = 1.9 s, while the pile is updated at 1.6
    // s, on arrival.
    coin->runAction(engine::Sequence::create(
        engine::FadeIn::create(kCoinFadeInTime),
        engine::EaseElasticInOut::create(engine::MoveTo::create(m_coinFlightTime, basket), kCoinElasticPeriod),
        engine::FadeOut::create(kCoinFadeOutTime), engine::CallFuncN::create([this, jingle](engine::Node* node) {
            stopEffect(jingle);
            engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
            node->stopAllActions();  // the coin stays, invisible
        })));
    // The pile grows when the coin reaches the basket (the coin's own steps stay as they are).
    runAction(engine::Sequence::create(engine::DelayTime::create(kCoinFadeInTime + m_coinFlightTime),
                                       engine::CallFunc::create([this] { updatePile(true); })));
}

// ---- the pile

int Coins::pileFor(int32_t balance) { return std::clamp<int32_t>(balance / kCoinsPerPileCoin, 0, kPileCoins); }

// One coin per full ten: going from 27 to 32 raises the count from 2 to 3, so only index 2 pops
// in, and 125 shows all 12. With overlapping flights the balance already includes both rewards, so
// the first landing shows them together and the second finds nothing new.
void Coins::updatePile(bool animate) {
    const int wanted = pileFor(m_totalCoins);
    for (int i = 0; i < kPileCoins; ++i) {
        engine::Sprite* coin = m_pile[size_t(i)];
        if (!coin) continue;
        const bool appears = i >= m_pileShown && i < wanted;
        // Also hides coins when the balance has dropped; these vanish without an animation.
        coin->setVisible(i < wanted);
        if (appears && animate) {
            coin->setScale(0.0f);
            coin->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kPilePopTime, 1.0f)));
        }
    }
    // Updated after the loop, since the test for newly appearing coins needs the previous count.
    m_pileShown = wanted;
}

// ---- the popup

void Coins::showScore() {
    if (!m_popup) return;
    const std::string text = std::to_string(m_totalCoins);
    const size_t n = text.size();
    const int d0 = text[0] - '0';
    const int d1 = n > 1 ? text[1] - '0' : 0;
    const int d2 = n > 2 ? text[2] - '0' : 0;
    engine::Sprite* first = m_digits[0][d0];
    engine::Sprite* second = m_digits[1][d1];
    engine::Sprite* third = n > 2 ? m_digits[2][d2] : nullptr;
    const bool centred = n < 3;
    if (centred) {
        // For 42 the digits move from -51 and 0 to -21 and 30 around the popup's middle. These
        // sprites are reused by later calls, so hideAll has to undo the shift.
        first->setPositionX(first->getPositionX() + kTwoDigitShift);
        second->setPositionX(second->getPositionX() + kTwoDigitShift);
    }
    std::vector<engine::Sprite*> shown{first, second};
    if (third) shown.push_back(third);
    shown.push_back(m_congrats);
    shown.push_back(m_youEarn);

    // The fades must run on the sprites themselves, so the popup's sequence only triggers them
    // through this instant callback; they then play alongside its own fade and scaling.
    auto revealAll = engine::CallFunc::create([shown] {
        for (engine::Sprite* s : shown) s->runAction(cubicInOut(engine::FadeIn::create(kPopupOpenTime)));
    });
    auto hideAll = engine::CallFunc::create([this, shown, centred, first, second] {
        for (engine::Sprite* s : shown) s->runAction(cubicOut(engine::FadeOut::create(kPopupCloseTime)));
        if (m_burst) m_burst->stopSystem();
        if (!centred) return;
        for (engine::Sprite* s : {first, second}) {
            // Moves the digits back only after their 0.3 s fade, so the jump is not seen. Without
            // it the next two-digit popup would start 30 too far right and shift again.
            s->runAction(engine::Sequence::create(
                engine::DelayTime::create(kPopupCloseTime), engine::CallFuncN::create([](engine::Node* node) {
                    node->setPositionX(node->getPositionX() - kTwoDigitShift);
                })));
        }
    });
    // The burst starts at 0.4 s, when the popup is fully open, and is stopped at 3.9 s, as closing
    // begins.
    m_popup->runAction(engine::Sequence::create(
        engine::Spawn::create(cubicInOut(engine::FadeIn::create(kPopupOpenTime)),
                              cubicInOut(engine::ScaleTo::create(kPopupOpenTime, 1.0f)), revealAll),
        engine::CallFunc::create([this] {
            if (m_burst) m_burst->resetSystem();
        }),
        engine::DelayTime::create(m_popupHoldTime),
        engine::Spawn::create(cubicOut(engine::FadeOut::create(kPopupCloseTime)),
                              cubicOut(engine::ScaleTo::create(kPopupCloseTime, kPopupStartScale)), hideAll)));
}
