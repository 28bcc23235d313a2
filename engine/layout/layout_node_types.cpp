// The table of layout node types and their factories.
#include "engine/layout/layout_node_types.h"

#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"

namespace engine {
namespace {
using nlohmann::json;

constexpr float kDefaultFontSize = 24.0f;

RefPtr<Node> makePlain(const json&) { return Node::create(); }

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

TextHAlignment alignmentNamed(const std::string& name) {
    if (name == "center") return TextHAlignment::Center;
    if (name == "right") return TextHAlignment::Right;
    return TextHAlignment::Left;
}

// A `size` makes the label a fixed box with the text centred vertically in it (the loader sets the
// same content size afterwards; the label keeps it because its dimensions match). A missing font
// leaves a blank label (the label logs why).
RefPtr<Node> makeText(const json& o) {
    Vec2 box = layout_json::getVec2(o, "size", {});
    return Label::createWithTTF(layout_json::getString(o, "text"), layout_json::getString(o, "font"),
                                layout_json::getFloat(o, "fontSize", kDefaultFontSize), Size{box.x, box.y},
                                alignmentNamed(layout_json::getString(o, "align", "left")),
                                layout_json::member(o, "size") ? TextVAlignment::Center : TextVAlignment::Top);
}

// A missing or broken file gives an emitter that never emits (the emitter logs why). Active
// emitters emit from when they enter the scene, since they run on the scheduler.
RefPtr<Node> makeParticle(const json& o) {
    RefPtr<ParticleSystem> emitter = ParticleSystem::create(layout_json::getString(o, "file"));
    if (!layout_json::getBool(o, "active", true)) emitter->stopSystem();
    return emitter;
}

// The view's window (`size`) is set by the loader afterwards; the inner size is kept at least that.
RefPtr<Node> makeScrollView(const json& o) {
    RefPtr<ScrollView> view = ScrollView::create();
    Vec2 inner = layout_json::getVec2(o, "innerSize", {});
    view->setInnerContainerSize(Size{inner.x, inner.y});
    return view;
}

// `pressed` and `disabled` default to the normal image, which the button shows in their place.
// Missing images leave empty sprites (the sprites log why).
RefPtr<Node> makeButton(const json& o) {
    return Button::create(layout_json::getString(o, "normal"), layout_json::getString(o, "pressed"),
                          layout_json::getString(o, "disabled"));
}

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
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setTexture(file);
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        // The swap replaces the normal image; a button without pressed or disabled images shows it
        // for those too.
        button->setNormalImage(Sprite::create(file).get());
    }
}

Node* layoutChildParent(Node* node) {
    if (auto* view = dynamic_cast<ScrollView*>(node)) return view->getInnerContainer();
    return node;
}

}  // namespace engine
