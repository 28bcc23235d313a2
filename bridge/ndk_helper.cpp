// NDKHelper: the selector list, the two conversions, the dispatch and the banner-height answer.
#include "bridge/ndk_helper.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

#include "bridge/java_transport.h"
#include "bridge/json_text.h"
#include "bridge/message_names.h"
#include "bridge/selector_call_action.h"
#include "bridge/send_message_with_params.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "settings/settings_keys.h"

namespace {

constexpr const char* kLogTag = "NDKHelper";
// A banner may take at most this share (1 / n) of the device height.
constexpr int kMaxBannerShare = 4;
// Values built by the game are shallow; this only keeps a runaway structure from exhausting the stack.
constexpr int kMaxValueDepth = 64;

std::optional<nlohmann::json> toJson(const engine::Value& value, int depth) {
    if (depth > kMaxValueDepth) return std::nullopt;
    switch (value.getType()) {
        case engine::Value::Type::Map: {
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [key, member] : *value.asMap()) {
                if (!bridge::isValidUtf8(key)) continue;
                if (auto converted = toJson(member, depth + 1)) object[key] = std::move(*converted);
            }
            return object;
        }
        case engine::Value::Type::Vector: {
            nlohmann::json array = nlohmann::json::array();
            for (const auto& element : *value.asVector())
                if (auto converted = toJson(element, depth + 1)) array.push_back(std::move(*converted));
            return array;
        }
        case engine::Value::Type::String:
            if (!bridge::isValidUtf8(value.asString())) return std::nullopt;
            return nlohmann::json(value.asString());
        default:
            return std::nullopt;  // null, booleans and numbers have no JSON form on this bridge
    }
}

// As a default-formatted output stream writes a double: %g with six significant digits.
std::string formatReal(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

engine::Value fromJson(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::object: {
            engine::ValueMap map;
            for (const auto& [key, member] : value.items()) {
                engine::Value converted = fromJson(member);
                if (!converted.isNull()) map.insert_or_assign(key, std::move(converted));
            }
            return engine::Value(std::move(map));
        }
        case Type::array: {
            engine::ValueVector vector;
            vector.reserve(value.size());
            for (const auto& element : value) {
                engine::Value converted = fromJson(element);
                if (!converted.isNull()) vector.push_back(std::move(converted));
            }
            return engine::Value(std::move(vector));
        }
        case Type::string: return engine::Value(value.get_ref<const std::string&>());
        case Type::number_integer: return engine::Value(std::to_string(value.get<int64_t>()));
        case Type::number_unsigned: return engine::Value(std::to_string(value.get<uint64_t>()));
        case Type::number_float: return engine::Value(formatReal(value.get<double>()));
        case Type::boolean: return engine::Value(value.get<bool>() ? "1" : "0");
        default: return engine::Value();  // null (and the parser's internal kinds)
    }
}

// Leading blanks, an optional sign, digits up to the first other character; no digits give 0.
// Unlike the C library's conversion, a number out of range is clamped instead of undefined.
int32_t textToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::vector<NDKCallbackNode>& NDKHelper::selectorList() {
    static std::vector<NDKCallbackNode> list;
    return list;
}

void NDKHelper::AddSelector(const std::string& groupName, const std::string& name, NDKSelector selector,
                            engine::Node* target) {
    selectorList().emplace_back(groupName, name, selector, target);
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& groupName) {
    auto& list = selectorList();
    std::vector<size_t> positions;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].getGroup() == groupName) positions.push_back(i);
    // Highest first: each removal moves the last record down, never one still to be removed.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) RemoveAtIndex(*it);
}

void NDKHelper::RemoveAtIndex(size_t index) {
    auto& list = selectorList();
    if (index >= list.size()) {
        engine::Log::warning(kLogTag, "RemoveAtIndex: index %zu past the %zu records", index, list.size());
        return;
    }
    if (index != list.size() - 1) list[index] = std::move(list.back());
    list.pop_back();
}

std::optional<nlohmann::json> NDKHelper::GetJsonFromObject(const engine::Value* object) {
    if (!object) return std::nullopt;
    return toJson(*object, 0);
}

