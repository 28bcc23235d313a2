// The settings catalogue: every key's name, type and read default; no name used twice; typed access.
#include <set>
#include <type_traits>

#include <gtest/gtest.h>

#include "test_support/temp_folder.h"
#include "settings/settings_keys.h"

namespace app {
namespace {

using engine::SettingType;

// The name also becomes the test's name, so it must be unique and hold only letters, digits and
// underscores, as GoogleTest requires.
struct KeyCase {
    const char* name;
    SettingType type;
    bool readable;
    const char* fallback;  // as text: "true"/"false", the integer, or the text itself
};

// Brings the three typed defaults to one text form, so that a single table column can check them
// all: an Int default of 20 gives "20", a Bool that cannot be read gives "none".
std::string fallbackText(const SettingsKeyInfo& k) {
    switch (k.type) {
        case SettingType::Bool: return k.readable ? (k.boolFallback ? "true" : "false") : "none";
        case SettingType::Int: return std::to_string(k.intFallback);
        case SettingType::Text: return k.textFallback;
    }
    return "";
}

class Catalogue : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Catalogue, KeyHasItsTypeAndReadDefault) {
    const auto& c = GetParam();
    const SettingsKeyInfo* found = nullptr;
    // Runs to the end and keeps the last match; repeated names are caught by
    // HoldsTwentySevenDistinctNames below.
    for (size_t i = 0; i < kSettingsKeyCount; ++i)
        if (std::string(allSettingsKeys()[i].name) == c.name) found = &allSettingsKeys()[i];
    // Must be fatal, because the checks after it dereference found.
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->type, c.type);
    EXPECT_EQ(found->readable, c.readable);
    EXPECT_EQ(fallbackText(*found), c.fallback);
}

constexpr auto B = SettingType::Bool;
constexpr auto I = SettingType::Int;
constexpr auto T = SettingType::Text;

// Names must match the catalogue letter for letter, "laodingImages" included, or the lookup finds
// nothing. "NULL" is four letters of text, not a null pointer.
INSTANTIATE_TEST_SUITE_P(
    App, Catalogue,
    ::testing::Values(
        KeyCase{"touchState", B, true, "true"}, KeyCase{"KSound", B, true, "false"},
        KeyCase{"isMuteOnOff", B, true, "false"}, KeyCase{"isSoundMute", B, true, "false"},
        KeyCase{"soundState", B, false, "none"}, KeyCase{"effectState", B, false, "none"},
        KeyCase{"status", B, false, "none"}, KeyCase{"scaleY", B, true, "false"},
        KeyCase{"adData", I, true, "0"}, KeyCase{"bannerAllowed", B, true, "false"},
        KeyCase{"totalCoins", I, true, "20"}, KeyCase{"currentLevel", I, true, "0"},
        KeyCase{"useCase", I, true, "2"}, KeyCase{"load", I, true, "5"}, KeyCase{"show", I, true, "1"},
        KeyCase{"isOnLoading", B, true, "false"}, KeyCase{"isAdShowing", B, false, "none"},
        KeyCase{"isOnMain", B, true, "false"}, KeyCase{"laodingImages", B, true, "false"},
        KeyCase{"downloadAdImageComplete", B, true, "false"},
        KeyCase{"downloadExitImageComplete", B, true, "false"},
        KeyCase{"downloadThumbImageComplete", B, true, "false"},
        KeyCase{"rulesMetaResponce", T, true, "NULL"}, KeyCase{"rulesExitMetaResponce", T, true, "NULL"},
        KeyCase{"exitImagePath", T, true, "NULL"}, KeyCase{"adImagePath", T, true, "NULL"},
        KeyCase{"newImagePath", T, true, "NULL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Catalogue, HoldsTwentySevenDistinctNames) {
    std::set<std::string> seen;
    for (size_t i = 0; i < kSettingsKeyCount; ++i) EXPECT_TRUE(seen.insert(allSettingsKeys()[i].name).second)
        << allSettingsKeys()[i].name;
    // The table above also has 27 different names, so if each is found and this count holds, no
    // catalogue key lacks a row. A new key needs a row there and a new number here.
    EXPECT_EQ(seen.size(), 27u);
}

// A key takes only values of its own type, and write-only keys have no read.
template <typename Key, typename V>
concept Settable = requires(const Key& k, V v) { Settings::set(k, v); };
template <typename Key>
concept Readable = requires(const Key& k) { Settings::get(k); };

static_assert(Settable<BoolKey, bool> && !Settable<BoolKey, int> && !Settable<BoolKey, const char*>);
// bool, double and int64_t would all convert to int32_t implicitly, so set() itself has to refuse
// them.
static_assert(Settable<IntKey, int32_t> && !Settable<IntKey, bool> && !Settable<IntKey, double> &&
              !Settable<IntKey, int64_t>);
static_assert(Settable<TextKey, std::string> && Settable<TextKey, const char*> && !Settable<TextKey, int>);
static_assert(Settable<WriteOnlyBoolKey, bool> && !Readable<WriteOnlyBoolKey>);

class TypedAccess : public ::testing::Test {
protected:
    // The store is a local of the test body and is gone by now, so the pointer to it must not
    // reach the next test.
    void TearDown() override { Settings::setStore(nullptr); }
    testing_support::TempFolder folder;
};

TEST_F(TypedAccess, ReadsDefaultsAndWritesThroughTheStore) {
    EXPECT_EQ(Settings::get(kTotalCoins), 20);  // no store yet: defaults
    EXPECT_EQ(Settings::get(kRulesMetaResponce), "NULL");
    engine::SettingsStore store(folder.file("settings.json"));
    Settings::setStore(&store);
    EXPECT_TRUE(Settings::get(kTouchState));
    // For this unset key get() would give the default "NULL"; getOrEmpty() gives an empty text
    // instead.
    EXPECT_EQ(Settings::getOrEmpty(kAdImagePath), "");
    Settings::set(kTotalCoins, 30);
    Settings::set(kSound, true);
    Settings::set(kStatus, false);
    Settings::set(kExitImagePath, "/data/exitImage.png");
    // Asks the store directly, with a fallback of 0 that is neither the default 20 nor the written
    // 30, so only a real write passes.
    EXPECT_EQ(store.getInt("totalCoins", 0), 30);
    EXPECT_EQ(Settings::get(kTotalCoins), 30);
    EXPECT_TRUE(Settings::get(kSound));
    // A write-only key has no get(), so the store is asked which type it holds.
    EXPECT_EQ(store.typeOf("status"), SettingType::Bool);
    EXPECT_EQ(Settings::get(kExitImagePath), "/data/exitImage.png");
}

}  // namespace
}  // namespace app
