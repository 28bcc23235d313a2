// WorkerPool: a few threads that run posted tasks in posting order (each task on whichever thread
// is free). Threads start with the first task. The destructor runs what is still queued, then
// joins. Tasks must not touch main-thread state; they hand results back themselves (a future, a
// flag under a lock, or the MainThreadQueue).
// Depends on the standard library only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    using Task = std::function<void()>;

    // A small pool for this machine: one thread fewer than its cores, at most four.
    static size_t defaultThreadCount();

    explicit WorkerPool(size_t threads = defaultThreadCount());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(Task task);
    size_t threadCount() const { return m_wanted; }

private:
    void work();

    const size_t m_wanted;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

}  // namespace engine
