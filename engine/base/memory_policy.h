// MemoryPolicy: how the process asks the C library's allocator to give memory back. Without it,
// glibc keeps what a screen freed: free pages inside its heaps stay resident, and each decode
// worker gets an arena of its own. A screen's memory then outlives it and the process grows
// screen by screen.
//
// configure() caps the arenas at two; call it first in main, before any thread starts.
// returnFreeMemory() hands the free pages of every heap back to the system (the director calls it
// once a scene has gone; a few milliseconds, in the frame the fade ends). The mmap threshold is
// left to glibc: fixed low, every image-sized block would be a fresh mapping, and the page faults
// of mapping them again cost a new screen's load 10–25 % for no lower peak (screen_memory_bench).
// Both do nothing where the allocator is not glibc's.
// Depends on the C library only.
#pragma once

namespace engine {

class MemoryPolicy {
public:
    static constexpr int kMaxArenas = 2;

    static void configure();
    static void returnFreeMemory();
};

}  // namespace engine
