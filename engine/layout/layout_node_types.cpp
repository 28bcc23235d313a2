// The table of layout node types and their factories.
#include "engine/layout/layout_node_types.h"

#include <initializer_list>

#include "engine/layout/stand_in_node.h"
#include "engine/render/sprite.h"
#include "engine/widgets/scroll_view.h"

namespace engine {
namespace {
using nlohmann::json;

RefPtr<Node> makePlain(const json&) { return Node::create(); }

// A stand-in keeping the string members the type names.
RefPtr<Node> makeStandIn(const json& object, const char* type, std::initializer_list<const char*> keys) {
    RefPtr<StandInNode> node = StandInNode::create(type);
    for (const char* key : keys) {
        const json* m = layout_json::member(object, key);
        if (m && m->is_string()) node->setMember(key, m->get<std::string>());
    }
    return node;
}

// A missing image or frame leaves an empty sprite (the sprite logs why), so the tree keeps its shape.
RefPtr<Node> makeSprite(const json& o) {
    RefPtr<Sprite> sprite;
    if (const json* image = layout_json::member(o, "image"))
        sprite = Sprite::create(image->get<std::string>());
    else if (const json* frame = layout_json::member(o, "frame"))
        sprite = Sprite::createWithSpriteFrameName(frame->get<std::string>());
    else
        sprite = Sprite::create();
    if (const json* flip = layout_json::member(o, "flip")) {
        sprite->setFlippedX((*flip)[0].get<bool>());
        sprite->setFlippedY((*flip)[1].get<bool>());
    }
    return sprite;
}
RefPtr<Node> makeText(const json& o) { return makeStandIn(o, "text", {"text", "font", "align"}); }
RefPtr<Node> makeParticle(const json& o) { return makeStandIn(o, "particle", {"file"}); }
// A live scroll view (screens scroll it and add buttons to it); its layout children join the
// scrolled content.
RefPtr<Node> makeScrollView(const json& o) {
    RefPtr<ScrollView> view = ScrollView::create();
    Vec2 inner = layout_json::getVec2(o, "innerSize", {});
    view->setInnerContainerSize(Size{inner.x, inner.y});
    return view;
}
RefPtr<Node> makeButton(const json& o) { return makeStandIn(o, "button", {"normal", "pressed", "disabled"}); }

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kCorner{0.0f, 0.0f};

const std::vector<LayoutNodeType>& types() {
    static const std::vector<LayoutNodeType> table = {
        {"node", {}, kCorner, makePlain},
        {"sprite",
         {{"image", MemberKind::String}, {"frame", MemberKind::String}, {"flip", MemberKind::BoolPair}},
         kCentre, makeSprite},
        {"text",
         {{"text", MemberKind::String}, {"font", MemberKind::String}, {"fontSize", MemberKind::Number},
          {"align", MemberKind::String}},
         kCentre, makeText},
        {"particle", {{"file", MemberKind::String}, {"active", MemberKind::Bool}}, kCentre, makeParticle},
        {"scrollview", {{"innerSize", MemberKind::Vec2}, {"direction", MemberKind::String}}, kCentre,
         makeScrollView},
        {"button",
         {{"normal", MemberKind::String}, {"pressed", MemberKind::String}, {"disabled", MemberKind::String}},
         kCentre, makeButton},
        // The loader instantiates the referenced file as this wrapper's only child.
        {"layout", {{"file", MemberKind::String, true}}, kCorner, makePlain},
    };
    return table;
}
}  // namespace

const std::vector<LayoutMemberRule>& commonLayoutMembers() {
    static const std::vector<LayoutMemberRule> rules = {
        {"type", MemberKind::String, true}, {"name", MemberKind::String},    {"tag", MemberKind::Int},
        {"actionTag", MemberKind::Int},     {"pos", MemberKind::Vec2},       {"anchor", MemberKind::Vec2},
        {"size", MemberKind::Vec2},         {"scale", MemberKind::Vec2},     {"rot", MemberKind::Number},
        {"opacity", MemberKind::Byte},      {"color", MemberKind::Color},    {"visible", MemberKind::Bool},
        {"z", MemberKind::Int},             {"gz", MemberKind::Number},      {"cascadeOpacity", MemberKind::Bool},
        {"children", MemberKind::Array},
    };
    return rules;
}

const LayoutNodeType* findLayoutNodeType(const std::string& name) {
    for (const auto& t : types())
        if (name == t.name) return &t;
    return nullptr;
}

const LayoutNodeType& plainLayoutNodeType() { return types().front(); }

void setLayoutNodeImage(Node* node, const std::string& file) {
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setTexture(file);
    else if (auto* standIn = dynamic_cast<StandInNode*>(node)) standIn->setMember("image", file);
}

}  // namespace engine
