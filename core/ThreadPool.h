// A pool of threads for bulk work that is cut into tasks over ranges: run(n,
// task) calls task(0) … task(n - 1), each once, on the pool's threads and on
// the calling thread, and returns when all have returned. Starting a thread
// costs more than evaluating a few thousand rows, so the threads are started
// once and kept.
//
// The process shares one pool (shared()), created on first use with
// threadCountFromEnvironment() threads, the caller's counted: a pool of one
// has no thread of its own and runs every task on the caller. Its threads
// are joined when the process's statics are destroyed (at exit, or when a
// host unloads libbrevantor.so), after the tasks they have taken.
//
// The caller takes tasks of its own run while any are left, so a task may
// run the pool again, and several threads may run it at once; once all of
// its own are taken, it takes tasks of the other runs queued until its own
// have returned, so that a run inside a task of another never waits for a
// thread that sleeps.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace brevantor::core {

class ThreadPool {
public:
    // A pool of `threads` threads in all: threads - 1 of its own and the
    // caller (0 counts as 1). Fewer when the system refuses to start more.
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process's pool.
    static ThreadPool& shared();

    // The threads a run may use at once, the caller's counted.
    unsigned threadCount() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Calls task(i) for every i in [0, tasks), each once, and returns when
    // all have returned. Every task runs even when one throws; the exception
    // of the lowest i that threw is then rethrown here.
    template <class Task>
    void run(std::size_t tasks, Task&& task) {
        using Callable = std::remove_reference_t<Task>;
        runTasks(tasks, TaskRef{const_cast<void*>(static_cast<const void*>(std::addressof(task))),
                                [](void* callable, std::size_t i) { (*static_cast<Callable*>(callable))(i); }});
    }

private:
    struct TaskRef {
        void* callable;
        void (*call)(void* callable, std::size_t i);
    };
    struct Job;

    void runTasks(std::size_t tasks, TaskRef task);
    void work();
    // Task i of job, taken by the caller holding `lock`; the lock is let go
    // while it runs and held again when it returns.
    void runTaken(Job& job, std::size_t i, std::unique_lock<std::mutex>& lock);
    // The next task of a queued job; the job leaves the queue with its last.
    std::size_t take(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;      // a job was queued, or the pool stops
    std::condition_variable finished_;  // the last task of a job returned, or a job was queued while callers wait
    std::size_t waiting_ = 0;           // callers waiting for the last tasks of their jobs
    std::deque<Job*> queue_;            // jobs with tasks not yet taken, oldest first
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace brevantor::core
