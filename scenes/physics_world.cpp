/*
 * Keeps a world's list of bodies in step with the node tree. A box that enters looks for a physics
 * scene at the root of its tree and registers there, and on exit it takes itself out, so the list
 * holds no pointer to a box that has left.
 */
#include "scenes/physics_world.h"

#include <algorithm>

void PhysicsWorld::addBody(PhysicsEdgeBox* body) {
    // Null and a body already listed are ignored, so one removal is enough.
    if (body && std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end()) m_bodies.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsEdgeBox* body) {
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), body), m_bodies.end());
}

engine::RefPtr<PhysicsScene> PhysicsScene::create() { return engine::RefPtr<PhysicsScene>(new PhysicsScene); }

engine::RefPtr<PhysicsEdgeBox> PhysicsEdgeBox::create(const engine::Size& size, float borderWidth) {
    return engine::RefPtr<PhysicsEdgeBox>(new PhysicsEdgeBox(size, borderWidth));
}

void PhysicsEdgeBox::onEnter() {
    engine::Node::onEnter();
    engine::Node* root = this;
    while (root->getParent()) root = root->getParent();
    // Under any other kind of root m_world stays null, and onExit then has nothing to remove.
    if (auto* scene = dynamic_cast<PhysicsScene*>(root)) {
        m_world = &scene->getPhysicsWorld();
        m_world->addBody(this);
    }
}

void PhysicsEdgeBox::onExit() {
    if (m_world) m_world->removeBody(this);
    m_world = nullptr;
    engine::Node::onExit();
}
