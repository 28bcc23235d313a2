// pumpUntil: drains the main-thread queue, as the director does each frame, until a condition
// holds or a deadline passes; never hangs a test.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/main_thread_queue.h"

namespace engine::test {

inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MainThreadQueue::instance().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Drains for a while, for tests that check nothing arrives.
inline void pumpFor(std::chrono::milliseconds span) {
    pumpUntil([] { return false; }, span);
}

}  // namespace engine::test
