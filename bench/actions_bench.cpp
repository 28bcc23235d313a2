// Per-frame cost of the action manager: 1,000 nodes in a running scene, each running a
// repeat-forever sequence of move, scale and fade (a spawn, then a sequence back). Reports
// ns_per_node (nanoseconds per node per frame). Budget: under 200 ns per node per frame (release).
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"

namespace {

using namespace engine;

void BM_ActionManagerFrame(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    Director& director = Director::getInstance();
    director.reset();
    RefPtr<Scene> scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < nodeCount; ++i) {
        RefPtr<Node> node = Node::create();
        node->setPosition(float(i % 40) * 20.0f, float(i / 40) * 20.0f);
        scene->addChild(node);
        // Phases differ so that parts end in different frames, as in a real scene.
        node->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(0.01f * float(i % 7)),
            Spawn::create(MoveBy::create(0.5f, {12.0f, 4.0f}), ScaleTo::create(0.5f, 1.2f), FadeTo::create(0.5f, 120)),
            Sequence::create(MoveBy::create(0.3f, {-12.0f, -4.0f}), ScaleBy::create(0.2f, 1.0f / 1.2f),
                             FadeTo::create(0.3f, 255)))));
    }
    ActionManager& manager = director.getActionManager();
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        manager.update(dt);
        benchmark::ClobberMemory();
    }
    // Seconds per node per frame; printed with an SI prefix ("85n" is 85 ns).
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * nodeCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    scene = nullptr;
    director.reset();
}

}  // namespace

BENCHMARK(BM_ActionManagerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
