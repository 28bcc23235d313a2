// DeliveryHold: the network's results held back, then handed to the main thread in a fixed order,
// for runs that must give the same trace against a live server (the program's headless runs).
// Without a hold, a result reaches the game in whichever frame drains the main-thread queue after
// it arrives, and results that arrive together come in their order of arrival; with one, the
// program waits at the end of a frame until nothing is in flight (every request and download made
// so far has finished on its worker, bounded by their time-outs) and releases what is held, so it
// reaches the game at the start of the next frame, ordered by the order the game made the requests
// and batches (then by a result's part within its batch, then by arrival).
// Depends on: engine/base/main_thread_queue.h.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class DeliveryHold {
public:
    // Main thread: the place of a new request or download batch among all the game has made.
    uint64_t nextOrigin() { return ++m_origins; }
    // Any thread: keeps a result of request or batch `origin` (its `part` orders it within).
    void put(uint64_t origin, uint64_t part, std::function<void()> deliver);
    // Main thread: posts every held result to the main-thread queue, in order.
    void release();
    size_t held() const;

private:
    struct Held {
        uint64_t origin, part, arrival;
        std::function<void()> deliver;
    };
    mutable std::mutex m_mutex;
    std::vector<Held> m_held;
    uint64_t m_arrivals = 0;
    uint64_t m_origins = 0;  // main thread only
};

}  // namespace engine
