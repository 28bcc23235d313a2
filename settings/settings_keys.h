// The catalogue of stored settings: every key the game keeps in the settings store, with its one
// type and the default passed when it is read, and typed access to the store through those keys.
// No other file spells a key name; a key can only be read and written with its own type, and the
// keys the game only writes have no read at all.
//
// Its own folder and library, below every game folder that reads or writes a key (the bridge
// writes two); the names keep the namespace `app` (the application's stored settings) that every
// reader spells. The store itself is owned by whoever starts the program (host/, tests) and is
// installed with Settings::setStore.
// Depends on: engine/services/settings (SettingsStore), engine/base/log.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/log.h"
#include "engine/services/settings/settings_store.h"

namespace app {

struct BoolKey {
    const char* name;
    bool fallback;
};
struct IntKey {
    const char* name;
    int32_t fallback;
};
struct TextKey {
    const char* name;
    const char* fallback;  // passed where the game reads with a default; elsewhere the empty text
};
// Keys the game writes but never reads.
struct WriteOnlyBoolKey {
    const char* name;
};

// ---- touch, sound and the launch-only flags
inline constexpr BoolKey kTouchState{"touchState", true};
inline constexpr BoolKey kSound{"KSound", false};
inline constexpr BoolKey kIsMuteOnOff{"isMuteOnOff", false};
inline constexpr BoolKey kIsSoundMute{"isSoundMute", false};
inline constexpr WriteOnlyBoolKey kSoundState{"soundState"};
inline constexpr WriteOnlyBoolKey kEffectState{"effectState"};
inline constexpr WriteOnlyBoolKey kStatus{"status"};

// ---- banner
inline constexpr BoolKey kScaleY{"scaleY", false};
inline constexpr IntKey kAdData{"adData", 0};
inline constexpr BoolKey kBannerAllowed{"bannerAllowed", false};

// ---- coins and level
inline constexpr IntKey kTotalCoins{"totalCoins", 20};
inline constexpr IntKey kCurrentLevel{"currentLevel", 0};

// ---- interstitial rules
inline constexpr IntKey kUseCase{"useCase", 2};
inline constexpr IntKey kLoad{"load", 5};
inline constexpr IntKey kShow{"show", 1};

// ---- screens telling each other what is up
inline constexpr BoolKey kIsOnLoading{"isOnLoading", false};
inline constexpr WriteOnlyBoolKey kIsAdShowing{"isAdShowing"};
inline constexpr BoolKey kIsOnMain{"isOnMain", false};

// ---- promotion downloads
inline constexpr BoolKey kLaodingImages{"laodingImages", false};
inline constexpr BoolKey kDownloadAdImageComplete{"downloadAdImageComplete", false};
inline constexpr BoolKey kDownloadExitImageComplete{"downloadExitImageComplete", false};
inline constexpr BoolKey kDownloadThumbImageComplete{"downloadThumbImageComplete", false};
inline constexpr TextKey kRulesMetaResponce{"rulesMetaResponce", "NULL"};
inline constexpr TextKey kRulesExitMetaResponce{"rulesExitMetaResponce", "NULL"};
inline constexpr TextKey kExitImagePath{"exitImagePath", "NULL"};
inline constexpr TextKey kAdImagePath{"adImagePath", "NULL"};
inline constexpr TextKey kNewImagePath{"newImagePath", "NULL"};

// One catalogue entry, for listing and checking the catalogue as a whole.
struct SettingsKeyInfo {
    const char* name;
    engine::SettingType type;
    bool readable;            // false: written only
    bool boolFallback;        // the read default, by type
    int32_t intFallback;
    const char* textFallback;
};
inline constexpr size_t kSettingsKeyCount = 27;
// Every key of the catalogue, in the order above.
const SettingsKeyInfo* allSettingsKeys();

// Typed access to the process-wide store. Without a store, reads give the key's default and
// writes are dropped with a log line.
class Settings {
public:
    static void setStore(engine::SettingsStore* store) { slot() = store; }
    static engine::SettingsStore* store() { return slot(); }

    static bool get(const BoolKey& key) { return slot() ? slot()->getBool(key.name, key.fallback) : key.fallback; }
    static int32_t get(const IntKey& key) { return slot() ? slot()->getInt(key.name, key.fallback) : key.fallback; }
    static std::string get(const TextKey& key) {
        return slot() ? slot()->getText(key.name, key.fallback) : std::string(key.fallback);
    }
    // A text key read without a default: the empty text when never written.
    static std::string getOrEmpty(const TextKey& key) { return slot() ? slot()->getText(key.name, "") : std::string(); }

    static void set(const BoolKey& key, bool value) { setBool(key.name, value); }
    static void set(const WriteOnlyBoolKey& key, bool value) { setBool(key.name, value); }
    static void set(const IntKey& key, int32_t value) {
        if (slot()) slot()->setInt(key.name, value);
        else dropped(key.name);
    }
    static void set(const TextKey& key, const std::string& value) {
        if (slot()) slot()->setText(key.name, value);
        else dropped(key.name);
    }
    static void set(const TextKey& key, const char* value) { set(key, std::string(value ? value : "")); }
    // No other overloads: a key cannot take a value of another type (no bool into an IntKey).
    template <typename Key, typename V>
    static void set(const Key&, V) = delete;

private:
    static engine::SettingsStore*& slot() {
        static engine::SettingsStore* store = nullptr;
        return store;
    }
    static void setBool(const char* name, bool value) {
        if (slot()) slot()->setBool(name, value);
        else dropped(name);
    }
    static void dropped(const char* name) { engine::Log::warning("settings", "no settings store: write of \"%s\" dropped", name); }
};

}  // namespace app
