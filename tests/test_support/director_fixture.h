// DirectorFixture: the engine tests' one set-up for work that runs frame by frame under the real
// director: a fresh director with the game's frame interval (1/30 s) and a running scene, frames
// stepped through mainLoop, and the director reset afterwards, so no test inherits another's
// scene, actions or listeners. Header-only: the engine tests need nothing of the game.
// Depends on: engine (director, node), GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/director/director.h"
#include "engine/node/node.h"
#include "engine/node/scene.h"

namespace testing_support {

// Steps `count` frames of the game's length through the director.
inline void stepFrames(int count, float frame = 1.0f / 30.0f) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(frame);
}

class DirectorFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setAnimationInterval(kFrame);
        m_scene = engine::Scene::create();
        director.runWithScene(m_scene);
    }
    void TearDown() override {
        m_scene = nullptr;
        engine::Director::getInstance().reset();
    }

    // A new node in the running scene.
    engine::RefPtr<engine::Node> addNode() {
        engine::RefPtr<engine::Node> node = engine::Node::create();
        m_scene->addChild(node);
        return node;
    }
    static void frames(int count) { stepFrames(count, kFrame); }
    // Frames the director has run since the set-up.
    static uint64_t frameCount() { return engine::Director::getInstance().getFrameCount(); }

    engine::RefPtr<engine::Scene> m_scene;
};

}  // namespace testing_support
