// Fuzz target: the settings loader, over whatever the file on disk holds. The input is written as
// settings.json in the scratch folder and loaded. Checked, as the store promises: a file it takes
// reads back every member as written; a save after one more write leaves a file the next load
// takes whole (never kept aside), holding the new value, or, when that save is refused, the file as
// it was; a file it refuses is kept aside and loads as an empty store.
// Depends on: engine/services/settings, nlohmann-json, fuzz/fuzz_support.h.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/settings/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kAddedKey = "fuzz.added";

// Every member of `doc` reads back from the store with its type and value.
bool holds(const engine::SettingsStore& store, const nlohmann::json& doc) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        const std::string& key = it.key();
        if (v.is_boolean()) {
            if (store.typeOf(key) != engine::SettingType::Bool || store.getBool(key, !v.get<bool>()) != v.get<bool>())
                return false;
        } else if (v.is_string()) {
            if (store.typeOf(key) != engine::SettingType::Text || store.getText(key, "") != v.get<std::string>())
                return false;
        } else {
            if (store.typeOf(key) != engine::SettingType::Int || store.getInt(key, 0) != v.get<int32_t>()) return false;
        }
    }
    return true;
}

bool acceptable(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    for (const auto& v : doc) {
        if (v.is_boolean() || v.is_string()) continue;
        constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
        if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(kHigh)) continue;
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= kLow && v.get<int64_t>() <= kHigh)
            continue;
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    fuzz::clearScratch();
    const std::string path = fuzz::writeScratch("settings.json", data, size);
    const nlohmann::json doc = nlohmann::json::parse(fuzz::asText(data, size), nullptr, false);
    // A NUL byte ends the parser's input early: the store refuses any file holding one.
    const bool takes = size <= engine::SettingsStore::kMaxFileBytes && !doc.is_discarded() && acceptable(doc) &&
                       std::memchr(data, 0, size) == nullptr;

    engine::SettingsStore store(path);
    if (!takes) {
        SLS_FUZZ_CHECK(!store.keptCorruptPath().empty());
        SLS_FUZZ_CHECK(!store.typeOf(kAddedKey));
        return 0;
    }
    SLS_FUZZ_CHECK(store.keptCorruptPath().empty());
    SLS_FUZZ_CHECK(holds(store, doc));

    store.setInt(kAddedKey, 7);
    const bool saved = store.flush();
    engine::SettingsStore again(path);
    SLS_FUZZ_CHECK(again.keptCorruptPath().empty());
    nlohmann::json expected = doc;
    if (saved) expected[kAddedKey] = 7;
    SLS_FUZZ_CHECK(holds(again, expected));
    return 0;
}
