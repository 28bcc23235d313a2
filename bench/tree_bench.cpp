// Costs that grow with the size of the node tree (release build; figures only, nothing is asserted):
// - build + enter + teardown of a scene of N nodes, each running an action and a schedule (goal:
//   linear; at most 5 ms at 1,000 nodes and 60 ms at 10,000);
// - one tap (began and ended) delivered in a scene of N nodes of which a handful listen (goal: the
//   cost follows the listeners, not the nodes).
// N is 100, 1,000 and 10,000. Each prints min / median / max over its repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/node/scene.h"

namespace {

using namespace engine;

constexpr int kListeners = 8;

// N nodes in groups of ten under a few parents, as layout files nest them.
RefPtr<Scene> makeScene(int nodeCount, bool withActions) {
    RefPtr<Scene> scene = Scene::create();
    Node* group = nullptr;
    for (int i = 0; i < nodeCount; ++i) {
        if (i % 10 == 0) {
            RefPtr<Node> g = Node::create();
            scene->addChild(g.get(), i % 3);
            group = g.get();
        }
        RefPtr<Node> node = Node::create();
        node->setPosition(float(i % 40) * 20.0f, float(i / 40 % 32) * 20.0f);
        node->setContentSize({20.0f, 20.0f});
        group->addChild(node.get(), i % 5 - 2);
        if (withActions) {
            node->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {4.0f, 0.0f}), MoveBy::create(0.5f, {-4.0f, 0.0f}))));
            node->schedule([](float) {}, "tick", 0.1f);
        }
    }
    return scene;
}

void BM_SceneBuildEnterTeardown(benchmark::State& state) {
    const int nodeCount = int(state.range(0));
    Director& director = Director::getInstance();
    for (auto _ : state) {
        director.reset();
        RefPtr<Scene> scene = makeScene(nodeCount, true);
        director.runWithScene(scene.get());
        director.mainLoop(1.0f / 30.0f);
        // The screen switch: the next scene replaces this one, which exits and is cleaned up.
        director.replaceScene(Scene::create().get());
        director.mainLoop(1.0f / 30.0f);
        scene = nullptr;
    }
    director.reset();
}
BENCHMARK(BM_SceneBuildEnterTeardown)
    ->Arg(100)->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

void BM_TapDispatch(benchmark::State& state) {
    const int nodeCount = int(state.range(0));
    Director& director = Director::getInstance();
    director.reset();
    RefPtr<Scene> scene = makeScene(nodeCount, false);
    director.runWithScene(scene.get());
    EventDispatcher& dispatcher = director.getEventDispatcher();
    // A few listeners spread through the tree, as screens have (menus, the activity, dialogs).
    int began = 0;
    for (int k = 0; k < kListeners; ++k) {
        Node* holder = scene->getChildren()[size_t(k) * scene->getChildrenCount() / kListeners].get();
        RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&began](Touch*, Event*) {
            ++began;
            return false;
        };
        dispatcher.addEventListenerWithSceneGraphPriority(l.get(), holder);
    }
    for (auto _ : state) {
        dispatcher.queueTouch(EventTouch::Phase::Began, 0, {480.0f, 320.0f});
        dispatcher.queueTouch(EventTouch::Phase::Ended, 0, {480.0f, 320.0f});
        dispatcher.dispatchQueuedEvents(false);
    }
    benchmark::DoNotOptimize(began);
    scene = nullptr;
    director.reset();
}
BENCHMARK(BM_TapDispatch)
    ->Arg(100)->Arg(1000)->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
