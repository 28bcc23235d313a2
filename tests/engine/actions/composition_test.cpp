// Composite actions under the real director: sequences lose no time between parts and fire their
// call-backs in the frame the game time reaches them, spawns and repeats keep their timing,
// repeat-forever does not drift, "by" actions stack, and stopping or removing from a call-back is safe.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "test_support/director_fixture.h"

namespace engine {
namespace {

using testing_support::DirectorFixture;
using Composition = DirectorFixture;

TEST_F(Composition, CallbackAfterDelayFiresInTheStepThatReachesIt) {
    RefPtr<Node> node = addNode();
    int firedAt = 0;
    node->runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([&] {
        firedAt = static_cast<int>(Director::getInstance().getFrameCount());
    })));
    frames(11);
    EXPECT_EQ(firedAt, 0);
    frames(1);
    EXPECT_EQ(firedAt, 12);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, CallbacksReachedInOneStepFireInOrderInThatStep) {
    RefPtr<Node> node = addNode();
    std::vector<std::string> log;
    auto record = [&](std::string what) {
        return CallFunc::create([&log, what] {
            log.push_back(what + "@" + std::to_string(Director::getInstance().getFrameCount()));
        });
    };
    node->runAction(Sequence::create(record("a"), record("b"), record("c")));
    node->runAction(Sequence::create(DelayTime::create(0.05f), record("d"), DelayTime::create(0.0f), record("e"),
                                     DelayTime::create(0.01f), record("f")));
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@2", "e@2", "f@2"}));
}

TEST_F(Composition, SequenceCarriesLeftOverTimeIntoTheNextPart) {
    RefPtr<Node> node = Node::create();
    RefPtr<Sequence> seq = Sequence::create(MoveTo::create(0.5f, {100.0f, 0.0f}), MoveTo::create(0.5f, {100.0f, 100.0f}));
    seq->startWithTarget(node);
    seq->step(0.3f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    seq->step(0.3f);  // 0.1 s into the second part
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-4f);
    EXPECT_NEAR(seq->step(0.5f), 0.1f, 1e-6f);
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(node->getPosition(), (Vec2{100.0f, 100.0f}));
}

TEST_F(Composition, SpawnRunsPartsTogetherForTheLongestDuration) {
    RefPtr<Node> node = Node::create();
    RefPtr<Spawn> spawn = Spawn::create(MoveBy::create(1.0f, {100.0f, 0.0f}), RotateBy::create(0.5f, 90.0f),
                                        FadeOut::create(0.25f));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    spawn->startWithTarget(node);
    spawn->step(0.2f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 36.0f);
    spawn->step(0.55f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(spawn->step(0.5f), 0.25f, 1e-6f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(Composition, RepeatRestartsEachIterationAndCarriesTime) {
    RefPtr<Node> node = Node::create();
    int calls = 0;
    RefPtr<Repeat> repeat = Repeat::create(
        Sequence::create(MoveBy::create(0.4f, {10.0f, 0.0f}), CallFunc::create([&] { ++calls; })), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.2f);
    repeat->startWithTarget(node);
    repeat->step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-4f);
    EXPECT_EQ(calls, 1);
    repeat->step(0.6f);  // 1.1 s: two iterations done, 0.3 s into the third
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 27.5f, 1e-4f);
    EXPECT_NEAR(repeat->step(0.2f), 0.1f, 1e-5f);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(Composition, RepeatForeverShakeDoesNotDrift) {
    RefPtr<Node> node = addNode();
    node->setPosition(100.1f, 40.0f);
    Action* shake = node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {7.3f, 0.0f}), MoveBy::create(0.5f, {-7.3f, 0.0f}))));
    frames(30 * 100 + 15);  // 100.5 cycles: at the far end of the shake
    EXPECT_NEAR(node->getPositionX(), 107.4f, 1e-3f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 100.1f, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 40.0f);
    EXPECT_FALSE(shake->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Composition, ByActionsRunningTogetherAddUp) {
    RefPtr<Node> node = addNode();
    node->setPosition(10.0f, 10.0f);
    node->runAction(MoveBy::create(1.0f, {10.0f, 0.0f}));
    node->runAction(MoveBy::create(0.5f, {0.0f, 20.0f}));
    node->runAction(EaseCubicActionInOut::create(MoveBy::create(1.0f, {5.0f, 0.0f})));
    node->runAction(RotateBy::create(1.0f, 30.0f));
    node->runAction(RotateBy::create(1.0f, 30.0f));
    node->runAction(ScaleBy::create(1.0f, 2.0f));
    node->runAction(ScaleBy::create(1.0f, 2.0f));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 60.0f, 1e-4f);
    EXPECT_NEAR(node->getScale(), 3.0f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, ClonesRunIndependently) {
    RefPtr<Sequence> seq = Sequence::create(MoveBy::create(0.2f, {10.0f, 0.0f}), RotateTo::create(0.2f, 45.0f));
    RefPtr<Repeat> twice = Repeat::create(seq, 2);
    RefPtr<Node> a = addNode();
    RefPtr<Node> b = addNode();
    a->runAction(twice);
    b->runAction(twice->clone());
    b->runAction(RepeatForever::create(seq)->clone());
    frames(24);  // 0.8 s: both repeats end; the repeat-forever copy has run two cycles
    EXPECT_NEAR(a->getPositionX(), 20.0f, 1e-4f);
    EXPECT_NEAR(b->getPositionX(), 40.0f, 1e-4f);
    EXPECT_EQ(a->getRotation(), 45.0f);
}

