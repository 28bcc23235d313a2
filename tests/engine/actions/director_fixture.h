// A running scene under the real director, for tests that drive whole frames (mainLoop).
#pragma once

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/node/node.h"
#include "engine/node/scene.h"

namespace engine::test {

class DirectorFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    void SetUp() override {
        Director::getInstance().reset();
        m_scene = Scene::create();
        Director::getInstance().runWithScene(m_scene);
    }
    void TearDown() override {
        m_scene = nullptr;
        Director::getInstance().reset();
    }
    // A new node in the running scene.
    RefPtr<Node> addNode() {
        RefPtr<Node> node = Node::create();
        m_scene->addChild(node);
        return node;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance().mainLoop(kDt);
    }

    RefPtr<Scene> m_scene;
};

}  // namespace engine::test
