// Kind checks of layout JSON members.
#include "engine/layout/layout_json.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {
// Decides whether a JSON value fits the C++ type it is meant for. hasKind picks the check, and the
// pair and colour kinds apply an element check across an array of exact length. Integers are
// tested by how the library stores them, because a huge unsigned value could turn negative if read
// as signed. kindName supplies the matching words for error messages.
bool isInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (!v.is_number_integer()) return false;
    int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}
// Numbers must stay finite as 32-bit floats (1e300 would become infinity on a node).
bool isNumber(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<float>()); }
bool isByte(const nlohmann::json& v) {
    // Floats are refused even when whole, so 255.0 is not a byte while 255 is.
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= 255u;
    int64_t i = v.get<int64_t>();
    return i >= 0 && i <= 255;
}
bool isArrayOf(const nlohmann::json& v, size_t n, bool (*element)(const nlohmann::json&)) {
    // The length must match exactly: [1, 2, 3] is no Vec2.
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& e : v)
        if (!element(e)) return false;
    return true;
}
}  // namespace

bool hasKind(const nlohmann::json& value, MemberKind kind) {
    switch (kind) {
        case MemberKind::String: return value.is_string();
        case MemberKind::Int: return isInt32(value);
        case MemberKind::Number: return isNumber(value);
        case MemberKind::Bool: return value.is_boolean();
        case MemberKind::Vec2: return isArrayOf(value, 2, isNumber);
        case MemberKind::Byte: return isByte(value);
        case MemberKind::Color: return isArrayOf(value, 3, isByte);
        case MemberKind::BoolPair: return isArrayOf(value, 2, [](const nlohmann::json& e) { return e.is_boolean(); });
        case MemberKind::Array: return value.is_array();
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new kind has no case here.
    return false;
}

const char* kindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::String: return "a string";
        case MemberKind::Int: return "an integer";
        case MemberKind::Number: return "a number";
        case MemberKind::Bool: return "a boolean";
        case MemberKind::Vec2: return "[x, y] numbers";
        case MemberKind::Byte: return "an integer 0-255";
        case MemberKind::Color: return "[r, g, b] integers 0-255";
        case MemberKind::BoolPair: return "[bool, bool]";
        case MemberKind::Array: return "an array";
    }
    return "?";
}

}  // namespace engine