TEST_F(Composition, StoppedSequenceNeverRunsLaterCallbacks) {
    RefPtr<Node> node = addNode();
    std::vector<std::string> log;
    RefPtr<Node> other = addNode();
    Action* seq = node->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { log.push_back("first"); }), DelayTime::create(0.1f),
        CallFunc::create([&] { log.push_back("late"); })));
    // Stopping from inside a call-back ends the step's remaining parts too.
    other->runAction(Sequence::create(CallFunc::create([&] {
        log.push_back("stopper");
        other->stopAllActions();
    }), CallFunc::create([&] { log.push_back("after stopAll"); })));
    frames(4);
    node->stopAction(seq);
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper", "first"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, StoppedRepeatForeverRunsNoMoreCycles) {
    RefPtr<Node> node = addNode();
    int ticks = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
        if (++ticks == 3) node->stopAllActions();
    }))));
    frames(60);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Composition, CallbackThatRemovesItsOwnNodeIsSafe) {
    RefPtr<Node> node = addNode();
    WeakRef<Node> watch(node.get());
    bool after = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     CallFunc::create([&] { after = true; })));
    RefPtr<Node> second = addNode();
    WeakRef<Node> watchSecond(second.get());
    second->runAction(Sequence::create(MoveBy::create(0.1f, {5.0f, 0.0f}), RemoveSelf::create(),
                                       CallFunc::create([&] { after = true; })));
    // Without clean-up the actions are only paused: the rest of this step still runs, then the node
    // dies when the step lets go of it.
    RefPtr<Node> third = addNode();
    WeakRef<Node> watchThird(third.get());
    int thirdCalls = 0;
    third->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&] { ++thirdCalls; }),
                                      DelayTime::create(0.1f), CallFunc::create([&] { ++thirdCalls; })));
    node = nullptr;  // only the scene holds them now
    second = nullptr;
    third = nullptr;
    frames(10);
    EXPECT_FALSE(after);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchSecond.expired());
    EXPECT_TRUE(watchThird.expired());
    EXPECT_EQ(thirdCalls, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(Composition, CallbackThatReplacesTheRunningSceneIsSafe) {
    RefPtr<Node> node = addNode();
    WeakRef<Scene> oldScene(m_scene.get());
    RefPtr<Scene> next = Scene::create();
    int sameFrameCalls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
        Director::getInstance().replaceScene(next);
    }), CallFunc::create([&] { ++sameFrameCalls; }), DelayTime::create(1.0f),
                                     CallFunc::create([&] { ++sameFrameCalls; })));
    m_scene = nullptr;
    node = nullptr;
    frames(40);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next.get());
    EXPECT_TRUE(oldScene.expired());
    // The scene change waits for the end of the actions step: the call-back right after still runs.
    EXPECT_EQ(sameFrameCalls, 1);
}

// Teardown-sized removals (most of the nodes at once, outside a frame) leave the others running
// in the order their actions were started, and a node that starts again goes to the end.
TEST_F(Composition, MassRemovalKeepsTheOrderOfTheRestAndARestartGoesLast) {
    std::vector<int> order;
    std::vector<RefPtr<Node>> nodes;
    auto start = [&](Node* node, int id) {
        node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&order, id] { order.push_back(id); }),
                                                               DelayTime::create(1.0f / 30.0f))));
    };
    for (int i = 0; i < 100; ++i) {
        nodes.push_back(addNode());
        start(nodes.back().get(), i);
    }
    frames(1);
    for (int i = 0; i < 100; ++i)
        if (i % 10 != 0) nodes[size_t(i)]->stopAllActions();
    nodes[30]->stopAllActions();
    start(nodes[30].get(), 30);  // restarted: now after the others
    nodes[50]->removeFromParent();
    frames(1);  // the restarted cycle catches up in its first frame
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 10, 20, 40, 60, 70, 80, 90, 30}));
}

}  // namespace
}  // namespace engine
