// UTF-8 <-> UTF-16 for Java strings, including the malformed inputs each side can hand us.
#include <gtest/gtest.h>

#include "bridge/json_text.h"
#include "bridge/utf16.h"

namespace bridge {
namespace {

struct Utf8Case {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

class Utf16RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf16RoundTrip, ConvertsBothWays) {
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(utf16ToUtf8(GetParam().utf16), GetParam().utf8);
    EXPECT_TRUE(isValidUtf8(GetParam().utf8));
}

// The nul case passes its length because construction from a bare literal would stop at the first
// zero and lose the "b". Beyond U+FFFF one character takes four UTF-8 bytes and two UTF-16 units:
// U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
INSTANTIATE_TEST_SUITE_P(Bridge, Utf16RoundTrip,
                         ::testing::Values(Utf8Case{"empty", "", u""}, Utf8Case{"ascii", "{\"a\":1}", u"{\"a\":1}"},
                                           Utf8Case{"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                                           Utf8Case{"two_bytes", "caf\xc3\xa9", u"caf\u00e9"},
                                           Utf8Case{"three_bytes", "\xe2\x82\xac", u"\u20ac"},
                                           Utf8Case{"non_bmp", "\xf0\x9f\x98\x80", u"\U0001F600"},
                                           Utf8Case{"highest", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"}),
                         [](const auto& info) { return std::string(info.param.label); });

// These cases are checked in one direction only, as the replacement character does not keep the
// original bytes.
struct BadUtf8Case {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

class BadUtf8 : public ::testing::TestWithParam<BadUtf8Case> {};

TEST_P(BadUtf8, BecomesReplacementCharacters) {
    EXPECT_FALSE(isValidUtf8(GetParam().utf8));
    EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// A whole bad sequence yields one U+FFFD, not one per byte: "\xe0\x80\xaf" is three bytes but a
// single replacement. Its bits would decode to U+002F, which fits in one byte; "\xed\xa0\x80"
// would give the surrogate 0xD800, and "\xf4\x90\x80\x80" 0x110000, just past the last code point.
INSTANTIATE_TEST_SUITE_P(Bridge, BadUtf8,
                         ::testing::Values(BadUtf8Case{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                                           BadUtf8Case{"cut_sequence", "a\xe2\x82", u"a\uFFFD"},
                                           BadUtf8Case{"overlong", "\xc0\xaf", u"\uFFFD"},
                                           BadUtf8Case{"overlong_three", "\xe0\x80\xaf", u"\uFFFD"},
                                           BadUtf8Case{"surrogate", "\xed\xa0\x80", u"\uFFFD"},
                                           BadUtf8Case{"above_range", "\xf4\x90\x80\x80", u"\uFFFD"},
                                           BadUtf8Case{"bad_lead", "\xff", u"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The high surrogate is replaced alone; the "x" after it must survive.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xef\xbf\xbdx");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xef\xbf\xbd");
    // Low before high is no pair, so each unit is replaced separately, and the final high
    // surrogate has nothing after it to read.
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace bridge
