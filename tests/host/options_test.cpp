// Command-line options: what is accepted, the defaults that depend on other options, and the
// message for each kind of mistake.
#include "host/options.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The options are set only when parsing succeeds, so the asserts come before the first use through
// the pointer; going on after a failure would read an empty result.
TEST(Options, DefaultsAndDependentDefaults) {
    ParseResult plain = parseOptions({});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->start, "policy");
    EXPECT_EQ(plain.options->java, Options::Java::Auto);
    EXPECT_EQ(plain.options->frameWidth, 960);
    EXPECT_FALSE(plain.options->grownUpGate);  // the program decides: setting, window or headless

    // --seed is accepted here because --monkey comes with it; alone it is one of the mistakes
    // below.
    ParseResult scripted = parseOptions({"--headless", "--script", "s.txt", "--frame", "1280x640", "--monkey",
                                         "50", "--seed", "7", "--seconds", "2.5", "--start", "eating"});
    ASSERT_TRUE(scripted.options) << scripted.error;
    EXPECT_EQ(scripted.options->java, Options::Java::Silent);  // a script answers for the Java part
    EXPECT_EQ(scripted.options->frameWidth, 1280);
    EXPECT_EQ(scripted.options->monkeyEvents, 50);
    EXPECT_EQ(scripted.options->seed, 7u);
    EXPECT_DOUBLE_EQ(*scripted.options->seconds, 2.5);
    EXPECT_EQ(scripted.options->start, "eating");

    // An explicit --java wins over the Silent that --script alone would bring, so the parser must
    // tell "auto" given by the user from the default Auto.
    ParseResult forced = parseOptions({"--script", "s.txt", "--java", "auto"});
    ASSERT_TRUE(forced.options);
    EXPECT_EQ(forced.options->java, Options::Java::Auto);

    EXPECT_EQ(parseOptions({"--grown-up-gate", "on"}).options->grownUpGate, true);
    EXPECT_EQ(parseOptions({"--grown-up-gate", "off"}).options->grownUpGate, false);
    EXPECT_FALSE(plain.options->fullscreen);
    EXPECT_TRUE(parseOptions({"--fullscreen"}).options->fullscreen);
    EXPECT_TRUE(parseOptions({"--version"}).options->version);
}

// The message is a fragment to be found anywhere in the error, so the wording around it may change
// without breaking a case.
struct BadCase {
    std::vector<std::string> args;
    std::string message;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreRefusedWithAMessage) {
    ParseResult r = parseOptions(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// Some cases are wrong only in combination: --headless and --fullscreen are each fine alone, and
// --seed 3 lacks its --monkey. Others guard the edges of a value: "-1" after --seconds is read as
// its value and refused as negative, not taken for another option; "nan" needs care because a
// plain test for less than zero is false for it; "0x640" has the right form but a zero width.
// --trace stands last, with nothing after it to take.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptions,
    ::testing::Values(BadCase{{"--windowed"}, "unknown option '--windowed'"},
                      BadCase{{"--headless", "--fullscreen"}, "--fullscreen is for a window"},
                      BadCase{{"--start", "kitchen"}, "unknown scene 'kitchen'"},
                      BadCase{{"--java", "jvm"}, "expected auto or silent"},
                      BadCase{{"--grown-up-gate", "yes"}, "expected on or off"},
                      BadCase{{"--seconds", "-1"}, "non-negative number"},
                      BadCase{{"--seconds", "nan"}, "non-negative number"},
                      BadCase{{"--frame", "960"}, "expected WxH"},
                      BadCase{{"--frame", "0x640"}, "expected WxH"},
                      BadCase{{"--monkey", "many"}, "non-negative count"},
                      BadCase{{"--seed", "3"}, "only meaningful with --monkey"},
                      BadCase{{"--trace"}, "--trace needs a value"}));

}  // namespace
}  // namespace host
