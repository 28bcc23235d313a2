#include "engine/render/renderer_registry.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// Few renderers live at once (one per window or headless frame): a vector is enough. It is never
// destroyed, so a texture that outlives every other static (a cache emptied at exit, a tool's
// texture without a renderer) can still ask, whatever the order of teardown.
std::vector<uint64_t>& live() {
    static auto* serials = new std::vector<uint64_t>;
    return *serials;
}
uint64_t g_nextSerial = 1;
}  // namespace

uint64_t RendererRegistry::add() {
    live().push_back(g_nextSerial);
    return g_nextSerial++;
}

void RendererRegistry::remove(uint64_t serial) { std::erase(live(), serial); }

bool RendererRegistry::isAlive(uint64_t serial) {
    return std::find(live().begin(), live().end(), serial) != live().end();
}

}  // namespace engine
