// MemoryPolicy: how the process asks the C library's allocator to give memory back. Without it,
// glibc keeps what a screen freed: image-sized blocks (decoded pixels, the renderer's copies of
// them) move into the heap once the first of them is freed (its mmap threshold grows to their
// size), each decode worker gets an arena of its own, and free memory at the top of a heap is
// kept. A screen's memory then outlives it and the process grows screen by screen.
//
// configure() fixes the mmap threshold (blocks of 256 KiB and more are mapped on their own and
// unmapped when freed, whatever was freed before) and caps the arenas at two; call it first in
// main, before any thread starts. returnFreeMemory() hands the heaps' free pages back (the
// director calls it once a scene has gone). Both do nothing where the allocator is not glibc's.
// Depends on the C library only.
#pragma once

#include <cstddef>

namespace engine {

class MemoryPolicy {
public:
    static constexpr size_t kMapThresholdBytes = 256u * 1024u;
    static constexpr int kMaxArenas = 2;

    static void configure();
    static void returnFreeMemory();
};

}  // namespace engine
