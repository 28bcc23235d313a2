// MemoryPolicy: glibc's mallopt and malloc_trim; nothing elsewhere.
#include "engine/base/memory_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void MemoryPolicy::configure() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kMaxArenas);
#endif
}

void MemoryPolicy::returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
