// The catalogue as a list, built from the key constants so each name is spelled once.
#include "settings/settings_keys.h"

namespace app {
namespace {
// These overloads flatten the differently typed key constants into one SettingsKeyInfo shape,
// which fills the array that allSettingsKeys hands out. The values are positional, so they must
// follow the field order of SettingsKeyInfo; fallbacks of the other types stay false, 0 or null.
constexpr SettingsKeyInfo info(const BoolKey& k) { return {k.name, engine::SettingType::Bool, true, k.fallback, 0, nullptr}; }
constexpr SettingsKeyInfo info(const WriteOnlyBoolKey& k) { return {k.name, engine::SettingType::Bool, false, false, 0, nullptr}; }
constexpr SettingsKeyInfo info(const IntKey& k) { return {k.name, engine::SettingType::Int, true, false, k.fallback, nullptr}; }
constexpr SettingsKeyInfo info(const TextKey& k) { return {k.name, engine::SettingType::Text, true, false, 0, k.fallback}; }

constexpr SettingsKeyInfo kCatalogue[] = {
    info(kTouchState), info(kSound), info(kIsMuteOnOff), info(kIsSoundMute), info(kSoundState),
    info(kEffectState), info(kStatus), info(kScaleY), info(kAdData), info(kBannerAllowed),
    info(kTotalCoins), info(kCurrentLevel), info(kUseCase), info(kLoad), info(kShow),
    info(kIsOnLoading), info(kIsAdShowing), info(kIsOnMain), info(kLaodingImages),
    info(kDownloadAdImageComplete), info(kDownloadExitImageComplete), info(kDownloadThumbImageComplete),
    info(kRulesMetaResponce), info(kRulesExitMetaResponce), info(kExitImagePath), info(kAdImagePath),
    info(kNewImagePath),
};
// Catches a key added to or removed from the list without updating the header's count; it does not
// notice one key listed twice in place of another.
static_assert(std::size(kCatalogue) == kSettingsKeyCount);
}  // namespace

// The pointer carries no length, so callers must stop at kSettingsKeyCount entries.
const SettingsKeyInfo* allSettingsKeys() { return kCatalogue; }

}  // namespace app
