// The two promotion texts the maker's server sends, read by small pure functions shared by the
// fetch (Promotion), the main-menu panel and the exit dialog, so that all three read a text the
// same way. Depends on the standard library only.
//
// Rules text: nine fields cut at "|"; each field is name "=" value, the value being the text after
// the field's last "=" (the whole field when it has none). Fields 3 to 5 are integers, field 6 four
// application ids cut at ",", fields 7 and 9 image URLs, field 8 an application id.
// Exit rules: "...<ids>a,b,c,d</ids>...<img>URL</img>...", read by cutting at commas and tags.
//
// How texts that break these shapes are read (all of it harmless; nothing is refused outright):
// - A text is read only up to its first NUL byte and at most kMaxTextBytes bytes; the rest is
//   ignored. Every value is cut to kMaxValueBytes.
// - Missing fields, pieces, ids or tags read as empty texts (integers as 0).
// - Extra separators are ignored: text from the ninth "|" on, from the fourth "," of field 6 on,
//   and every exit piece after the fourth is not read. Any number of "=" is fine (last one wins).
// - Values, ids and URLs are trimmed of surrounding blanks and line breaks (the server's files end
//   with a line break).
// - Integers are read as the C library's atoi reads them (leading blanks, optional sign, digits up
//   to the first other character, 0 when there are no digits); a number outside the 32-bit range
//   saturates at INT32_MAX or INT32_MIN. Users that turn them into durations bound them.
// - An application id that is not a plausible Android package name (see isPackageName) is replaced
//   by an empty text, so no store link is ever built from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace promotion {

inline constexpr size_t kMaxTextBytes = 64 * 1024;
inline constexpr size_t kMaxValueBytes = 2048;
inline constexpr size_t kMaxPackageNameBytes = 150;
inline constexpr size_t kRulesFieldCount = 9;
inline constexpr size_t kAppCount = 4;

// The store page of an application: "market://details?id=<id>"; empty for an id that is not a
// package name.
inline constexpr const char* kStoreLinkPrefix = "market://details?id=";
inline constexpr const char* kOwnPackageName = "com.quillbrook.SunnyLagoonStylings";

struct PromotionRules {
    std::array<std::string, kRulesFieldCount> values;  // the nine values, after trimming
    bool firstSwitch = false;                           // field 1 is exactly "on"
    bool secondSwitch = false;                          // field 2 is exactly "on"
    int32_t useCase = 0;                                // field 3
    int32_t loadTime = 0;                               // field 4
    int32_t showDelay = 0;                              // field 5
    std::array<std::string, kAppCount> newAppIds;       // field 6, in the order of the sheet cells
    std::string thumbnailUrl;                           // field 7, may be empty
    std::string promotedAppId;                          // field 8
    std::string panelImageUrl;                          // field 9, may be empty
};

struct ExitRules {
    std::array<std::string, kAppCount> ids;  // ids 1 to 4
    std::string imageUrl;                    // the exit sheet, may be empty
};

PromotionRules parsePromotionRules(std::string_view text);
ExitRules parseExitRules(std::string_view text);

// The integer at the start of `text`, read like atoi, saturating at the 32-bit limits.
int32_t readLeadingInt(std::string_view text);

// Letters, digits, "_" and "."; 1 to kMaxPackageNameBytes bytes; at least two segments between
// dots, each non-empty and starting with a letter.
bool isPackageName(std::string_view id);

// kStoreLinkPrefix + id, or "" when the id is not a package name.
std::string storeLinkFor(std::string_view id);

}  // namespace promotion
