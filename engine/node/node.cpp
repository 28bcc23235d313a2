// Node: tree maintenance, properties with validation, transforms, and the forwarding of actions,
// schedules and lifecycle to the director's managers.
#include "engine/node/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/math/angles.h"

namespace engine {
namespace {
uint64_t g_nextOrderOfArrival = 1;
}  // namespace

RefPtr<Node> Node::create() { return RefPtr<Node>(new Node); }

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node if someone else holds a reference, so its raw parent pointer
    // must not be left dangling.
    for (auto& child : m_children) child->m_parent = nullptr;
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
}

// Returns true when the value is refused. Setters test every component before they write, so a bad
// y never leaves a new x behind.
bool Node::refuseNonFinite(const char* what, float value) {
    if (std::isfinite(value)) return false;
    Log::warning("engine", "Node::%s: non-finite value refused", what);
    return true;
}

// ---- tree

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    addChild(child, localZOrder);
    // The parent check keeps a refused child, still owned by another node, from being retagged.
    // The tag is written after the insertion, so on a running parent the child's onEnter runs
    // before it is set.
    if (child && child->m_parent == this) child->m_tag = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder);
    if (child && child->m_parent == this) child->m_name = name;
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this) return;
    if (child->m_parent) {
        Log::warning("engine", "addChild: node already has a parent; refused");
        return;
    }
    insertChild(child, localZOrder);
    // The child is already linked here, so its hooks can use getParent(). Under a parent that is
    // not running, they wait until the parent's own onEnter forwards them.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    m_children.emplace_back(child);
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    m_childrenDirty = true;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == m_children.end()) return;
    detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
}

