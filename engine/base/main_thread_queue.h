// The queue through which worker threads (HTTP, downloads, capture) hand work to the main thread.
// Any thread may post; the director drains it at the start of every frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static MainThreadQueue& instance();

    void post(Task task);
    // Runs every task posted before the call; tasks posted while draining wait for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

}  // namespace engine
