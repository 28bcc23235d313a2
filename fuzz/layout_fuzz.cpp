// Fuzz target: the layout loader, then what the game does with a loaded layout: the node tree is
// put in a running scene, its timeline run on it, every named animation played (and a frame range
// gone to), a few frames stepped and one frame drawn headless. The input is the file itself; the
// names it refers to (images, particle files, other layouts) are looked up in the game's asset
// folders after the scratch folder, so a corpus of real layouts reaches real textures, and the
// input may refer to itself (a cycle).
// Depends on: engine (layout reader, director, renderer, caches), fuzz/fuzz_renderer.h, fuzz/fuzz_support.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/director/director.h"
#include "engine/layout/layout_reader.h"
#include "engine/node/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "fuzz/fuzz_renderer.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kInputName = "fuzz_input.csb";
constexpr int kFramesStepped = 4;
constexpr size_t kMaxAnimationsPlayed = 8;

engine::Renderer& renderer() { return fuzz::smallHeadlessFrame({"Armatures", "misc", "scenes", "sounds"}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Renderer& frame = renderer();
    fuzz::writeScratch(kInputName, data, size);
    engine::LayoutReader::clearCache();

    engine::Director& director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    director.runWithScene(scene.get());
    engine::RefPtr<engine::Node> root = engine::LayoutReader::createNode(kInputName);
    engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(kInputName);
    scene->addChild(root.get());
    root->runAction(timeline.get());
    const auto animations = timeline->getAnimations();
    for (size_t i = 0; i < animations.size() && i < kMaxAnimationsPlayed; ++i) {
        timeline->play(animations[i].name, i % 2 == 0);
        director.mainLoop(1.0f / 30.0f);
    }
    timeline->gotoFrameAndPlay(0, true);
    for (int i = 0; i < kFramesStepped; ++i) director.mainLoop(1.0f / 30.0f);
    timeline->gotoFrameAndPause(timeline->getDuration());
    frame.renderFrame();

    director.reset();
    // Each input starts from the same empty caches, so a finding replays on its own.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
