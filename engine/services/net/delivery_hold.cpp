// DeliveryHold: a locked list, sorted when released.
#include "engine/services/net/delivery_hold.h"

#include <algorithm>
#include <tuple>

#include "engine/base/main_thread_queue.h"

namespace engine {

// Results gather under the lock, each stamped with an arrival number, until release() takes them
// all, sorts them and posts them.
void DeliveryHold::put(uint64_t origin, uint64_t part, std::function<void()> deliver) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.push_back({origin, part, m_arrivals++, std::move(deliver)});
}

void DeliveryHold::release() {
    std::vector<Held> held;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap keeps the lock short; a put() during the sort waits for the next release().
        held.swap(m_held);
    }
    // Arrival numbers differ, so ties cannot occur: (2, 0, 5) goes before (2, 1, 3).
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        return std::tie(a.origin, a.part, a.arrival) < std::tie(b.origin, b.part, b.arrival);
    });
    for (Held& h : held) MainThreadQueue::instance().post(std::move(h.deliver));
}

size_t DeliveryHold::held() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size();
}

}  // namespace engine
