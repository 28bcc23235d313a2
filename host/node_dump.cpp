/*
 * Turns a node and everything below it into one JSON object, calling itself for each child, so the
 * nesting of the output follows the scene tree.
 */
#include "host/node_dump.h"

#include "engine/node/node.h"

namespace host {

nlohmann::ordered_json dumpNode(const engine::Node& node) {
    using nlohmann::ordered_json;
    // The ordered kind keeps keys in the order they are written here, which keeps dumps easy to
    // compare as text.
    ordered_json j = ordered_json::object();
    j["name"] = node.getName();
    j["tag"] = node.getTag();
    j["type"] = node.getTypeName();
    j["pos"] = {node.getPositionX(), node.getPositionY()};
    j["anchor"] = {node.getAnchorPoint().x, node.getAnchorPoint().y};
    j["size"] = {node.getContentSize().width, node.getContentSize().height};
    j["scale"] = {node.getScaleX(), node.getScaleY()};
    j["rot"] = node.getRotation();
    j["opacity"] = node.getOpacity();
    // The tint, only where there is one, so that untinted trees read as before.
    const engine::Color3B& color = node.getColor();
    // One channel off full white is enough: 255, 255, 254 is written, 255, 255, 255 is not.
    if (color.r != 255 || color.g != 255 || color.b != 255) j["color"] = {color.r, color.g, color.b};
    j["visible"] = node.isVisible();
    j["z"] = node.getLocalZOrder();
    const engine::Size& s = node.getContentSize();
    engine::Rect box = node.getNodeToWorldTransform().apply(engine::Rect{0.0f, 0.0f, s.width, s.height});
    j["box"] = {box.minX(), box.minY(), box.size.width, box.size.height};
    // Starts as an array so that a leaf still gets an empty "children" list, not a null.
    ordered_json children = ordered_json::array();
    for (const auto& child : node.getChildren()) children.push_back(dumpNode(*child));
    j["children"] = std::move(children);
    return j;
}

}  // namespace host
