// Fuzz target: the property-list reader and the particle loader built on it. The input is read as
// a property list (every member looked up as a number, flag, text, point and rectangle, as the
// sheet and particle readers do), then loaded as a particle file, emitted for a few frames in a
// running scene and drawn headless. Embedded texture data goes through the image decoder, with
// its size checks.
// Depends on: engine (plist, particle system, director, renderer, caches), fuzz/fuzz_renderer.h, fuzz/fuzz_support.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/plist.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "fuzz/fuzz_renderer.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kInputName = "fuzz_input.plist";
constexpr int kFramesStepped = 6;
constexpr int kMaxDepthVisited = 8;

engine::Renderer& renderer() { return fuzz::smallHeadlessFrame({"Armatures", "misc", "scenes"}); }

void visit(const engine::PlistValue& value, int depth) {
    if (depth > kMaxDepthVisited) return;
    (void)engine::PlistValue::parsePoint(value.text());
    (void)engine::PlistValue::parseRect(value.text());
    for (const auto& [key, member] : value.dict()) {
        (void)value.number(key);
        (void)value.boolean(key);
        (void)value.string(key);
        visit(member, depth + 1);
    }
    for (const engine::PlistValue& element : value.array()) visit(element, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Renderer& frame = renderer();
    const std::string text(fuzz::asText(data, size));
    std::string error;
    if (std::optional<engine::PlistValue> doc = engine::PlistValue::parse(text, &error)) visit(*doc, 0);

    fuzz::writeScratch(kInputName, data, size);
    engine::Director& director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    director.runWithScene(scene.get());
    engine::RefPtr<engine::ParticleSystem> emitter = engine::ParticleSystem::create(kInputName);
    emitter->setPosition({120.0f, 80.0f});
    scene->addChild(emitter.get());
    for (int i = 0; i < kFramesStepped; ++i) director.mainLoop(1.0f / 30.0f);
    frame.renderFrame();
    emitter->stopSystem();
    emitter->resetSystem();
    director.mainLoop(1.0f / 30.0f);

    director.reset();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
