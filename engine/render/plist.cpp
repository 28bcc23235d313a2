// Plist: pugixml document to value tree, and the brace forms of sheet files.
#include "engine/render/plist.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

// Turns property-list XML into a tree of values and answers typed lookups on it. The parse step
// loads the text with pugixml, takes the first element under the root and hands it to the
// recursive builder, which fills the values' private fields as their friend. A failure at any
// depth ends the whole build and carries its reason back up. The keyed lookups share one search
// and answer with the caller's fallback instead of an error. The brace readers use no tree at all,
// just text.
struct PlistBuilder {
    static bool build(const pugi::xml_node& node, PlistValue& out, int depth, std::string& error) {
        // The top element has depth 0, so depth 32 still builds and 33 is refused; this bounds the
        // recursion.
        if (depth > PlistValue::kMaxDepth) {
            error = "nested too deeply";
            return false;
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            out.m_type = PlistValue::Type::Dict;
            std::string key;
            bool haveKey = false;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                if (std::strcmp(child.name(), "key") == 0) {
                    // A second key before any value replaces the first, and a key with no value
                    // after it adds nothing.
                    key = child.text().get();
                    haveKey = true;
                    continue;
                }
                if (!haveKey) {
                    error = "dict value without a key";
                    return false;
                }
                PlistValue value;
                if (!build(child, value, depth + 1, error)) return false;
                // A repeated key keeps its last value.
                out.m_dict[key] = std::move(value);
                // Each value uses up its key, so two values in a row are an error.
                haveKey = false;
            }
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            out.m_type = PlistValue::Type::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue value;
                if (!build(child, value, depth + 1, error)) return false;
                out.m_array.push_back(std::move(value));
            }
            return true;
        }
        // Stored for every scalar before its type is known, so numbers keep their written form
        // too.
        out.m_text = node.text().get();
        if (std::strcmp(name, "string") == 0) out.m_type = PlistValue::Type::String;
        else if (std::strcmp(name, "data") == 0) out.m_type = PlistValue::Type::Data;
        else if (std::strcmp(name, "date") == 0) out.m_type = PlistValue::Type::Date;
        else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out.m_type = PlistValue::Type::Bool;
            out.m_number = name[0] == 't' ? 1.0 : 0.0;
        } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
            out.m_type = name[0] == 'i' ? PlistValue::Type::Integer : PlistValue::Type::Real;
            char* end = nullptr;
            // Reads the leading number and ignores what follows: "12px" gives 12, and text with no
            // number gives 0.
            out.m_number = std::strtod(out.m_text.c_str(), &end);
            // An overflow such as "1e999" becomes 0, so stored numbers are always finite.
            if (!std::isfinite(out.m_number)) out.m_number = 0.0;
        } else {
            error = std::string("unknown element <") + name + ">";
            return false;
        }
        return true;
    }
};

std::optional<PlistValue> PlistValue::parse(const std::string& text, std::string* error) {
    std::string reason;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    std::optional<PlistValue> result;
    if (!parsed) {
        reason = std::string("not XML: ") + parsed.description();
    } else if (pugi::xml_node root = doc.child("plist"); !root) {
        reason = "no <plist> element";
    } else {
        pugi::xml_node top = root.first_child();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
        PlistValue value;
        // Elements after the first are not read. A half-built value is dropped here, since only
        // success moves it into the result.
        if (!top) reason = "empty <plist>";
        else if (PlistBuilder::build(top, value, 0, reason)) result = std::move(value);
    }
    // On success the caller's string is left untouched.
    if (!result && error) *error = reason;
    return result;
}

// Needs no type check: only dicts fill the map, so other types find nothing. The pointer refers
// into this value and must not outlive it.
const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = m_dict.find(key);
    return it == m_dict.end() ? nullptr : &it->second;
}

double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    switch (v->m_type) {
        case Type::Integer:
        case Type::Real:
        case Type::Bool:
            return v->m_number;
        case Type::String: {
            char* end = nullptr;
            double d = std::strtod(v->m_text.c_str(), &end);
            // Text without a leading number, or one out of range, gives the fallback: "abc" does,
            // while "3.5x" gives 3.5.
            return (end != v->m_text.c_str() && std::isfinite(d)) ? d : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::boolean(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    if (v->m_type == Type::Bool || v->m_type == Type::Integer || v->m_type == Type::Real) return v->m_number != 0.0;
    // Any other string counts as false, not as the fallback: "yes" is false even when the fallback
    // is true.
    if (v->m_type == Type::String) return v->m_text == "true" || v->m_text == "1";
    return fallback;
}

std::string PlistValue::string(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    // The type is not checked: an integer gives its digits, and a dict or array gives an empty
    // string, not the fallback.
    return v ? v->m_text : fallback;
}

namespace {
// Reads the numbers of a brace form, ignoring braces and blanks: "{{1,2},{3,4}}" gives 1 2 3 4.
bool parseNumbers(const std::string& text, float* out, int count) {
    int n = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double d = std::strtod(p, &end);
        // Fails on a character that starts no number, and on one number too many before it could
        // be written past the array.
        if (end == p || n == count || !std::isfinite(d)) return false;
        out[n++] = static_cast<float>(d);
        p = end;
    }
    // Too few numbers fail as well; by then some of the output may already be written.
    return n == count;
}
}  // namespace

std::optional<Vec2> PlistValue::parsePoint(const std::string& text) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return std::nullopt;
    return Vec2{v[0], v[1]};
}

std::optional<Rect> PlistValue::parseRect(const std::string& text) {
    float v[4];
    if (!parseNumbers(text, v, 4)) return std::nullopt;
    return Rect{v[0], v[1], v[2], v[3]};
}

}  // namespace engine
