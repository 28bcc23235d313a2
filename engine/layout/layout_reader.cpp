// LayoutReader: instantiation of checked documents. Every member read here has been checked by
// the document parser, so building cannot fail half-way.
#include "engine/layout/layout_reader.h"

#include "engine/base/log.h"
#include "engine/layout/layout_document.h"
#include "engine/layout/layout_node_types.h"

namespace engine {
namespace {
using nlohmann::json;
using namespace layout_json;

// Works depth first: makes one node, applies the common members, then calls itself for a
// referenced layout and for each child. Every reference is followed to its end, so documents must
// not refer to each other in a circle.
RefPtr<Node> build(const LayoutDocument& doc, const json& object) {
    const std::string typeName = object["type"].get<std::string>();
    const LayoutNodeType* type = findLayoutNodeType(typeName);
    if (!type) type = &plainLayoutNodeType();
    RefPtr<Node> node = type->make(object);

    node->setName(getString(object, "name"));
    node->setTag(getInt(object, "tag", Node::kInvalidTag));
    node->setActionTag(getInt(object, "actionTag", 0));
    node->setAnchorPoint(getVec2(object, "anchor", type->defaultAnchor));
    // Set only when the object gives one; otherwise the node keeps whatever size its factory left
    // it with.
    if (member(object, "size")) {
        Vec2 size = getVec2(object, "size", {});
        node->setContentSize(Size{size.x, size.y});
    }
    node->setPosition(getVec2(object, "pos", {}));
    Vec2 scale = getVec2(object, "scale", {1.0f, 1.0f});
    node->setScale(scale.x, scale.y);
    node->setRotation(getFloat(object, "rot", 0.0f));
    // The cast keeps just the low eight bits (256 would become 0), so the value has to lie in 0 to
    // 255 already.
    node->setOpacity(static_cast<uint8_t>(getInt(object, "opacity", 255)));
    node->setColor(getColor(object, "color", Color3B::white()));
    node->setVisible(getBool(object, "visible", true));
    node->setLocalZOrder(getInt(object, "z", 0));
    node->setGlobalZOrder(getFloat(object, "gz", 0.0f));
    node->setCascadeOpacityEnabled(getBool(object, "cascadeOpacity", true));

    if (typeName == "layout") {
        const auto& referenced = doc.referenced.at(getString(object, "file"));
        // The inner tree is built against its own document, because the file names inside it are
        // looked up in that document's referenced map.
        RefPtr<Node> inner = build(*referenced, referenced->root);
        node->addChild(inner.get());
    }
    if (const json* children = member(object, "children")) {
        Node* parent = layoutChildParent(node.get());
        for (const json& c : *children) {
            // The child's whole subtree is complete before it joins the parent.
            RefPtr<Node> child = build(doc, c);
            parent->addChild(child.get());
        }
    }
    return node;
}
}  // namespace

RefPtr<Node> LayoutReader::createNode(const std::string& file) {
    std::string error;
    auto doc = loadLayoutDocument(file, error);
    if (!doc) {
        Log::warning("engine", "layout %s: %s", file.c_str(), error.c_str());
        return Node::create();
    }
    return build(*doc, doc->root);
}

RefPtr<Timeline> LayoutReader::createTimeline(const std::string& file) {
    std::string error;
    auto doc = loadLayoutDocument(file, error);
    if (!doc) {
        Log::warning("engine", "layout %s: timeline not loaded: %s", file.c_str(), error.c_str());
        return Timeline::create(nullptr);
    }
    // The timeline shares ownership of the parsed data, so dropping the cache does not pull it
    // away from a timeline in use.
    return Timeline::create(doc->timeline);
}

void LayoutReader::clearCache() { clearLayoutDocumentCache(); }

}  // namespace engine
