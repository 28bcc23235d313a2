// NDKHelper: the bridge's selector list, the conversions between JSON and engine values, and the
// dispatch of messages received from the Java part. Static only; main thread only.
//
// Receiving: the Java part (through the JNI entry or the desktop Java part) calls receiveFromJava
// with one envelope. Text over 64 KiB, nested deeper than 32 levels or not JSON is dropped with the
// line "error: on line %d: %s\n" on standard error. Otherwise the first record whose name matches
// handles it: a banner-height answer (parameters holding "bundleid") is handled here; any other
// answer is delivered as a one-shot action on the record's target, at the earliest in the next
// frame, and never if the target has been destroyed or its actions were stopped first.
// Depends on: nlohmann-json, engine (node, actions, director, log, value), settings/settings_keys.h
// (header only), bridge/java_transport.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/ndk_callback_node.h"
#include "engine/base/value.h"

class NDKHelper {
public:
    NDKHelper() = delete;

    static void AddSelector(const std::string& groupName, const std::string& name, NDKSelector selector,
                            engine::Node* target);
    // The same for a selector of the target's own class, e.g.
    // AddSelector(group, "returnFromAD", &loadAd::returnFromAD, this).
    template <typename T>
        requires std::is_base_of_v<engine::Node, T>
    static void AddSelector(const std::string& groupName, const std::string& name,
                            void (T::*selector)(engine::Node*, const engine::Value*), T* target) {
        AddSelector(groupName, name, static_cast<NDKSelector>(selector), static_cast<engine::Node*>(target));
    }
    // Removes every record of the group (exact comparison); other groups keep their records.
    static void RemoveSelectorsInGroup(const std::string& groupName);
    // Moves the last record into the slot and shortens the list. An index past the end is ignored.
    static void RemoveAtIndex(size_t index);

    // Engine value to JSON: maps become objects, vectors arrays, texts strings; null, booleans and
    // numbers give nothing, and so does text (value or key) that is not UTF-8. Members and elements
    // that give nothing are left out.
    static std::optional<nlohmann::json> GetJsonFromObject(const engine::Value* object);
    // JSON to engine value: objects become maps, arrays vectors, and every scalar a text (integers
    // in decimal, reals as a default-formatted stream writes them, true "1", false "0"). Null gives
    // nothing (a null Value) and is left out of its container.
    static engine::Value GetObjectFromJson(const nlohmann::json* value);

    // Dispatches one received message; either argument may be null (member absent).
    static void HandleMessage(const nlohmann::json* methodName, const nlohmann::json* methodParams);

    // Diagnostic: for each record, its group followed directly by its name. Changes nothing.
    static std::vector<std::string> PrintSelectorList();

    // The entry for text received from the Java part. Never throws.
    static void receiveFromJava(const std::string& text);

    static const std::vector<NDKCallbackNode>& getSelectorList() { return selectorList(); }

private:
    static std::vector<NDKCallbackNode>& selectorList();
    static void handleBannerHeight(const nlohmann::json& bundleId);
};
