// The pool of threads: every task of a run once, whatever the pool's size
// and the run's task count; the lowest task's exception back at the caller
// after every task ran; many runs in turn, runs from several threads at once
// and runs from inside a task; a caller whose tasks are all taken runs the
// tasks of a run queued inside one of them; a pool of one on the caller
// alone.
#include "core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using brevantor::core::ThreadPool;

namespace {

constexpr unsigned kPoolSizes[] = {1, 2, 3, 7, 16};

// How many times each task ran.
std::vector<int> timesRun(ThreadPool& pool, std::size_t tasks) {
    std::vector<std::atomic<int>> counts(tasks);
    pool.run(tasks, [&](std::size_t i) { counts[i].fetch_add(1); });
    return std::vector<int>(counts.begin(), counts.end());
}

}  // namespace

TEST(ThreadPool, RunsEveryTaskOnce) {
    for (const unsigned size : kPoolSizes) {
        ThreadPool pool(size);
        EXPECT_EQ(pool.threadCount(), size);
        for (const std::size_t tasks : {0, 1, 2, 3, 7, 16, 100}) {
            const std::vector<int> counts = timesRun(pool, tasks);
            EXPECT_EQ(counts, std::vector<int>(tasks, 1)) << size << " threads, " << tasks << " tasks";
        }
    }
}

TEST(ThreadPool, ZeroTasksCallNothing) {
    ThreadPool pool(4);
    bool called = false;
    pool.run(0, [&](std::size_t) { called = true; });
    EXPECT_FALSE(called);
}

TEST(ThreadPool, TheLowestFailingTaskIsRethrownAfterAllRan) {
    for (const unsigned size : kPoolSizes) {
        ThreadPool pool(size);
        for (const std::size_t tasks : {1, 5, 16, 40}) {
            std::vector<std::atomic<int>> counts(tasks);
            // Tasks 3, 4 and the last fail; the higher ones may fail first.
            auto failing = [&](std::size_t i) {
                counts[i].fetch_add(1);
                if (i == 3 || i == 4 || i + 1 == tasks) throw std::runtime_error("task " + std::to_string(i));
            };
            std::string caught;
            try {
                pool.run(tasks, failing);
            } catch (const std::runtime_error& failure) {
                caught = failure.what();
            }
            EXPECT_EQ(caught, "task " + std::to_string(tasks > 3 ? 3 : tasks - 1)) << size << " threads";
            for (std::size_t i = 0; i < tasks; ++i) EXPECT_EQ(counts[i].load(), 1) << "task " << i;
        }
    }
}

TEST(ThreadPool, ServesManyRunsInTurnAndAfterAFailure) {
    ThreadPool pool(7);
    std::atomic<long> sum = 0;
    for (int round = 0; round < 2000; ++round) {
        if (round % 500 == 1) {
            EXPECT_THROW(pool.run(9, [](std::size_t) { throw std::logic_error("x"); }), std::logic_error);
        }
        pool.run(9, [&](std::size_t i) { sum += static_cast<long>(i) + 1; });
    }
    EXPECT_EQ(sum.load(), 2000L * 45);
}

TEST(ThreadPool, RunsFromSeveralThreadsAndFromInsideATask) {
    ThreadPool pool(3);
    constexpr int kCallers = 6;
    std::vector<long> sums(kCallers, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < 50; ++round) {
                // Each outer task runs an inner run of its own on the same pool.
                std::vector<long> inner(4, 0);
                pool.run(inner.size(), [&](std::size_t i) {
                    std::atomic<long> part = 0;
                    pool.run(5, [&](std::size_t j) { part += static_cast<long>(i * 5 + j); });
                    inner[i] = part;
                });
                for (long part : inner) sums[static_cast<std::size_t>(c)] += part;
            }
        });
    for (std::thread& caller : callers) caller.join();
    for (long sum : sums) EXPECT_EQ(sum, 50L * 190);  // 0 + 1 + … + 19 each round
}

TEST(ThreadPool, ACallerWaitingForItsRunTakesTheTasksOfARunInsideIt) {
    // A pool of two: the caller's outer task 0 returns once outer task 1 has
    // begun on the pool's thread, which runs an inner run whose task 0 (on
    // the pool's thread, the inner run's caller) waits for its task 1. Only
    // the outer caller is left to take that one; a caller that slept until
    // its own run returned would leave it waiting (the wait ends after a
    // bound only so that the test ends either way).
    ThreadPool pool(2);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool outerBegun = false, secondRan = false;
    std::thread::id secondOn;
    const auto bound = std::chrono::seconds(30);
    pool.run(2, [&](std::size_t outer) {
        std::unique_lock lock(mutex);
        if (outer == 0) {
            changed.wait_for(lock, bound, [&] { return outerBegun; });
            return;
        }
        outerBegun = true;
        changed.notify_all();
        lock.unlock();
        pool.run(2, [&](std::size_t inner) {
            std::unique_lock innerLock(mutex);
            if (inner == 1) {
                secondRan = true;
                secondOn = std::this_thread::get_id();
                changed.notify_all();
                return;
            }
            changed.wait_for(innerLock, bound, [&] { return secondRan; });
        });
    });
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(secondOn, caller);
}

TEST(ThreadPool, APoolOfOneRunsOnTheCallerInOrder) {
    for (const unsigned size : {0u, 1u}) {
        ThreadPool pool(size);
        EXPECT_EQ(pool.threadCount(), 1u);
        std::vector<std::size_t> order;
        std::vector<std::thread::id> where;
        pool.run(5, [&](std::size_t i) {
            order.push_back(i);
            where.push_back(std::this_thread::get_id());
        });
        EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
        EXPECT_EQ(where, std::vector<std::thread::id>(5, std::this_thread::get_id()));
    }
}

TEST(ThreadPool, ALargerPoolSharesTheTasksOut) {
    ThreadPool pool(4);
    // Every task waits until four are running at once: only four threads
    // together let the run end.
    std::atomic<int> running = 0;
    std::vector<std::thread::id> where(4);
    pool.run(4, [&](std::size_t i) {
        where[i] = std::this_thread::get_id();
        running.fetch_add(1);
        while (running.load() < 4) std::this_thread::yield();
    });
    for (std::size_t i = 0; i < where.size(); ++i)
        for (std::size_t j = i + 1; j < where.size(); ++j) EXPECT_NE(where[i], where[j]);
}
