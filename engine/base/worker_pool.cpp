/*
 * Runs posted tasks on threads that share a deque, a stop flag and a condition variable under one
 * mutex.
 */
#include "engine/base/worker_pool.h"

#include <algorithm>

namespace engine {

size_t WorkerPool::defaultThreadCount() {
    // The count may be 0 when unknown, which gives 1 thread; 8 cores give 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

WorkerPool::WorkerPool(size_t threads) : m_wanted(std::max<size_t>(1, threads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void WorkerPool::post(Task task) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // Each post adds a thread until m_wanted is reached.
        if (m_threads.size() < m_wanted) m_threads.emplace_back([this] { work(); });
    }
    m_wake.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty()) return;  // stopping, and nothing is left
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs outside the lock, so other threads can post and take tasks meanwhile.
        task();
    }
}

}  // namespace engine
