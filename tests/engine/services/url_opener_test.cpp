// UrlOpener: the allow-list (a table of links and hostile strings), record mode, and the hand-over
// to an injected launcher as a single argv entry, and the grown-up gate in front of it.
#include "engine/services/platform/url_opener.h"

#include <gtest/gtest.h>

#include "engine/services/log_capture.h"

namespace engine {
namespace {

// Checks what UrlOpener accepts, what reaches the launcher, what it records and reports, and how a
// gate holds a link back. The rows of links drive one parameterised test in Record mode, where
// nothing is started; the Desktop tests inject a launcher lambda that notes or refuses the argv
// instead of running it, and spawnDetached is called directly in a test of its own. Each test
// builds its own openers, so no recorded request or waiting link carries over. With a gate set,
// the order of calls matters: openUrl leaves the link waiting and answerGate settles it.
struct Link {
    const char* name;
    std::string url;
    bool allowed;
};

// Test names carry the case; this keeps ctest from printing the bytes of the struct.
void PrintTo(const Link& c, std::ostream* os) { *os << c.name; }


class UrlAllowListTest : public ::testing::TestWithParam<Link> {};

TEST_P(UrlAllowListTest, AcceptsOnlyPlainMarketAndWebLinks) {
    const Link& link = GetParam();
    test::LogCapture log;
    UrlOpener opener(UrlOpener::Mode::Record);
    // Each row goes through both the static check and openUrl, so the two cannot come to disagree
    // unnoticed.
    EXPECT_EQ(UrlOpener::isAllowed(link.url), link.allowed);
    EXPECT_EQ(opener.openUrl(link.url), link.allowed ? UrlOpenResult::Accepted : UrlOpenResult::Refused);
    // The capture spans both calls above, so a refused link logs one line between them and an
    // accepted link none.
    EXPECT_EQ(log.lines().size(), link.allowed ? 0u : 1u);
}

// The escape rows differ in how they break: "%4" ends after one digit, "%zz" has two characters
// that are not hex, while "%2F" in an allowed row is complete. TooLong adds kMaxLength letters to
// a 20 character prefix, so it stays 20 over the limit whatever that limit is. The names become
// test name suffixes, which GoogleTest wants unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Links, UrlAllowListTest,
    ::testing::Values(
        Link{"MarketDetails", "market://details?id=com.quillbrook.SunnyLagoonStylings", true},
        Link{"MarketSearch", "market://search?q=pub:QuillBrook", true},
        Link{"PrivacyPolicy", "https://www.quillbrook.example/privacy-policy.html", true},
        Link{"HttpWithQueryFragmentAndEscapes", "http://example.com:8080/a/b;v=1?x=1&y=%2F+z#top", true},
        Link{"UpperCaseScheme", "HTTPS://example.com/", true},
        Link{"Ipv6Host", "http://[::1]/x", true},
        Link{"Empty", "", false}, Link{"SchemeOnly", "https://", false}, Link{"NoSlashes", "https:example.com", false},
        Link{"RelativePath", "/details?id=x", false}, Link{"File", "file:///etc/passwd", false},
        Link{"Javascript", "javascript:alert(1)", false},
        Link{"Intent", "intent://scan/#Intent;scheme=zxing;end", false}, Link{"Ftp", "ftp://example.com/", false},
        Link{"SchemeLookalike", "httpsx://example.com/", false},
        Link{"SingleQuote", "https://example.com/'$(reboot)'", false},
        Link{"DoubleQuote", "https://example.com/\"x", false}, Link{"Backtick", "https://example.com/`id`", false},
        Link{"Space", "https://example.com/a b", false}, Link{"Newline", "https://example.com/\nrm -rf /", false},
        Link{"CarriageReturn", "https://example.com/\r", false}, Link{"Tab", "https://example.com/\t", false},
        Link{"Nul", std::string("https://example.com/\0x", 21), false},
        Link{"Backslash", "https://example.com\\@evil", false}, Link{"AngleBrackets", "https://e.com/<script>", false},
        Link{"Pipe", "https://example.com/|cat", false}, Link{"Dollar", "https://example.com/$HOME", false},
        Link{"Braces", "https://example.com/{a}", false},
        Link{"NonAscii", "https://example.com/\xc3\xa9", false},
        Link{"BrokenEscape", "https://example.com/%4", false}, Link{"NonHexEscape", "https://example.com/%zz", false},
        Link{"LeadingSpace", " https://example.com/", false},
        Link{"TooLong", "https://example.com/" + std::string(UrlOpener::kMaxLength, 'a'), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlOpenerTest, DesktopModeHandsTheLinkOverAsOneArgument) {
    // Declared before the opener, because the launcher lambda holds a reference to it.
    std::vector<std::vector<std::string>> launched;
    UrlOpener opener(UrlOpener::Mode::Desktop, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    std::vector<UrlOpenReport> heard;
    opener.setObserver([&](const UrlOpenReport& r) { heard.push_back(r); });

    const std::string link = "market://details?id=com.quillbrook.SunnyLagoonStylings";
    EXPECT_EQ(opener.openUrl(link), UrlOpenResult::Accepted);
    EXPECT_EQ(opener.openUrl("javascript:alert(1)"), UrlOpenResult::Refused);
    // An assertion that ends the test, since the next line indexes the first launch. The refused
    // link must not have added a second one.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", link}));
    // The observer hears refused links as well, so two reports stand against one launch.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].url, link);
    EXPECT_EQ(heard[1].result, UrlOpenResult::Refused);
    EXPECT_EQ(opener.requests().size(), 2u);
}

TEST(UrlOpenerTest, RecordModeNeverLaunchesAndALaunchFailureIsReported) {
    int launches = 0;
    // The comma expression counts the call and then returns true. A launcher is supplied although
    // the mode is Record, so a count of zero shows that the mode holds it back and not that there
    // was nothing to call.
    UrlOpener recorder(UrlOpener::Mode::Record, [&](const std::vector<std::string>&) { return ++launches, true; });
    EXPECT_EQ(recorder.openUrl("https://example.com/"), UrlOpenResult::Accepted);
    EXPECT_EQ(launches, 0);
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].url, "https://example.com/");

    test::LogCapture log;
    UrlOpener failing(UrlOpener::Mode::Desktop, [](const std::vector<std::string>&) { return false; });
    // The same link was accepted above, so this result comes from the launcher returning false and
    // not from the allow-list.
    EXPECT_EQ(failing.openUrl("https://example.com/"), UrlOpenResult::LaunchFailed);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(UrlOpenerTest, TheRecordKeepsTheLatestRequestsWhileTheObserverHearsEveryOne) {
    UrlOpener recorder(UrlOpener::Mode::Record);
    size_t heard = 0;
    recorder.setObserver([&](const UrlOpenReport&) { ++heard; });
    // Goes past the limit several times and ends off a multiple of it. With a limit of 10, for
    // example, 35 links are opened and numbers 25 to 34 remain, oldest first.
    const size_t total = UrlOpener::kRequestsKept * 3 + 5;
    for (size_t i = 0; i < total; ++i) recorder.openUrl("https://example.com/" + std::to_string(i));
    EXPECT_EQ(heard, total);
    ASSERT_EQ(recorder.requests().size(), UrlOpener::kRequestsKept);
    EXPECT_EQ(recorder.requests().front().url, "https://example.com/" + std::to_string(total - UrlOpener::kRequestsKept));
    EXPECT_EQ(recorder.requests().back().url, "https://example.com/" + std::to_string(total - 1));
}

TEST(UrlOpenerTest, SpawnStartsAProgramWithoutAShell) {
    // The program "true" ignores its arguments, so the result says only that a program named
    // without a path could be started with such an argument.
    EXPECT_TRUE(UrlOpener::spawnDetached({"true", "a;b `c` $(d)"}));
    EXPECT_FALSE(UrlOpener::spawnDetached({"/nonexistent/opener"}));
    // An empty argv names no program, and the call has to answer false.
    EXPECT_FALSE(UrlOpener::spawnDetached({}));
}

// The gate: the request is reported at once, nothing is launched until the gate is passed, a
// cancelled link is dropped, and a second link while one waits is dropped without a second gate.
TEST(UrlOpenerTest, AGatedLinkIsHandedOverOnlyOnceTheGateIsPassed) {
    std::vector<std::string> launched;
    UrlOpener opener(UrlOpener::Mode::Desktop, [&](const std::vector<std::string>& argv) {
        // Only the link is kept; argv[0] is the name of the program.
        launched.push_back(argv[1]);
        return true;
    });
    std::vector<std::string> heard, asked;
    opener.setObserver([&](const UrlOpenReport& r) { heard.push_back(r.url); });
    opener.setGate([&](const std::string& url) {
        // This lambda runs inside openUrl. The assertion leaves only the lambda, which must
        // therefore return void, and it keeps back() from being called on an empty vector.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), url) << "the request is reported before the gate shows";
        asked.push_back(url);
    });
    test::LogCapture log;

    EXPECT_EQ(opener.openUrl("market://details?id=a.b"), UrlOpenResult::Gated);
    EXPECT_EQ(opener.openUrl("market://details?id=c.d"), UrlOpenResult::Busy);
    // The allow-list comes before the check for a waiting link: a bad link is Refused here, not
    // Busy.
    EXPECT_EQ(opener.openUrl("javascript:alert(1)"), UrlOpenResult::Refused);
    EXPECT_EQ(asked, std::vector<std::string>{"market://details?id=a.b"});
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(launched.empty());
    // The launch happens within this call, and its outcome is what the call returns.
    EXPECT_EQ(opener.answerGate(true), UrlOpenResult::Accepted);
    EXPECT_EQ(launched, std::vector<std::string>{"market://details?id=a.b"});
    EXPECT_EQ(opener.answerGate(true), UrlOpenResult::Refused);  // nothing waits any more

    EXPECT_EQ(opener.openUrl("https://example.com/privacy/"), UrlOpenResult::Gated);
    EXPECT_TRUE(opener.isGateWaiting());
    EXPECT_EQ(opener.answerGate(false), UrlOpenResult::Refused);
    EXPECT_FALSE(opener.isGateWaiting());
    EXPECT_EQ(launched.size(), 1u);
    // The cancelled link and the answer given when nothing waited therefore log no line.
    EXPECT_EQ(log.lines().size(), 2u);  // the busy drop and the refusal
}

}  // namespace
}  // namespace engine
