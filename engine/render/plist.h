// Plist: a parsed XML property list (dict, array, string, integer, real, true/false, data, date).
// Bounded: at most kMaxDepth levels of nesting. Lookups are lenient, as the files in use are: a number
// may be written as <string>, <integer> or <real>.
// Depends on: pugixml.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.h"

namespace engine {

class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Data, Date };
    static constexpr int kMaxDepth = 32;

    // Parses the document; nullopt with a reason in `error` when it is not a property list.
    static std::optional<PlistValue> parse(const std::string& text, std::string* error = nullptr);

    Type type() const { return m_type; }
    bool isDict() const { return m_type == Type::Dict; }
    // Member of a dict, or null when absent or when this is not a dict.
    const PlistValue* find(const std::string& key) const;
    const std::map<std::string, PlistValue>& dict() const { return m_dict; }
    const std::vector<PlistValue>& array() const { return m_array; }
    // The text of a string, data or date; the written form of a number.
    const std::string& text() const { return m_text; }

    // Typed member lookups with a fallback.
    double number(const std::string& key, double fallback = 0.0) const;
    bool boolean(const std::string& key, bool fallback = false) const;
    std::string string(const std::string& key, const std::string& fallback = {}) const;

    // "{x,y}" and "{{x,y},{w,h}}" forms of sheet files; nullopt when malformed.
    static std::optional<Vec2> parsePoint(const std::string& text);
    static std::optional<Rect> parseRect(const std::string& text);

private:
    Type m_type = Type::Null;
    std::string m_text;
    double m_number = 0.0;
    std::map<std::string, PlistValue> m_dict;
    std::vector<PlistValue> m_array;

    friend struct PlistBuilder;
};

}  // namespace engine
