// The node types a layout file may name: for each, the members it accepts beyond the common ones
// (checked before anything is built), its default anchor, and the factory that makes the node from
// its JSON object. The loader applies the common members afterwards. Types whose engine class is
// not in use are made as StandInNode, which records the type and its string members.
// Depends on: nlohmann-json, engine/node, engine/render (Sprite), engine/layout/stand_in_node.h.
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

// A sprite's image swap, as timelines apply it.
void setLayoutNodeImage(Node* node, const std::string& file);

}  // namespace engine
