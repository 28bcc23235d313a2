// PhysicsWorld and PhysicsScene: the least physics the main menu asks for. A scene can carry a
// world; a world holds static edge boxes (a rectangle outline of a given border width around a
// node's position). Nothing is simulated: with only static bodies there is nothing to move, so the
// world never changes a node. An edge box joins the world of the scene it enters and leaves it when
// it exits.
// Depends on: engine/node (Node, Scene).
#pragma once

#include <vector>

#include "engine/math/size.h"
#include "engine/node/scene.h"

class PhysicsEdgeBox;

class PhysicsWorld {
public:
    void addBody(PhysicsEdgeBox* body);
    void removeBody(PhysicsEdgeBox* body);
    // The bodies now in the world; not owned (each body is owned by its node tree).
    const std::vector<PhysicsEdgeBox*>& getBodies() const { return m_bodies; }

private:
    std::vector<PhysicsEdgeBox*> m_bodies;
};

// A scene with a physics world.
class PhysicsScene : public engine::Scene {
public:
    static engine::RefPtr<PhysicsScene> create();
    PhysicsWorld& getPhysicsWorld() { return m_world; }
    const char* getTypeName() const override { return "Scene"; }

private:
    PhysicsScene() = default;
    PhysicsWorld m_world;
};

// A plain node carrying a static edge-box body centred on its position.
class PhysicsEdgeBox : public engine::Node {
public:
    static engine::RefPtr<PhysicsEdgeBox> create(const engine::Size& size, float borderWidth);
    const engine::Size& getBoxSize() const { return m_boxSize; }
    float getBorderWidth() const { return m_borderWidth; }
    bool isDynamic() const { return false; }

    void onEnter() override;
    void onExit() override;

private:
    PhysicsEdgeBox(const engine::Size& size, float borderWidth) : m_boxSize(size), m_borderWidth(borderWidth) {}
    engine::Size m_boxSize;
    float m_borderWidth;
    PhysicsWorld* m_world = nullptr;  // the world joined on entry; cleared on exit
};
