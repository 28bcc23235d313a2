// Conversions both ways and the envelope the game sends.
#include <gtest/gtest.h>

#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "bridge_fixture.h"

namespace bridge::test {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// ---- JSON to engine value
struct FromJsonCase {
    const char* label;
    const char* json;
    // Numbers, booleans and strings are all expected as string values; a lone null gives an empty
    // Value.
    Value expected;
};

class FromJson : public ::testing::TestWithParam<FromJsonCase> {};

TEST_P(FromJson, ConvertsByTheTable) {
    nlohmann::json parsed = nlohmann::json::parse(GetParam().json);
    EXPECT_EQ(NDKHelper::GetObjectFromJson(&parsed), GetParam().expected);
}

// Reals are written with six significant digits, so 123456.7 becomes 123457 and 1e6 becomes 1e+06,
// while integers keep their digits up to the ends of the 64-bit ranges. Booleans turn into "1" and
// "0". A null inside a container is dropped, which shifts later array elements: [1,null,true]
// gives two elements, not three.
INSTANTIATE_TEST_SUITE_P(
    Bridge, FromJson,
    ::testing::Values(
        FromJsonCase{"integer", "42", Value("42")},
        FromJsonCase{"negative", "-7", Value("-7")},
        FromJsonCase{"int64_min", "-9223372036854775808", Value("-9223372036854775808")},
        FromJsonCase{"uint64_max", "18446744073709551615", Value("18446744073709551615")},
        FromJsonCase{"real", "2.5", Value("2.5")},
        FromJsonCase{"real_short", "0.1", Value("0.1")},
        FromJsonCase{"real_whole", "100.0", Value("100")},
        FromJsonCase{"six_digits", "123456.7", Value("123457")},
        FromJsonCase{"exponent_big", "1e6", Value("1e+06")},
        FromJsonCase{"small_fixed", "0.0001", Value("0.0001")},
        FromJsonCase{"exponent_small", "0.00001", Value("1e-05")},
        FromJsonCase{"true", "true", Value("1")},
        FromJsonCase{"false", "false", Value("0")},
        FromJsonCase{"null", "null", Value()},
        FromJsonCase{"string", "\"caf\\u00e9\"", Value("caf\xc3\xa9")},
        FromJsonCase{"empty_object", "{}", Value(ValueMap{})},
        FromJsonCase{"empty_array", "[]", Value(ValueVector{})},
        FromJsonCase{"nulls_skipped",
                     R"({"a":42,"b":null,"c":[1,null,true],"d":{"e":false}})",
                     Value(ValueMap{{"a", Value("42")},
                                    {"c", Value(ValueVector{Value("1"), Value("1")})},
                                    {"d", Value(ValueMap{{"e", Value("0")}})}})}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- engine value to JSON
struct ToJsonCase {
    const char* label;
    Value value;
    const char* expected;  // compact dump, or null for none
};

class ToJson : public ::testing::TestWithParam<ToJsonCase> {};

TEST_P(ToJson, ConvertsByTheTable) {
    auto json = NDKHelper::GetJsonFromObject(&GetParam().value);
    if (!GetParam().expected) {
        // GoogleTest evaluates the streamed text on failure only, so dump() is not reached when
        // json is empty, as it should be here.
        EXPECT_FALSE(json.has_value()) << json->dump();
    } else {
        // Stops the case before the next line would read through an empty optional.
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(json->dump(), GetParam().expected);
    }
}

// Not the inverse of the table above: a boxed boolean, integer or double gives nothing, so a
// number has to be a string to be sent. In containers such members are left out and the rest is
// kept. Text that is not valid UTF-8 is refused both as value and as key: "\xe0\x80\x80" is an
// overlong sequence, and "x\xc3" ends in the middle of one.
INSTANTIATE_TEST_SUITE_P(
    Bridge, ToJson,
    ::testing::Values(
        ToJsonCase{"null", Value(), nullptr},
        ToJsonCase{"bool_box", Value(true), nullptr},
        ToJsonCase{"int_box", Value(5), nullptr},
        ToJsonCase{"double_box", Value(2.5), nullptr},
        ToJsonCase{"string", Value("x"), "\"x\""},
        ToJsonCase{"invalid_utf8_string", Value("\xff"), nullptr},
        ToJsonCase{"int_box_left_out", Value(ValueMap{{"bundleid", Value("loadADMob")}, {"n", Value(5)}}),
                   R"({"bundleid":"loadADMob"})"},
        ToJsonCase{"array_elements_left_out", Value(ValueVector{Value("a"), Value(false), Value("b"), Value()}),
                   R"(["a","b"])"},
        ToJsonCase{"invalid_utf8_member_and_key",
                   Value(ValueMap{{"bad", Value("x\xc3")}, {"k\xe0\x80\x80", Value("y")}, {"ok", Value("z")}}),
                   R"({"ok":"z"})"},
        ToJsonCase{"nested", Value(ValueMap{{"m", Value(ValueMap{{"v", Value(ValueVector{Value("1")})}})}}),
                   R"({"m":{"v":["1"]}})"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- the envelope on the wire
struct EnvelopeCase {
    const char* label;
    const char* name;
    // With no value here, the sender is given a null pointer rather than an empty Value.
    std::optional<Value> params;
    const char* expected;
};

class Envelope : public BridgeTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(Envelope, IsCompactAsciiJson) {
    std::vector<std::string> observed;
    // The observer's copy is compared with the transport's at the end, so both must get the same
    // text, once.
    setMessageObserver([&](MessageDirection d, const std::string& text) {
        if (d == MessageDirection::Sent) observed.push_back(text);
    });
    const auto& c = GetParam();
    SendMessageWithParams(c.name, c.params ? &*c.params : nullptr);
    ASSERT_EQ(transport->sent().size(), 1u);
    EXPECT_EQ(transport->sent()[0], c.expected);
    EXPECT_EQ(observed, transport->sent());
}

// If the parameters convert to nothing, "calling_method_params" is left out; a map that loses its
// members still goes out as {}. Non-ASCII text is escaped as UTF-16 units: U+1F600 minus 0x10000
// is 0xF600, whose top ten bits give 0xD83D and low ten bits 0xDE00. The expected texts are raw
// strings, so these escapes are compared as literal characters.
INSTANTIATE_TEST_SUITE_P(
    Bridge, Envelope,
    ::testing::Values(
        EnvelopeCase{"no_params", "showAd", std::nullopt, R"({"calling_method_name":"showAd"})"},
        EnvelopeCase{"params_convert_to_nothing", "hideAd", Value(7), R"({"calling_method_name":"hideAd"})"},
        EnvelopeCase{"bundleid", "loadAdMobBanner", msg::loadAdMobParams(),
                     R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"},
        EnvelopeCase{"all_members_left_out", "x", Value(ValueMap{{"n", Value(1)}}),
                     R"({"calling_method_name":"x","calling_method_params":{}})"},
        EnvelopeCase{"accent_escaped", "x", Value(ValueMap{{"who", Value("caf\xc3\xa9")}}),
                     R"({"calling_method_name":"x","calling_method_params":{"who":"caf\u00e9"}})"},
        EnvelopeCase{"non_bmp_surrogate_pair", "x", Value(ValueMap{{"e", Value("\xf0\x9f\x98\x80")}}),
                     R"({"calling_method_name":"x","calling_method_params":{"e":"\ud83d\ude00"}})"},
        EnvelopeCase{"control_and_quote", "x", Value(ValueMap{{"t", Value("a\n\"b\x01")}}),
                     R"({"calling_method_name":"x","calling_method_params":{"t":"a\n\"b\u0001"}})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BridgeTest, EmptyNameOrNoTransportSendsNothing) {
    std::vector<std::string> observed;
    setMessageObserver([&](MessageDirection, const std::string& text) { observed.push_back(text); });
    SendMessageWithParams("", nullptr);
    // A null name is treated like an empty one: nothing is sent.
    SendMessageWithParams(nullptr, nullptr);
    EXPECT_TRUE(transport->sent().empty());
    // Without a transport, even a valid name must not reach the observer: a message is reported as
    // sent only when there is somewhere to send it.
    setJavaTransport(nullptr);
    SendMessageWithParams(msg::kShowAd, nullptr);
    EXPECT_TRUE(observed.empty());
}

}  // namespace
}  // namespace bridge::test
