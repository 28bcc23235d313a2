// The node types a layout file may name: for each, the members it accepts beyond the common ones
// (checked before anything is built), its default anchor, and the factory that makes the node from
// its JSON object. The loader applies the common members afterwards. A sub-load that fails (a
// missing image, font or particle file) leaves the node in place, empty, with the reason logged.
// Depends on: nlohmann-json, engine/node, engine/render (Sprite, Label, ParticleSystem),
// engine/widgets (Button, ScrollView).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/layout/layout_json.h"
#include "engine/node/node.h"

namespace engine {

struct LayoutMemberRule {
    const char* name;
    MemberKind kind;
    bool required = false;
};

struct LayoutNodeType {
    const char* name;
    std::vector<LayoutMemberRule> members;
    Vec2 defaultAnchor;
    // Makes the node from a checked object; never null.
    RefPtr<Node> (*make)(const nlohmann::json& object);
};

// The members every node type accepts (children excepted; the loader walks those itself).
const std::vector<LayoutMemberRule>& commonLayoutMembers();
// The type, or null for a name the format does not know (such nodes load as plain nodes).
const LayoutNodeType* findLayoutNodeType(const std::string& name);
// The type unknown names load as.
const LayoutNodeType& plainLayoutNodeType();

// A sprite's image swap (a button's normal image), as timelines apply it; other nodes ignore it.
void setLayoutNodeImage(Node* node, const std::string& file);

// Where a node's layout children go: a scroll view's inner container, else the node itself.
Node* layoutChildParent(Node* node);

}  // namespace engine
