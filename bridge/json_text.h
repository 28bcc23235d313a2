// JSON text as it crosses the bridge: the compact, ASCII-only form the game sends, and the bounded
// parse of what the Java part sends back (size and nesting limits, an error line and its text).
// Depends on: nlohmann-json.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bridge {

// Limits on received text; anything beyond them is dropped as a parse error.
inline constexpr size_t kMaxEnvelopeBytes = 64 * 1024;
inline constexpr int kMaxEnvelopeDepth = 32;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Compact (no blanks between tokens) and pure ASCII: every other character is a \u escape, with a
// surrogate pair above U+FFFF. Never throws on text that is not UTF-8: such bytes become U+FFFD
// (the bridge leaves invalid text out before it gets here, so this is only a last guard).
std::string dumpCompactAscii(const nlohmann::json& value);

struct JsonParseFailure {
    int line = 1;         // 1-based line of the byte where the problem was found
    std::string message;  // printable ASCII, bounded in length
};

// Parses received text (no extensions: no comments, no trailing commas). On failure returns
// nothing and describes the first problem met reading from the start: a syntax error, the
// nesting limit, or the size limit (checked before anything else).
std::optional<nlohmann::json> parseBounded(const std::string& text, JsonParseFailure& failure);

// 1-based line number of the byte at `offset` (offsets past the end count as the last line).
int lineOfOffset(std::string_view text, size_t offset);

}  // namespace bridge
