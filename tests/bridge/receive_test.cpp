// Received text that is not a usable envelope: the error line (text and line number), the size and
// depth limits, and a sweep of damaged envelopes that must never crash or reach a selector wrongly.
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "bridge/json_text.h"
#include "bridge_fixture.h"

namespace bridge::test {
namespace {

// Feeds the bridge text that is broken, too large, too deep or of the wrong shape, and checks what
// comes out. Text that cannot be parsed or breaks a limit gives one error line with a line number,
// while well-formed JSON without a string as message name is ignored with no log at all; neither
// reaches the registered selector. The helpers nested and padded build envelopes of an exact depth
// and size, for both sides of each limit. A sweep then sends thousands of damaged envelopes made
// from a fixed seed.
struct MalformedCase {
    const char* label;
    std::string text;
    int line;
    const char* messageStart;  // the error text after "error: on line N: "
};

class Malformed : public BridgeTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(Malformed, IsDroppedWithOneErrorLine) {
    const auto& c = GetParam();
    auto target = addReceiver();
    NDKHelper::AddSelector("g", "x", &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(c.text);
    // A wrongly accepted answer would be delivered in a frame, so one is run before the calls are
    // checked.
    frame();
    EXPECT_TRUE(target->calls.empty());
    auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "error: on line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
    EXPECT_EQ(lines[0].substr(prefix.size(), std::string(c.messageStart).size()), c.messageStart) << lines[0];
    EXPECT_EQ(lines[0].back(), '\n');
    // The line must stay printable ASCII even when it quotes a bad input byte: 0xFF appears as the
    // four characters \xFF.
    for (unsigned char ch : lines[0]) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << lines[0];
}

std::string nested(int levels, const std::string& before = "") {
    // An envelope whose params nest arrays so that the whole text is `levels` deep.
    std::string open(static_cast<size_t>(levels - 1), '[');
    std::string close(static_cast<size_t>(levels - 1), ']');
    return R"({"calling_method_name":"x",)" + before + R"("calling_method_params":)" + open + close + "}";
}

// Head and tail take 59 + 3 = 62 bytes, so padded(65536) holds 65474 letters. The total must be at
// least 62, as the subtraction is unsigned.
std::string padded(size_t total) {
    // A valid envelope of exactly `total` bytes.
    std::string head = R"({"calling_method_name":"x","calling_method_params":{"pad":")";
    std::string tail = "\"}}";
    return head + std::string(total - head.size() - tail.size(), 'a') + tail;
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, Malformed,
    ::testing::Values(
        MalformedCase{"empty", "", 1, "syntax error while parsing value - unexpected end of input"},
        MalformedCase{"open_object", "{", 1, "syntax error while parsing object key - unexpected end of input"},
        MalformedCase{"error_on_third_line", "{\n\"calling_method_name\":\n}", 3,
                      "syntax error while parsing value - unexpected '}'"},
        MalformedCase{"garbage_after_blank_lines", "\n\n  nope", 3, "syntax error while parsing value - invalid literal"},
        MalformedCase{"trailing_comma", "[1,2,]", 1, "syntax error while parsing value - unexpected ']'"},
        MalformedCase{"trailing_text", "{\"calling_method_name\":\"x\"}\nx", 2,
                      "syntax error while parsing value - invalid literal"},
        MalformedCase{"comment", "// c\n{}", 1, "syntax error while parsing value - invalid literal"},
        MalformedCase{"invalid_utf8_quoted_printably", "{\"calling_method_name\":\"\xff\"}", 1,
                      "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\\xFF'"},
        MalformedCase{"newline_in_string", "{\"calling_method_name\":\"a\nb\"}", 1,
                      "syntax error while parsing value - invalid string: control character"},
        MalformedCase{"too_deep", nested(33), 1, "nesting deeper than 32 levels"},
        MalformedCase{"too_deep_on_line_2", nested(33, "\n"), 2, "nesting deeper than 32 levels"},
        MalformedCase{"syntax_error_before_the_depth", "{\"a\":tru [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", 1,
                      "syntax error while parsing value - invalid literal"},
        MalformedCase{"over_64_kib", padded(64 * 1024 + 1), 1, "text of 65537 bytes is over the limit of 65536 bytes"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BridgeTest, EnvelopesAtTheLimitsStillArrive) {
    auto target = addReceiver();
    NDKHelper::AddSelector("g", "x", &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(nested(32));
    NDKHelper::receiveFromJava(padded(64 * 1024));
    // Brackets after an escaped quote are still inside the string.
    NDKHelper::receiveFromJava(R"({"calling_method_name":"x","calling_method_params":{"s":"\")" +
                               std::string(40, '[') + R"("}})");
    frame();
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(target->calls.size(), 3u);
}

TEST_F(BridgeTest, WellFormedTextThatIsNoUsableEnvelopeIsIgnoredQuietly) {
    auto target = addReceiver();
    NDKHelper::AddSelector("g", "x", &Receiver::onFirst, target.get());
    for (const char* text : {"[]", "42", "\"x\"", "null", "{}", R"({"calling_method_name":5})",
                             R"({"calling_method_name":null,"calling_method_params":{}})",
                             R"({"calling_method_name":["x"]})", R"({"calling_method_params":{"bundleid":"9"}})"})
        NDKHelper::receiveFromJava(text);
    frame();
    // Checks the whole log, not just the error lines, so a debug line would fail the test too.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(target->calls.empty());
}

// The deepest nesting of a text the JSON library itself reads, counted from its own events and not
// by the bridge's scan; -1 when the text is not JSON.
int jsonDepth(const std::string& text) {
    struct Depth : nlohmann::json_sax<nlohmann::json> {
        int depth = 0, deepest = 0;
        bool open() { deepest = std::max(deepest, ++depth); return true; }
        bool close() { --depth; return true; }
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return open(); }
        bool key(string_t&) override { return true; }
        bool end_object() override { return close(); }
        bool start_array(std::size_t) override { return open(); }
        bool end_array() override { return close(); }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
    } sax;
    return nlohmann::json::sax_parse(text, &sax) ? sax.deepest : -1;
}

TEST_F(BridgeTest, DamagedEnvelopesAreEachDroppedOrDeliveredAsTheirJsonSays) {
    // Deterministic damage to a valid envelope: byte flips, cuts and insertions of JSON punctuation.
    // Its params hold an escaped quote before a run of brackets inside a string, which no depth
    // count may take for nesting.
    auto target = addReceiver();
    NDKHelper::AddSelector("g", "x", &Receiver::onFirst, target.get());
    const std::string base = R"({"calling_method_name":"x","calling_method_params":{"a":[1,2.5,true,null,)"
                             R"({"b":"\u00e9\ud83d\ude00"}],"q":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{{{{{{{{"}})";
    const char punctuation[] = "{}[]\",:\\\n\x00\xff\xc3\x80u0123456789.e-+";
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    };
    int delivered = 0, dropped = 0, ignored = 0, wrong = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = base;
        const int edits = i == 0 ? 0 : 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = next() % text.size();
            switch (next() % 3) {
                case 0: text[at] = punctuation[next() % (sizeof punctuation - 1)]; break;
                case 1: text.erase(at, 1 + next() % 8); break;
                case 2: text.insert(at, 1, punctuation[next() % (sizeof punctuation - 1)]); break;
            }
        }
        // What the text should do: not JSON or deeper than 32 levels, one error line; an envelope
        // naming "x", a call; any other JSON, nothing.
        const int depth = jsonDepth(text);
        const bool error = depth < 0 || depth > 32;
        bool call = false;
        if (!error) {
            const nlohmann::json json = nlohmann::json::parse(text);
            call = json.is_object() && json.value("calling_method_name", nlohmann::json()) == "x";
        }
        const size_t logBefore = log.size(), callsBefore = target->calls.size();
        NDKHelper::receiveFromJava(text);
        frame();
        // Nothing is logged but the one error line.
        const size_t lines = log.size() - logBefore, calls = target->calls.size() - callsBefore;
        const bool gotError = lines == 1 && log.back().kind == engine::LogRecord::Kind::ErrorStream;
        const bool right = lines == size_t(error) && gotError == error && calls == size_t(call);
        if (!right && ++wrong <= 5)
            ADD_FAILURE() << "expected " << (error ? "an error line" : call ? "a call" : "nothing") << ", got "
                          << lines << " log lines and " << calls << " calls for: " << text;
        (error ? dropped : call ? delivered : ignored) += 1;
    }
    EXPECT_EQ(wrong, 0);
    // The sweep covers each outcome many times over.
    EXPECT_GT(delivered, 200);
    EXPECT_GT(dropped, 200);
    for (const auto& call : target->calls) EXPECT_EQ(call.sender, target.get());
}

TEST(JsonText, LineOfOffsetCountsNewlinesBeforeTheByte) {
    EXPECT_EQ(lineOfOffset("", 0), 1);
    EXPECT_EQ(lineOfOffset("a\nb\nc", 2), 2);
    EXPECT_EQ(lineOfOffset("a\nb\nc", 1), 1);  // the newline itself belongs to its line
    EXPECT_EQ(lineOfOffset("a\nb\nc", 99), 3);
}

}  // namespace
}  // namespace bridge::test
