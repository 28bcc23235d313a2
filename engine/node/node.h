// Node: the element of the scene tree. Holds the transform properties, opacity and colour, z-orders,
// tag and name, its children (owned) and a raw pointer to its parent (the parent owns it).
// Actions, schedules and event listeners attached to a node are kept by the director's managers and
// go live when the node enters the running scene; removing a node with clean-up ends them.
// Depends on: engine/base (Ref, Log), engine/math, engine/director (managers, through the Director).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/math/affine_transform.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

class Action;
class Renderer;
struct DrawContext;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();

    // ---- tree
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return m_parent; }
    const std::vector<RefPtr<Node>>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    // First direct child with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of all descendants (the node itself excluded).
    Node* findDescendantByName(const std::string& name) const;
    Node* findDescendantByTag(int tag) const;
    // Children in drawing order: local z-order, then order of adding. Sorts lazily.
    void sortAllChildren();

    // ---- properties (NaN or infinite values are refused with a log line)
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    }
    // When set, the position names the node's bottom-left corner instead of its anchor (layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The uniform scale; meaningful when both axes agree (returns scale x).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees; a positive angle turns the node clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Opacity after cascading from ancestors that cascade; what is drawn.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setGlobalZOrder(float z) { m_globalZOrder = z; }
    float getGlobalZOrder() const { return m_globalZOrder; }
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // Binds timeline tracks to this node (0: none). Set by the layout loader.
    void setActionTag(int tag) { m_actionTag = tag; }
    int getActionTag() const { return m_actionTag; }

    // Free-form type name for dumps ("Node", "Sprite", ...). Subclasses override.
    virtual const char* getTypeName() const { return "Node"; }

    // ---- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The same, with node-space points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    // Content rectangle (0, 0, w, h) through the node-to-parent transform: the box in the parent's space.
    Rect getBoundingBox() const;

    // ---- actions (kept by the director's ActionManager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- schedules (kept by the director's Scheduler); a key names a schedule of this node
    using ScheduleCallback = std::function<void(float dt)>;
    // Every `interval` seconds (0: every frame), `repeat` extra times after the first (kRepeatForever),
    // first call after `delay`.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(ScheduleCallback callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // ---- lifecycle: called by the tree when the node joins or leaves the running scene
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Ends the node's actions, schedules and listeners, and those of its descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Actions, schedules and listeners of a paused node do not run.
    void pause();
    void resume();

    // ---- drawing: the renderer visits the tree and calls draw on every visible node
    virtual void draw(Renderer& renderer, const DrawContext& context) {
        (void)renderer;
        (void)context;
    }

    // Free-form user data that game code may attach (not owned).
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

protected:
    Node();
    ~Node() override;

    // Children sorted? Set by addChild/setLocalZOrder, cleared by sortAllChildren.
    bool m_childrenDirty = false;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    static bool refuseNonFinite(const char* what, float value);

    Node* m_parent = nullptr;
    std::vector<RefPtr<Node>> m_children;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;

    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    bool m_visible = true;

    int m_localZOrder = 0;
    float m_globalZOrder = 0.0f;
    uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    std::string m_name;
    int m_actionTag = 0;

    bool m_running = false;
    void* m_userData = nullptr;
};

}  // namespace engine
