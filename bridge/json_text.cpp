// JSON text helpers: strict UTF-8 check, ASCII dump, bounded parse with line numbers.
#include "bridge/json_text.h"

#include <algorithm>
#include <cstdio>

namespace bridge {
namespace {

constexpr size_t kMaxMessageBytes = 200;
constexpr size_t kNoOffset = static_cast<size_t>(-1);

// Offset of the first bracket that opens a level deeper than `maxDepth`, or kNoOffset. Brackets
// inside strings do not count. Exact for valid JSON; for invalid text the parse reports first
// whatever comes earlier.
size_t firstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return kNoOffset;
}

// The parser's message, without its "[json.exception...] parse error at line L, column C: " prefix
// (the line is reported on its own), made printable: the parser quotes the input bytes it last read.
std::string cleanParserMessage(const std::string& what) {
    std::string_view text(what);
    size_t column = text.find("column ");
    if (column != std::string_view::npos) {
        size_t colon = text.find(": ", column);
        if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    } else if (size_t bracket = text.find("] "); text.starts_with("[") && bracket != std::string_view::npos) {
        text.remove_prefix(bracket + 2);
    }
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= kMaxMessageBytes) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; cp = b0 & 0x1Fu; }
        else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; cp = b0 & 0x0Fu; }
        else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; cp = b0 & 0x07u; }
        else return false;
        if (n - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

std::string dumpCompactAscii(const nlohmann::json& value) {
    return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

int lineOfOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    auto newlines = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    return static_cast<int>(std::min<std::ptrdiff_t>(newlines, 0x7ffffffe)) + 1;
}

std::optional<nlohmann::json> parseBounded(const std::string& text, JsonParseFailure& failure) {
    if (text.size() > kMaxEnvelopeBytes) {
        failure.line = lineOfOffset(text, kMaxEnvelopeBytes);
        failure.message = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                          std::to_string(kMaxEnvelopeBytes) + " bytes";
        return std::nullopt;
    }
    const size_t tooDeepAt = firstTooDeep(text, kMaxEnvelopeDepth);
    auto depthFailure = [&] {
        failure.line = lineOfOffset(text, tooDeepAt);
        failure.message = "nesting deeper than " + std::to_string(kMaxEnvelopeDepth) + " levels";
        return std::nullopt;
    };
    try {
        nlohmann::json parsed = nlohmann::json::parse(text);
        if (tooDeepAt != kNoOffset) return depthFailure();
        return parsed;
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts the characters read, the offending one included.
        const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        if (tooDeepAt != kNoOffset && tooDeepAt < offset) return depthFailure();
        failure.line = lineOfOffset(text, offset);
        failure.message = cleanParserMessage(e.what());
        return std::nullopt;
    } catch (const std::exception& e) {
        failure.line = 1;
        failure.message = cleanParserMessage(e.what());
        return std::nullopt;
    }
}

}  // namespace bridge
