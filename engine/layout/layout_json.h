// Typed checks and reads of layout JSON members. Checks decide whether a member has the kind the
// format asks for; reads assume a checked document and fall back to the default when absent.
// Depends on: nlohmann-json, engine/math.
#pragma once

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

enum class MemberKind { String, Int, Number, Bool, Vec2, Byte, Color, BoolPair, Array };

// True when the value has the kind (ints must fit 32 bits; bytes and colour channels are 0–255).
bool hasKind(const nlohmann::json& value, MemberKind kind);
const char* kindName(MemberKind kind);

namespace layout_json {

inline const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
inline std::string getString(const nlohmann::json& o, const char* key, const std::string& fallback = {}) {
    const auto* m = member(o, key);
    return m && m->is_string() ? m->get<std::string>() : fallback;
}
inline int getInt(const nlohmann::json& o, const char* key, int fallback) {
    const auto* m = member(o, key);
    return m && m->is_number_integer() ? m->get<int>() : fallback;
}
inline float getFloat(const nlohmann::json& o, const char* key, float fallback) {
    const auto* m = member(o, key);
    return m && m->is_number() ? m->get<float>() : fallback;
}
inline bool getBool(const nlohmann::json& o, const char* key, bool fallback) {
    const auto* m = member(o, key);
    return m && m->is_boolean() ? m->get<bool>() : fallback;
}
inline Vec2 getVec2(const nlohmann::json& o, const char* key, Vec2 fallback) {
    const auto* m = member(o, key);
    if (!m || !hasKind(*m, MemberKind::Vec2)) return fallback;
    return {(*m)[0].get<float>(), (*m)[1].get<float>()};
}
inline Color3B getColor(const nlohmann::json& o, const char* key, Color3B fallback) {
    const auto* m = member(o, key);
    if (!m || !hasKind(*m, MemberKind::Color)) return fallback;
    return {(*m)[0].get<uint8_t>(), (*m)[1].get<uint8_t>(), (*m)[2].get<uint8_t>()};
}

}  // namespace layout_json
}  // namespace engine
