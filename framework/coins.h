// Coins: the overlay that shows the child's coin balance in a basket near the top of the screen,
// flies a spinning coin into the basket with a jingle for every reward, and (for the photo scene)
// shows a popup with the balance in large digits and a particle burst. A plain layer plus the
// audio facade; not part of the screens' base chain.
//
// Stored state: "totalCoins" (the balance, never below 0) and "currentLevel" (one more at every
// creation, then overwritten by the creating screen's setLevel). Every asset path is kAssetPrefix
// followed by the file's name (the font too); sounds are under kAssetPrefix + "sounds/".
//
// For children who cannot read numbers yet the basket shows the balance too: a pile of coins
// behind its front, one coin for every ten (at most kPileCoins), which grows by a coin when a
// flying coin lands. The counter is large and bold enough to read at arm's length on a phone.
// Index: factory and operations; the reward flight; the pile; the popup; fields.
// Depends on: framework/music.h, engine (node, render, actions, director), settings/settings_keys.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "engine/node/layer.h"
#include "framework/music.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class Coins : public engine::Layer, public Music {
public:
    static constexpr const char* kAssetPrefix = "coins/";
    static constexpr const char* kFontFile = "fonts/ARLRDBD_0.TTF";
    static constexpr const char* kDigitSheet = "text/countPlist.plist";
    static constexpr const char* kCoinSheet = "coins/coinPlist.plist";
    static constexpr const char* kCoinSound = "coins.mp3";
    static constexpr const char* kBurstFile = "complition.plist";
    static constexpr const char* kPileCoinImage = "basket/coin.png";
    static constexpr int kPileCoins = 12;
    static constexpr int kCoinsPerPileCoin = 10;
    static constexpr float kPopupHoldTime = 3.5f;
    static constexpr float kCoinFlightTime = 1.5f;
    static constexpr int kDigitPositions = 3;
    // How far a balance of fewer than three digits is moved right to sit centred.
    static constexpr float kTwoDigitShift = 30.0f;

    // A ready overlay, or null when initialisation failed. The caller adds it to its scene.
    static engine::RefPtr<Coins> createCoins();
    bool init() override;
    const char* getTypeName() const override { return "Coins"; }

    // Stores the level under "currentLevel".
    void setLevel(int32_t level);
    // Moves the basket (with its bar and counter).
    void setBucketPosition(engine::Vec2 position);
    // Adds to the balance at once (stored and shown) and flies one coin into the basket with its
    // own jingle, which is stopped when that coin has faded out. Calls may overlap.
    void updateCoins(int32_t amount);
    // Shows the popup with the first three digits of the balance for 0.4 + 3.5 + 0.3 s.
    void showScore();
    // Each clamps to 0; setTotalCoins also stores and shows the balance.
    void setTotalCoins(int32_t value);
    void setSceneCoins(int32_t value);

    int32_t getTotalCoins() const { return m_totalCoins; }
    int32_t getSceneCoins() const { return m_sceneCoins; }
    int32_t getLevel() const { return m_level; }
    engine::Sprite* getBasket() const { return m_basket; }
    engine::Label* getCounter() const { return m_counter; }
    engine::Sprite* getPopup() const { return m_popup; }
    engine::Sprite* getCongratsText() const { return m_congrats; }
    engine::Sprite* getYouEarnText() const { return m_youEarn; }
    // The sprite of digit `value` (0–9) at popup position `position` (0–2).
    engine::Sprite* getDigit(int position, int value) const { return m_digits[position][value]; }
    engine::ParticleSystem* getBurst() const { return m_burst; }
    // The pile's coins shown now; and how many a balance shows.
    int getPileShown() const { return m_pileShown; }
    static int pileFor(int32_t balance);

protected:
    Coins() = default;
    ~Coins() override;

private:
    std::string asset(const char* name) const { return m_assetPrefix + name; }
    // Shows as many pile coins as the balance asks for; a coin that appears pops in.
    void updatePile(bool animate);

    engine::Size m_visibleSize;
    int32_t m_totalCoins = 0;
    int32_t m_sceneCoins = 0;
    int32_t m_level = 0;
    std::string m_assetPrefix;
    std::string m_soundPrefix;
    // Nodes below are owned by the overlay's child tree.
    engine::Sprite* m_basket = nullptr;
    engine::Sprite* m_bar = nullptr;
    engine::Label* m_counter = nullptr;
    engine::Sprite* m_popup = nullptr;
    engine::Sprite* m_congrats = nullptr;
    engine::Sprite* m_youEarn = nullptr;
    std::array<std::array<engine::Sprite*, 10>, kDigitPositions> m_digits{};
    engine::ParticleSystem* m_burst = nullptr;
    std::array<engine::Sprite*, kPileCoins> m_pile{};  // children of the basket, behind it
    int m_pileShown = 0;
    float m_popupHoldTime = 0.0f;
    float m_coinFlightTime = 0.0f;
};
