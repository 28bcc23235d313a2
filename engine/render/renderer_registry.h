// RendererRegistry: the serial numbers of live renderers. SDL destroys a renderer's textures with it;
// a Texture asks here before destroying an SDL texture it made, so it never frees one twice.
#pragma once

#include <cstdint>

namespace engine {

class RendererRegistry {
public:
    static uint64_t add();
    static void remove(uint64_t serial);
    static bool isAlive(uint64_t serial);
};

}  // namespace engine
