// Readers of the rules text and the exit rules: the documented shapes, their edge cases, and texts
// that break the shapes (each must read as the documented truncation, never crash).
#include "promotion/promotion_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace promotion {
namespace {

using namespace std::string_literals;

// Nine fields split by eight '|'. A field's meaning comes from its position: the other cases use
// names such as "a" or "c", or none, and still fill the same slots. The newline at the end must
// not end up in the image address.
const std::string kCanonicalRules =
    "promo=on|promo2=off|useCase=2|load=5|show=1|newApps=com.a.one,com.a.two,com.a.three,com.a.four|"
    "thumb=http://h/t.png|app=com.a.big|image=http://h/ad.png\n";

// One text and what each slot must hold after reading. The members follow the order of the fields
// in the text, so a case can be checked from left to right.
struct RulesCase {
    const char* name;
    std::string text;
    bool first, second;
    int32_t useCase, load, show;
    std::array<std::string, 4> ids;
    std::string thumb, app, image;
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name in
// reports, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const RulesCase& c, std::ostream* os) { *os << c.name; }

class RulesTextTest : public ::testing::TestWithParam<RulesCase> {};

TEST_P(RulesTextTest, ReadsTheSlots) {
    const RulesCase& c = GetParam();
    PromotionRules r = parsePromotionRules(c.text);
    EXPECT_EQ(r.firstSwitch, c.first);
    EXPECT_EQ(r.secondSwitch, c.second);
    EXPECT_EQ(r.useCase, c.useCase);
    EXPECT_EQ(r.loadTime, c.load);
    EXPECT_EQ(r.showDelay, c.show);
    // The whole array is compared, so an absent id must leave an empty string in its own slot and
    // must not move the later ids forward.
    EXPECT_EQ(r.newAppIds, c.ids);
    EXPECT_EQ(r.thumbnailUrl, c.thumb);
    EXPECT_EQ(r.promotedAppId, c.app);
    EXPECT_EQ(r.panelImageUrl, c.image);
}

const std::array<std::string, 4> kIds{"com.a.one", "com.a.two", "com.a.three", "com.a.four"};
// Value-initialised to four empty strings, which is how "no id" reads in each slot.
const std::array<std::string, 4> kNoIds{};

// A switch is true for "on" and false for "off", "x" or a bare name. Numbers skip leading blanks,
// accept a sign and stop at the first other character: "  12abc" gives 12, " -7s" gives -7, "0x9"
// gives 0. Numbers out of range stop at the int32_t limits. In "load=x=5" the value is what
// follows the second '='. Extra fields and a fifth id are dropped. The s suffix keeps the NUL
// inside the string; a plain literal would end there before the parser saw it. Case names become
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Texts, RulesTextTest,
    ::testing::Values(
        RulesCase{"Canonical", kCanonicalRules, true, false, 2, 5, 1, kIds, "http://h/t.png", "com.a.big",
                  "http://h/ad.png"},
        RulesCase{"UseCaseThreeTwoEqualsFive",
                  "a=x|b=on|useCase=3|load=x=5|show= -7s|n=||app=com.a.big|i=", false, true, 3, 5, -7, kNoIds, "",
                  "com.a.big", ""},
        RulesCase{"EmptyFieldSevenAndNoNames", "on|on|+4|  12abc|0x9|com.a.one,com.a.two|||http://h/ad.png", true,
                  true, 4, 12, 0, {"com.a.one", "com.a.two", "", ""}, "", "", "http://h/ad.png"},
        RulesCase{"TooManySeparatorsAreDropped",
                  "a=on|b=on|c=1|d=2|e=3|f=com.a.one,com.a.two,com.a.three,com.a.four,com.a.five|g=t|h=com.a.big|"
                  "i=img|j=more|k=even more",
                  true, true, 1, 2, 3, kIds, "t", "com.a.big", "img"},
        RulesCase{"NoDigitsAndHugeNumbers", "a|b|useCase=|load=99999999999999999999|show=-99999999999", false, false,
                  0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), kNoIds, "", "", ""},
        RulesCase{"NulEndsTheText", "a=on|b=on|c=3\0|d=4|e=5"s, true, true, 3, 0, 0, kNoIds, "", "", ""},
        RulesCase{"NonPackageIdsAreAbsent",
                  "a|b|1|2|3|f=com.a.one,\"; rm -rf /,.com.x,com..y|g|h=com.a/../x|i", false, false, 1, 2,
                  3, {"com.a.one", "", "", ""}, "g", "", "i"},
        RulesCase{"Empty", "", false, false, 0, 0, 0, kNoIds, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain TEST may share the name RulesTextTest, because the parameterised cases run under
// "Texts/RulesTextTest".
TEST(RulesTextTest, HugeTextsAreBounded) {
    // The run of x starts at byte 27 and is three times the part that is read, so the seventh
    // field begins inside that part while "|h=" lies far behind it.
    std::string huge = "a=on|b=on|c=1|d=2|e=3|f=|g=" + std::string(3 * kMaxTextBytes, 'x') + "|h=com.a.b|i=u";
    PromotionRules r = parsePromotionRules(huge);
    // Two limits act one after the other: the text is cut first, then the single value is cut to
    // kMaxValueBytes.
    EXPECT_EQ(r.thumbnailUrl.size(), kMaxValueBytes);
    EXPECT_EQ(r.promotedAppId, "");  // beyond the part that is read
    EXPECT_TRUE(r.firstSwitch);
    // Nothing but separators, twice as many as the reader looks at: index 8, the ninth and last
    // slot, must exist and be empty.
    EXPECT_TRUE(parsePromotionRules(std::string(kMaxTextBytes * 2, '|')).values[8].empty());
}

// An exit text with its four expected ids and the image address. An empty string stands for an
// absent value, as in RulesCase.
struct ExitCase {
    const char* name;
    std::string text;
    std::array<std::string, 4> ids;
    std::string url;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitRulesTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitRulesTest, ReadsIdsAndImage) {
    const ExitCase& c = GetParam();
    ExitRules r = parseExitRules(c.text);
    EXPECT_EQ(r.ids, c.ids);
    EXPECT_EQ(r.imageUrl, c.url);
}

const std::array<std::string, 4> kAbcd{"com.a", "com.b", "com.c", "com.d"};

// The expectations follow from splitting at commas before looking at tags. With two commas there
// is no fourth piece, so the image is lost, and the third piece "com.c</ids><img>..." is no
// package name. A comma inside the image cuts the fourth piece at "<img>u", which has no closing
// tag, so the image is empty. Commas after the closing tag do no harm. "a" fails as an id because
// it has no dot.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExitRulesTest,
    ::testing::Values(
        ExitCase{"Canonical", "<xml>\n<ids>com.a,com.b,com.c,com.d</ids>\n<img>http://h/exit.png</img>\n</xml>\n",
                 kAbcd, "http://h/exit.png"},
        ExitCase{"OnlyTwoCommas", "<ids>com.a,com.b,com.c</ids><img>http://h/e.png</img>",
                 {"com.a", "com.b", "", ""}, ""},
        ExitCase{"NoIdsTagTakesTheWholePiece", "com.a,com.b,com.c,com.d</ids><img>u</img>", kAbcd, "u"},
        ExitCase{"LastIdsTagCounts", "<ids>x<ids>com.a,com.b,com.c,com.d</ids><img>u</img>", kAbcd, "u"},
        ExitCase{"NoClosingIds", "<ids>com.a,com.b,com.c,com.d<img>u</img>", {"com.a", "com.b", "com.c", ""}, ""},
        ExitCase{"LastImgTagAndBetweenTheLastTwoClosings",
                 "<ids>com.a,com.b,com.c,com.d</ids><img>old</img><img>first</img>second</img>", kAbcd, "second"},
        ExitCase{"NoImgTag", "<ids>com.a,com.b,com.c,com.d</ids>u</img>", kAbcd, ""},
        ExitCase{"NoClosingImg", "<ids>com.a,com.b,com.c,com.d</ids><img>u", kAbcd, ""},
        ExitCase{"TooManyCommas", "<ids>com.a,com.b,com.c,com.d</ids><img>u</img>,,,,,,,,,,,,", kAbcd, "u"},
        ExitCase{"CommaInsideTheImage", "<ids>com.a,com.b,com.c,com.d</ids><img>u,v</img>", kAbcd, ""},
        ExitCase{"NulEndsTheText", "<ids>com.a,com.b\0,com.c,com.d</ids><img>u</img>"s, {"com.a", "com.b", "", ""},
                 ""},
        ExitCase{"HostileIds", "<ids>javascript:alert(1),com.b ; ls,a,com.d</ids><img>u</img>", {"", "", "", "com.d"},
                 "u"},
        ExitCase{"Empty", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackageNameTest, AcceptsRealNamesOnly) {
    EXPECT_TRUE(isPackageName(kOwnPackageName));
    EXPECT_TRUE(isPackageName("com.maker.app_2"));
    // Each entry breaks one rule: no dot, an empty part at the start, middle or end, a part that
    // starts with a digit, or a character outside ASCII letters, digits and underscore.
    for (const char* bad : {"", "com", "com.", ".com.a", "com..a", "com.1a", "com.a-b", "com.a/b", "com.a b", "é.a"})
        EXPECT_FALSE(isPackageName(bad)) << bad;
    // The shape is valid, so only the length, two bytes over the limit, can make this fail.
    EXPECT_FALSE(isPackageName("a." + std::string(kMaxPackageNameBytes, 'b')));
    EXPECT_EQ(storeLinkFor(kOwnPackageName), "market://details?id=com.quillbrook.SunnyLagoonStylings");
    // An '&' would add a second parameter to the link, so a text that is no package name gives no
    // link at all.
    EXPECT_EQ(storeLinkFor("com.a&x=1"), "");
}

}  // namespace
}  // namespace promotion