engine::Value NDKHelper::GetObjectFromJson(const nlohmann::json* value) {
    if (!value) return engine::Value();
    return fromJson(*value);
}

std::vector<std::string> NDKHelper::PrintSelectorList() {
    std::vector<std::string> lines;
    for (const auto& record : selectorList()) lines.push_back(record.getGroup() + record.getName());
    return lines;
}

void NDKHelper::HandleMessage(const nlohmann::json* methodName, const nlohmann::json* methodParams) {
    if (!methodName || !methodName->is_string()) return;
    const std::string& name = methodName->get_ref<const std::string&>();
    const auto& list = selectorList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].getName() != name) continue;
        if (methodParams && methodParams->is_object()) {
            auto bundleId = methodParams->find(bridge::msg::kBundleId);
            if (bundleId != methodParams->end()) {
                handleBannerHeight(*bundleId);
                return;
            }
        }
        // Copied out: nothing below may touch the list, but the record must not dangle if it did.
        NDKCallbackNode record = list[i];
        engine::Node* target = record.getTarget();
        // A destroyed target reads as null; a target that is being destroyed has a count of 0.
        if (!target || target->refCount() == 0) return;
        std::optional<engine::Value> data;
        if (methodParams) {
            engine::Value converted = GetObjectFromJson(methodParams);
            if (!converted.isNull()) data = std::move(converted);
        }
        target->runAction(SelectorCallAction::create(record.getSelector(), std::move(data)));
        return;
    }
}

void NDKHelper::handleBannerHeight(const nlohmann::json& bundleId) {
    if (!bundleId.is_string()) {
        // The height must be a text; anything else is not a banner answer we can use.
        engine::Log::warning(kLogTag, "banner answer without a text height: dropped");
        return;
    }
    const int32_t height = textToInt(bundleId.get_ref<const std::string&>());
    engine::Director& director = engine::Director::getInstance();
    const float sceneHeightF = director.getView().getScaleY() * director.getWinSizeInPixels().height;
    const int deviceSceneHeight = static_cast<int>(sceneHeightF);
    // The height is stored for good and squeezes every later screen: one that would black out or
    // flip the screen (negative, or more than a quarter of it) is refused and nothing is stored.
    if (height < 0 || height > deviceSceneHeight / kMaxBannerShare) {
        engine::Log::warning(kLogTag, "banner height %d refused: outside 0 to %d", height,
                             deviceSceneHeight / kMaxBannerShare);
        return;
    }
    app::Settings::set(app::kAdData, height);
    app::Settings::set(app::kScaleY, true);

    const int32_t stored = app::Settings::get(app::kAdData);
    engine::Log::debug(kLogTag, "ad size form java %f", static_cast<double>(static_cast<float>(stored)));
    engine::Log::debug(kLogTag, "device scene height %d", deviceSceneHeight);
    const float scale = 1.0f - static_cast<float>(stored) / static_cast<float>(deviceSceneHeight);
    engine::Log::debug(kLogTag, "scale of scene %f", static_cast<double>(scale));
    SendMessageWithParams(bridge::msg::kHideAd, nullptr);
    engine::Log::debug(kLogTag, "breaked here");
}

void NDKHelper::receiveFromJava(const std::string& text) {
    try {
        bridge::reportReceived(text);
        bridge::JsonParseFailure failure;
        std::optional<nlohmann::json> parsed = bridge::parseBounded(text, failure);
        if (!parsed) {
            char line[32];
            std::snprintf(line, sizeof line, "%d", failure.line);
            engine::Log::errorStream(std::string("error: on line ") + line + ": " + failure.message + "\n");
            return;
        }
        const nlohmann::json* name = nullptr;
        const nlohmann::json* params = nullptr;
        if (parsed->is_object()) {
            auto n = parsed->find(bridge::msg::kCallingMethodName);
            if (n != parsed->end()) name = &*n;
            auto p = parsed->find(bridge::msg::kCallingMethodParams);
            if (p != parsed->end()) params = &*p;
        }
        HandleMessage(name, params);
    } catch (const std::exception& e) {
        engine::Log::warning(kLogTag, "received message dropped: %s", e.what());
    } catch (...) {
        engine::Log::warning(kLogTag, "received message dropped");
    }
}
