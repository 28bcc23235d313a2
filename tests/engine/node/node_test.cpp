// Node: transforms and bounding boxes as the game's hit tests use them, tree maintenance,
// lifecycle forwarding, and refusal of non-finite values.
#include "engine/node/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace engine {
namespace {

// Absolute tolerance for values that pass through sine, cosine or a chain of transforms, where
// exact float equality would fail on rounding. Values that are stored and read back are compared
// exactly instead.
constexpr float kTol = 1e-3f;

// One row of the bounding box table. Rows are filled by position, so a reordered field silently
// changes the meaning of each of them. The label becomes the test name suffix, so it must be
// unique and made of letters, digits or underscores.
struct BoxCase {
    const char* label;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
};

class BoundingBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBoxTest, IsInParentSpace) {
    const BoxCase& c = GetParam();
    RefPtr<Node> n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    // With this flag the position places the bottom left corner, but scaling still pivots on the
    // anchor. For 960 × 640 at (0, 0) with anchor 0.5 and vertical scale 0.5, the pivot lies at y
    // = 320 and the height becomes 320, so the box starts at y = 160.
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.minX(), c.expected.minX(), kTol);
    EXPECT_NEAR(box.minY(), c.expected.minY(), kTol);
    EXPECT_NEAR(box.size.width, c.expected.size.width, kTol);
    EXPECT_NEAR(box.size.height, c.expected.size.height, kTol);
}

// Expected boxes are x, y, width, height. In quarterTurn a 40 × 20 box centred on (100, 100)
// becomes 20 × 40, so it starts at (90, 80). In negativeScaleFlips the box extends 40 to the left
// of x = 100, and the expected width stays positive.
INSTANTIATE_TEST_SUITE_P(
    Node, BoundingBoxTest,
    ::testing::Values(
        BoxCase{"centred", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {80, 90, 40, 20}},
        BoxCase{"bottomLeftAnchor", {100, 100}, {0, 0}, {40, 20}, 1, 1, 0, false, {100, 100, 40, 20}},
        BoxCase{"scaledAboutAnchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, false, {60, 70, 80, 60}},
        BoxCase{"negativeScaleFlips", {100, 100}, {0, 0}, {40, 20}, -1, 1, 0, false, {60, 100, 40, 20}},
        BoxCase{"quarterTurn", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90, false, {90, 80, 20, 40}},
        // Squeezed layer: anchor (0, 0), vertical scale only; the bottom edge stays put.
        BoxCase{"layerSqueeze", {0, 0}, {0, 0}, {960, 640}, 1, 0.9f, 0, true, {0, 0, 960, 576}},
        BoxCase{"ignoreAnchorScalesAboutCentre", {0, 0}, {0.5f, 0.5f}, {960, 640}, 1, 0.5f, 0, true,
                {0, 160, 960, 320}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NodeTransform, PositiveRotationTurnsClockwise) {
    RefPtr<Node> n = Node::create();
    n->setRotation(90.0f);
    // A point to the right of the origin ends up below it in a y-up space.
    Vec2 p = n->convertToWorldSpace({10.0f, 0.0f});
    EXPECT_NEAR(p.x, 0.0f, kTol);
    EXPECT_NEAR(p.y, -10.0f, kTol);
}

TEST(NodeTransform, WorldAndNodeSpaceRoundTripThroughNestedNodes) {
    // Both nodes are rotated and the parent is also moved and scaled, so an inverse that undoes
    // the steps in the wrong order misses (3, 4).
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2.0f);
    parent->setRotation(30.0f);
    child->setPosition(15, -5);
    child->setRotation(-45.0f);
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);
    Vec2 world = child->convertToWorldSpace({3, 4});
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3.0f, kTol);
    EXPECT_NEAR(back.y, 4.0f, kTol);
    // AR variants measure from the anchor point.
    Vec2 anchorWorld = child->convertToWorldSpaceAR({0, 0});
    // The round trip alone would also pass if both directions shared the same mistake. This check
    // ties the child to its parent: its anchor must land where the parent maps the child's
    // position, (15, -5).
    EXPECT_NEAR(anchorWorld.x, parent->convertToWorldSpace({15, -5}).x, kTol);
    EXPECT_NEAR(anchorWorld.y, parent->convertToWorldSpace({15, -5}).y, kTol);
}

TEST(NodeProperties, NonFiniteValuesAreRefusedWithALogLine) {
    std::vector<std::string> lines;
    Log::setEcho(false);
    Log::setObserver([&](const LogRecord& r) { lines.push_back(r.text); });
    RefPtr<Node> n = Node::create();
    // Finite values go in first, so that a refused call can be told from one that resets the
    // property.
    n->setPosition(5, 6);
    n->setScale(2.0f);
    n->setRotation(10.0f);
    n->setPosition(NAN, 1.0f);
    n->setScale(INFINITY);
    n->setRotation(-INFINITY);
    n->setContentSize({NAN, 1.0f});
    n->setAnchorPoint({0.5f, NAN});
    // A pair with one bad component is refused whole: y stays 6 although the refused call passed a
    // finite 1. Size and anchor were not set before, so they keep their defaults.
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    EXPECT_EQ(n->getScaleX(), 2.0f);
    EXPECT_EQ(n->getRotation(), 10.0f);
    EXPECT_EQ(n->getContentSize(), Size(0, 0));
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    // One line for each of the five refused calls; the three valid ones log nothing.
    EXPECT_EQ(lines.size(), 5u);
    // The observer holds a reference to the local vector, so it must be removed before the test
    // returns.
    Log::setObserver(nullptr);
    Log::setEcho(true);
}

