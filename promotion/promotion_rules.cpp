/*
 * Turns the two promotion texts into PromotionRules and ExitRules; what is missing comes out as an
 * empty text or 0. Both parsers bound the input with readable, split it with cut into views, and
 * copy the pieces through value, which trims and shortens them. App ids also pass through appId,
 * so one that isPackageName refuses becomes empty. No state is kept between calls.
 */
#include "promotion/promotion_rules.h"

#include <limits>
#include <vector>

namespace promotion {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The part of the text that is read at all: up to the first NUL, at most kMaxTextBytes.
std::string_view readable(std::string_view text) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    return text.substr(0, kMaxTextBytes);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string value(std::string_view s) { return std::string(trim(s).substr(0, kMaxValueBytes)); }

// At most `limit` pieces; the last piece ends at the next separator (what follows it is dropped).
std::vector<std::string_view> cut(std::string_view text, char separator, size_t limit) {
    // The pieces are views into the caller's text and must not outlive it. With limit 2, "a,b,c"
    // gives "a" and "b"; an empty text gives one empty piece.
    std::vector<std::string_view> pieces;
    while (pieces.size() < limit) {
        size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return pieces;
}

std::string appId(std::string_view s) {
    std::string id = value(s);
    return isPackageName(id) ? id : std::string();
}

}  // namespace

int32_t readLeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    // 2147483648, the magnitude of INT32_MIN. Holding at this value keeps the next multiplication
    // by ten far inside 64 bits, and the returns below map it to INT32_MIN or INT32_MAX.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;  // keeps reading digits, saturated
    }
    if (negative) return magnitude >= kLimit ? std::numeric_limits<int32_t>::min() : int32_t(-magnitude);
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::max() : int32_t(magnitude);
}

bool isPackageName(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageNameBytes) return false;
    size_t segments = 0;
    // True while the next character would open a segment. "com.app" ends with it false and two
    // segments, "com." ends with it true and fails, and "a..b" fails at the second dot.
    bool segmentStart = true;
    for (char c : id) {
        if (c == '.') {
            if (segmentStart) return false;  // empty segment
            segmentStart = true;
            continue;
        }
        if (!(isLetter(c) || isDigit(c) || c == '_')) return false;
        if (segmentStart) {
            if (!isLetter(c)) return false;
            ++segments;
            segmentStart = false;
        }
    }
    return !segmentStart && segments >= 2;
}

std::string storeLinkFor(std::string_view id) {
    if (!isPackageName(id)) return {};
    return std::string(kStoreLinkPrefix) + std::string(id);
}

PromotionRules parsePromotionRules(std::string_view text) {
    PromotionRules rules;
    // The limit equals the size of rules.values, so the index below stays in range; fields that
    // are missing leave their entry empty.
    std::vector<std::string_view> fields = cut(readable(text), '|', kRulesFieldCount);
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string_view f = fields[i];
        size_t eq = f.rfind('=');
        rules.values[i] = value(eq == std::string_view::npos ? f : f.substr(eq + 1));
    }
    const auto& v = rules.values;
    rules.firstSwitch = v[0] == "on";
    rules.secondSwitch = v[1] == "on";
    rules.useCase = readLeadingInt(v[2]);
    rules.loadTime = readLeadingInt(v[3]);
    rules.showDelay = readLeadingInt(v[4]);
    std::vector<std::string_view> ids = cut(v[5], ',', kAppCount);
    for (size_t i = 0; i < ids.size(); ++i) rules.newAppIds[i] = appId(ids[i]);
    rules.thumbnailUrl = v[6];
    rules.promotedAppId = appId(v[7]);
    rules.panelImageUrl = v[8];
    return rules;
}

ExitRules parseExitRules(std::string_view text) {
    static constexpr std::string_view kIds = "<ids>";
    static constexpr std::string_view kIdsEnd = "</ids>";
    static constexpr std::string_view kImg = "<img>";
    static constexpr std::string_view kImgEnd = "</img>";

    ExitRules rules;
    // The fourth piece holds the last id, the closing ids tag and the image part. It ends at the
    // next comma, so an image URL with a comma in it loses its closing tag and is read as empty.
    std::vector<std::string_view> pieces = cut(readable(text), ',', kAppCount);
    if (!pieces.empty()) {
        std::string_view first = pieces[0];
        size_t open = first.rfind(kIds);
        rules.ids[0] = appId(open == std::string_view::npos ? first : first.substr(open + kIds.size()));
    }
    if (pieces.size() > 1) rules.ids[1] = appId(pieces[1]);
    if (pieces.size() > 2) rules.ids[2] = appId(pieces[2]);
    if (pieces.size() < 4) return rules;

    std::string_view last = pieces[3];
    size_t close = last.find(kIdsEnd);
    if (close == std::string_view::npos) return rules;  // no fourth id, no image
    rules.ids[3] = appId(last.substr(0, close));

    // The URL: after the last "<img>" of the rest, up to the "</img>" that follows it; when several
    // follow, the text between the last two. No "<img>" or no "</img>": no URL.
    std::string_view rest = last.substr(close + kIdsEnd.size());
    size_t img = rest.rfind(kImg);
    if (img == std::string_view::npos) return rules;
    rest.remove_prefix(img + kImg.size());
    size_t end = rest.rfind(kImgEnd);
    if (end == std::string_view::npos) return rules;
    // Without the test for 0, end - 1 would wrap round and rfind would find the same tag again,
    // putting start past end.
    size_t before = end == 0 ? std::string_view::npos : rest.rfind(kImgEnd, end - 1);
    // With a rest of "a</img>b</img>", end is 8 and before is 1, so start is 7 and the URL is "b";
    // with a single closing tag start is 0.
    size_t start = before == std::string_view::npos ? 0 : before + kImgEnd.size();
    rules.imageUrl = value(rest.substr(start, end - start));
    return rules;
}

}  // namespace promotion