// The order matters: exit hooks and clean-up run while the child is still linked to its parent,
// and only then is it erased and its parent pointer cleared. A child that is not running skips the
// hooks but can still be cleaned up.
void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = m_children[index];  // alive until the end of this call
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Exit hooks may have changed the child list: look the child up again.
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child.get(); });
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back and tests the list afresh on each pass, so children that exit hooks add or
// remove are accounted for.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : m_children)
        if (c->m_tag == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

// A child is tested before its own subtree, and that whole subtree before the next sibling. A
// match deep under the first child therefore wins over a direct child that comes later.
Node* Node::findDescendantByName(const std::string& name) const {
    for (auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

Node* Node::findDescendantByTag(int tag) const {
    for (auto& c : m_children) {
        if (c->m_tag == tag) return c.get();
        if (Node* found = c->findDescendantByTag(tag)) return found;
    }
    return nullptr;
}

void Node::sortAllChildren() {
    if (!m_childrenDirty) return;
    // Children with (z, arrival) of (1, 5), (0, 9) and (1, 7) end up as (0, 9), (1, 5), (1, 7).
    // This reorders m_children itself, so indexes and iterators taken earlier no longer point at
    // the same child.
    std::stable_sort(m_children.begin(), m_children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// ---- properties

void Node::setPosition(Vec2 p) {
    if (refuseNonFinite("setPosition", p.x) || refuseNonFinite("setPosition", p.y)) return;
    m_position = p;
}

void Node::setAnchorPoint(Vec2 a) {
    if (refuseNonFinite("setAnchorPoint", a.x) || refuseNonFinite("setAnchorPoint", a.y)) return;
    m_anchorPoint = a;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }

void Node::setContentSize(const Size& s) {
    if (refuseNonFinite("setContentSize", s.width) || refuseNonFinite("setContentSize", s.height)) return;
    m_contentSize = s;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    if (refuseNonFinite("setScale", sx) || refuseNonFinite("setScale", sy)) return;
    m_scaleX = sx;
    m_scaleY = sy;
}

// The single-axis setters pass the other axis through unchanged, so they share the finite check in
// setScale.
void Node::setScaleX(float sx) { setScale(sx, m_scaleY); }
void Node::setScaleY(float sy) { setScale(m_scaleX, sy); }

void Node::setRotation(float degrees) {
    if (refuseNonFinite("setRotation", degrees)) return;
    m_rotation = degrees;
}

void Node::setOpacity(uint8_t opacity) { m_opacity = opacity; }

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = m_opacity;
    // The walk stops at the first ancestor that does not cascade, even if one above it does; the
    // node's own flag matters only to its children. Each step truncates: opacity 200 under a
    // cascading parent of 128 gives 25600 / 255 = 100, and a further 128 above gives 50. The
    // result never exceeds 255, so the narrowing cast loses nothing.
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent) value = value * p->m_opacity / 255u;
    return static_cast<uint8_t>(value);
}

void Node::setColor(const Color3B& color) { m_color = color; }

Color3B Node::getDisplayedColor() const {
    unsigned r = m_color.r, g = m_color.g, b = m_color.b;
    // Same walk as for opacity, channel by channel, but governed by the separate colour flag.
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent) {
        r = r * p->m_color.r / 255u;
        g = g * p->m_color.g / 255u;
        b = b * p->m_color.b / 255u;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// The arrival number is left alone, so a node returned to its former z-order also regains its
// former place among equals. The parent's list is only marked here and sorted at the next
// sortAllChildren.
void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    if (m_parent) m_parent->m_childrenDirty = true;
}

// ---- transforms

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    const float radians = m_rotation * kPi / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    AffineTransform t;
    // Clockwise rotation in a y-up space, after scaling about the anchor point.
    t.a = cs * m_scaleX;
    // The minus sign makes the turn clockwise: at 90 degrees and scale 1, the point (1, 0) goes to
    // (0, -1), from right to down.
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    Vec2 origin = m_position;
    // Shifting by the unscaled anchor puts the unscaled, unrotated corner at the position, while
    // scaling and rotation still pivot on the anchor.
    if (m_ignoreAnchorPointForPosition) origin += anchor;
    // The translation is chosen so that the anchor lands exactly on origin. For size 100 x 50,
    // anchor (0.5, 0.5), position (200, 100) and scale 2, the anchor is (50, 25), so tx = 200 -
    // 100 = 100 and ty = 100 - 50 = 50.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied after what has been gathered so far, hence its place on the left of
    // concat. Nothing is cached: every call walks up to the root, whose own transform is included.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
// The anchor offset is measured in node space, so it is subtracted after the conversion here and
// added before it in convertToWorldSpaceAR.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

Rect Node::getBoundingBox() const {
    // Covers the node's own content only, not its children. A 100 x 50 node turned by 90 degrees
    // gets a box 50 wide and 100 high.
    return getNodeToParentTransform().apply(Rect{0.0f, 0.0f, m_contentSize.width, m_contentSize.height});
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument holds the action back while the node is outside the running scene; onEnter
    // releases it through resume().
    Director::getInstance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- schedules

void Node::schedule(ScheduleCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    if (refuseNonFinite("schedule", interval) || refuseNonFinite("schedule", delay)) return;
    Director::getInstance().getScheduler().schedule(this, std::move(callback), key, interval, repeat, delay,
                                                    !m_running);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // An interval of 0 with no extra repeats leaves a single call, made once the delay has passed.
    schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    // The update is an ordinary schedule under a reserved key, so unscheduleAllCallbacks ends it
    // too, and other schedules of the node must not use that key.
    schedule([this](float dt) { update(dt); }, "__update");
}

void Node::unscheduleUpdate() { unschedule("__update"); }

// ---- lifecycle

void Node::onEnter() {
    // Set before the children are visited, so a child that a hook adds to this node enters at once
    // through addChild. It is absent from the copy below and so does not enter twice.
    m_running = true;
    resume();
    auto children = m_children;  // a hook may change the list
    for (auto& c : children)
        if (c->m_parent == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto children = m_children;
    for (auto& c : children)
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto children = m_children;
    for (auto& c : children)
        if (c->m_parent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child added from a hook during the exit is not entered. Actions and
    // schedules are only paused here and carry on if the node enters again; cleanup() is what ends
    // them.
    m_running = false;
    pause();
    auto children = m_children;
    for (auto& c : children)
        if (c->m_parent == this) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    auto children = m_children;
    // The call is virtual, so a subclass such as Layer can release what it keeps itself. The
    // children stay attached.
    for (auto& c : children) c->cleanup();
}

// Affects this node alone. Descendants are paused on exit because onExit reaches each of them in
// turn.
void Node::pause() {
    Director& d = Director::getInstance();
    d.getActionManager().pauseTarget(this);
    d.getScheduler().pauseTarget(this);
    d.getEventDispatcher().pauseEventListenersForTarget(this);
}

// onEnter calls this as well, so a pause made before the node enters the scene does not last
// beyond that point.
void Node::resume() {
    Director& d = Director::getInstance();
    d.getActionManager().resumeTarget(this);
    d.getScheduler().resumeTarget(this);
    d.getEventDispatcher().resumeEventListenersForTarget(this);
}

}  // namespace engine
