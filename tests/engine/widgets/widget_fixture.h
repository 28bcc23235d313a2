// Shared set-up of the widget tests: the director fixture's running scene and frames, and touches
// delivered the way the host delivers them (queued, then one frame).
#pragma once

#include "engine/director/director.h"
#include "test_support/director_fixture.h"

namespace engine::test {

class WidgetFixture : public testing_support::DirectorFixture {
protected:
    static void touch(EventTouch::Phase phase, Vec2 p, int id = 1) {
        Director::getInstance().getEventDispatcher().queueTouch(phase, id, p);
        frames(1);
    }
    static RefPtr<Node> image(float w, float h) {
        auto n = Node::create();
        n->setContentSize({w, h});
        return n;
    }
};

}  // namespace engine::test
