/*
 * Runs posted tasks on a fixed set of threads that share one queue, guarded by a mutex. Posting
 * queues a task and wakes one worker, which runs it outside the lock so others can go on.
 * Destruction raises a flag, wakes all workers and joins them.
 */
#include "core/executor.hpp"

#include <cstdio>
#include <exception>

namespace lyrova {

ThreadPool::ThreadPool(unsigned workers) {
    if (workers == 0) workers = 1;
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void ThreadPool::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Reached with an empty queue only when stopping; while tasks remain, workers keep
            // taking them.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // A task must never take a worker down with it.
        try {
            task();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lyrova: task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "lyrova: task failed\n");
        }
    }
}

}  // namespace lyrova
