// Scheduler: frame-exact firing of delayed and repeating call-backs, pausing with the node,
// clean-up, and self-unscheduling from inside a call-back.
#include "engine/director/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/director.h"
#include "test_support/director_fixture.h"

namespace engine {
namespace {

using SchedulerTest = testing_support::DirectorFixture;

TEST_F(SchedulerTest, OnceFiresInTheFrameThatReachesItsDelay) {
    std::vector<uint64_t> fired;
    m_scene->scheduleOnce([&](float) { fired.push_back(frameCount()); }, 0.4f, "once");
    frames(20);
    EXPECT_EQ(fired, std::vector<uint64_t>{12});
    EXPECT_FALSE(m_scene->isScheduled("once"));
}

TEST_F(SchedulerTest, IntervalWithRepeatFiresRepeatPlusOneTimes) {
    std::vector<uint64_t> fired;
    m_scene->schedule([&](float) { fired.push_back(frameCount()); }, "tick", 1.0f, 2);
    frames(200);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30, 60, 90}));
}

TEST_F(SchedulerTest, NodeOutsideTheRunningSceneWaitsAndCleanupEnds) {
    int calls = 0;
    RefPtr<Node> n = Node::create();
    n->schedule([&](float) { ++calls; }, "every");
    frames(3);
    EXPECT_EQ(calls, 0);  // not yet in the running scene
    m_scene->addChild(n);
    frames(3);
    EXPECT_EQ(calls, 3);
    n->removeFromParent();  // with clean-up
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(n->isScheduled("every"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    std::vector<int> order;
    m_scene->schedule(
        [&](float) {
            order.push_back(1);
            m_scene->unschedule("first");
            m_scene->scheduleOnce([&](float) { order.push_back(2); }, 0.0f, "second");
        },
        "first");
    frames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Schedules run in the order they were made; unscheduling most of them at once (a teardown) keeps
// that order for the rest, and a schedule made again afterwards runs last.
TEST_F(SchedulerTest, MassUnschedulingKeepsTheOrderOfTheRest) {
    std::vector<int> order;
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 100; ++i) {
        nodes.push_back(Node::create());
        m_scene->addChild(nodes.back());
        nodes.back()->schedule([&order, i](float) { order.push_back(i); }, "tick");
    }
    frames(1);
    for (int i = 0; i < 100; ++i)
        if (i % 25 != 0) nodes[size_t(i)]->unscheduleAllCallbacks();
    nodes[0]->unschedule("tick");
    nodes[0]->schedule([&order](float) { order.push_back(0); }, "tick");
    nodes[50]->pause();
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{25, 75, 0}));
    EXPECT_TRUE(nodes[50]->isScheduled("tick"));
    EXPECT_FALSE(nodes[51]->isScheduled("tick"));
}

}  // namespace
}  // namespace engine
