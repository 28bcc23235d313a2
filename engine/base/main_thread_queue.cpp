/*
 * Hands tasks from posting threads to the draining one through a vector guarded by a mutex.
 */
#include "engine/base/main_thread_queue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(Task task) {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(m_mutex);
        // Swapping lets tasks run unlocked, so one may post without deadlock.
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) task();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.empty();
}

}  // namespace engine
