// The stored settings that the promotion code reads and writes, each with its one type and its read
// default, so that no key is spelled as a bare text at a call site. Reads and writes go through the
// settings store installed in engine::Services. When the application's own key catalogue is on
// main these names are meant to become aliases of its entries.
// Depends on: engine/services (SettingsStore).
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/services.h"

namespace promotion::keys {

struct BoolKey {
    const char* name;
    bool fallback;
    bool get() const { return engine::Services::settings().getBool(name, fallback); }
    void set(bool v) const { engine::Services::settings().setBool(name, v); }
};
struct IntKey {
    const char* name;
    int32_t fallback;
    int32_t get() const { return engine::Services::settings().getInt(name, fallback); }
    void set(int32_t v) const { engine::Services::settings().setInt(name, v); }
};
struct TextKey {
    const char* name;
    const char* fallback;
    std::string get() const { return engine::Services::settings().getText(name, fallback); }
    void set(const std::string& v) const { engine::Services::settings().setText(name, v); }
};

// The text every missing promotion text and path is stored as.
inline constexpr const char* kNone = "NULL";

inline constexpr TextKey kRulesMetaResponce{"rulesMetaResponce", kNone};
inline constexpr TextKey kRulesExitMetaResponce{"rulesExitMetaResponce", kNone};
inline constexpr IntKey kUseCase{"useCase", 2};
inline constexpr IntKey kLoad{"load", 5};
inline constexpr IntKey kShow{"show", 1};
inline constexpr TextKey kAdImagePath{"adImagePath", kNone};
inline constexpr TextKey kNewImagePath{"newImagePath", kNone};
inline constexpr TextKey kExitImagePath{"exitImagePath", kNone};
inline constexpr BoolKey kDownloadAdImageComplete{"downloadAdImageComplete", false};
inline constexpr BoolKey kDownloadThumbImageComplete{"downloadThumbImageComplete", false};
inline constexpr BoolKey kDownloadExitImageComplete{"downloadExitImageComplete", false};
inline constexpr BoolKey kLaodingImages{"laodingImages", false};
inline constexpr BoolKey kIsOnMain{"isOnMain", false};
inline constexpr BoolKey kIsOnLoading{"isOnLoading", false};
inline constexpr BoolKey kTouchState{"touchState", true};

}  // namespace promotion::keys
