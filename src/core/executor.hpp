#pragma once
// Where command tasks run: a fixed pool of workers, the UI thread of a front end,
// or inline (unit tests, so dispatch is deterministic).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lyrova {

class Executor {
public:
    virtual ~Executor() = default;
    virtual void post(std::function<void()> task) = 0;
};

class InlineExecutor final : public Executor {
public:
    void post(std::function<void()> task) override { task(); }
};

class ThreadPool final : public Executor {
public:
    explicit ThreadPool(unsigned workers);
    ~ThreadPool() override;  // finishes queued tasks, then joins
    void post(std::function<void()> task) override;

private:
    void work();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace lyrova