TEST(NodeProperties, OpacityAndColourCascadeOnlyThroughCascadingParents) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> mid = Node::create();
    RefPtr<Node> leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    leaf->setOpacity(255);
    mid->setCascadeOpacityEnabled(true);
    // A node's flag decides whether it passes its own opacity down. The leaf gets 255 × 128 / 255
    // = 128 from mid, and root's 128 stops at root.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);  // mid cascades, root does not
    root->setCascadeOpacityEnabled(true);
    // Now root's 128 reaches mid, giving 128 × 128 / 255, about 64, which mid passes on to the
    // leaf.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    mid->setColor({255, 0, 128});
    mid->setCascadeColorEnabled(true);
    EXPECT_EQ(leaf->getDisplayedColor(), (Color3B{255, 0, 128}));
}

class NodeTreeTest : public ::testing::Test {
protected:
    // The Director is a singleton, so a scene started by one test would otherwise carry over into
    // the next.
    void TearDown() override { Director::getInstance().reset(); }
};

// Records lifecycle calls in order.
class Probe : public Node {
public:
    explicit Probe(std::vector<std::string>* log, std::string id) : m_log(log), m_id(std::move(id)) {}
    // Each hook records itself before passing on to the children.
    void onEnter() override { m_log->push_back(m_id + ".enter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(m_id + ".entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override { m_log->push_back(m_id + ".exit"); Node::onExit(); }
    // A derived destructor body runs before the base class releases its children, so a parent is
    // logged as destroyed before a child that it alone still holds.
    ~Probe() override { m_log->push_back(m_id + ".destroyed"); }

private:
    // Not owned. The vector must outlive the probe, because even the destructor writes to it.
    std::vector<std::string>* m_log;
    std::string m_id;
};

TEST_F(NodeTreeTest, ChildrenSortByLocalZThenArrival) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, "a");
    parent->addChild(b, -1, "b");
    parent->addChild(c, 1, "c");
    parent->addChild(d, 0, "d");
    parent->sortAllChildren();
    std::string order;
    for (auto& child : parent->getChildren()) order += child->getName();
    // b has z -1 and d has 0; a and c share 1 and keep the order in which they were added.
    EXPECT_EQ(order, "bdac");
    c->setLocalZOrder(-5);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().front()->getName(), "c");
}

TEST_F(NodeTreeTest, LookupsByNameAndTag) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> body = Node::create();
    RefPtr<Node> eye = Node::create();
    root->addChild(body, 0, "body");
    // The third argument picks the overload: a string sets the name, as above, and an integer sets
    // the tag.
    body->addChild(eye, 0, 49);
    EXPECT_EQ(root->getChildByName("body"), body.get());
    EXPECT_EQ(root->getChildByTag(49), nullptr);  // direct children only
    EXPECT_EQ(root->findDescendantByTag(49), eye.get());
    EXPECT_EQ(body->getChildByTag(49), eye.get());
}

TEST_F(NodeTreeTest, NodesJoiningAndLeavingTheRunningSceneGetTheirHooks) {
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    // The scene must already be running, so that addChild itself has to fire the hooks; no frame
    // is stepped in this test.
    Director::getInstance().runWithScene(scene);
    {
        RefPtr<Node> a(new Probe(&log, "a"));
        RefPtr<Node> b(new Probe(&log, "b"));
        a->addChild(b);
        scene->addChild(a);
        EXPECT_TRUE(b->isRunning());
        // The local pointer keeps the subtree alive here, so the exit lines come before the
        // destroyed lines at the end of the block.
        a->removeFromParent();
        EXPECT_FALSE(b->isRunning());
    }
    // The whole subtree enters before any node gets its transition hook, hence b.enter before
    // a.entered.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "b.enter", "a.entered", "b.entered", "a.exit",
                                             "b.exit", "a.destroyed", "b.destroyed"}));
}

TEST_F(NodeTreeTest, AChildWithAParentIsNotAddedTwice) {
    RefPtr<Node> p1 = Node::create(), p2 = Node::create(), c = Node::create();
    Log::setEcho(false);
    p1->addChild(c);
    p2->addChild(c);
    Log::setEcho(true);
    // The second addChild must leave both sides untouched: the child keeps its first parent and p2
    // gains no entry.
    EXPECT_EQ(c->getParent(), p1.get());
    EXPECT_EQ(p2->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine
