#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/loopback_http.hpp"

using namespace std::chrono_literals;
using lyrova::http::WorkerPool;

// Two tasks posted in a row while one thread is idle: the second must not wait for the first,
// which may be a song's stream the player stopped reading for hours. Each round leaves one
// more idle thread, so every round posts one task more than there are idle threads.
TEST(WorkerPool, ATaskNeverWaitsBehindALongOne) {
    auto* pool = new WorkerPool(64);  // its threads never end: it lives as long as the process
    for (std::size_t round = 1; round <= 8; ++round) {
        std::size_t idle = pool->idleWorkers();
        std::promise<void> lastRan;
        auto ran = lastRan.get_future().share();
        std::vector<std::future<std::future_status>> held;
        for (std::size_t i = 0; i < idle; ++i) {
            auto holding = std::make_shared<std::promise<std::future_status>>();
            held.push_back(holding->get_future());
            pool->post([ran, holding] { holding->set_value(ran.wait_for(30s)); });
        }
        pool->post([&lastRan] { lastRan.set_value(); });
        for (auto& h : held) EXPECT_EQ(h.get(), std::future_status::ready) << "round " << round << " with " << idle << " idle";
        ran.wait();
        while (pool->idleWorkers() < idle + 1) std::this_thread::yield();
    }
}
