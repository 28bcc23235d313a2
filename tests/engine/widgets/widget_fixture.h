// Shared set-up of the widget tests: a running scene, frames of 1/30 s, and touches delivered the
// way the host delivers them (queued, then one frame).
#pragma once

#include <gtest/gtest.h>

#include "engine/director/director.h"

namespace engine::test {

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().setAnimationInterval(1.0f / 30.0f);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { Director::getInstance().reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance().mainLoop(1.0f / 30.0f);
    }
    static void touch(EventTouch::Phase phase, Vec2 p, int id = 1) {
        Director::getInstance().getEventDispatcher().queueTouch(phase, id, p);
        frames(1);
    }
    static RefPtr<Node> image(float w, float h) {
        auto n = Node::create();
        n->setContentSize({w, h});
        return n;
    }

    RefPtr<Scene> scene;
};

}  // namespace engine::test
