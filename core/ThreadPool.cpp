// The pool's threads, its queue of jobs and the run that waits for a job;
// see ThreadPool.h.
#include "core/ThreadPool.h"

#include "core/detail/ThreadCount.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace brevantor::core {

// One run: its tasks, how many are taken and finished, and the failure of
// the lowest task that threw. Lives on the caller's stack until the last
// task has finished; its counts are guarded by the pool's mutex.
struct ThreadPool::Job {
    TaskRef task;
    std::size_t tasks = 0;
    std::size_t taken = 0;
    std::size_t finished = 0;
    std::size_t failedTask = std::numeric_limits<std::size_t>::max();
    std::exception_ptr failure;
};

ThreadPool::ThreadPool(unsigned threads) {
    const unsigned own = std::max(threads, 1u) - 1;
    workers_.reserve(own);
    for (unsigned i = 0; i < own; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // the threads started so far do the work
        }
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

ThreadPool& ThreadPool::shared() {
    // Destroyed with the statics of the process, or of the library holding
    // this code when a host unloads it: the threads are joined before the
    // code they run goes away.
    static ThreadPool pool(threadCountFromEnvironment());
    return pool;
}

void ThreadPool::runTasks(std::size_t tasks, TaskRef task) {
    if (tasks == 0) return;
    if (workers_.empty() || tasks == 1) {
        std::exception_ptr failure;
        for (std::size_t i = 0; i < tasks; ++i) {
            try {
                task.call(task.callable, i);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
        return;
    }
    Job job;
    job.task = task;
    job.tasks = tasks;
    std::unique_lock lock(mutex_);
    queue_.push_back(&job);
    // One thread woken for each task the caller does not take first.
    const std::size_t helpers = std::min<std::size_t>(tasks - 1, workers_.size());
    for (std::size_t i = 0; i < helpers; ++i) wake_.notify_one();
    if (waiting_ > 0) finished_.notify_all();  // callers waiting for their own jobs may take these tasks too
    while (job.taken < job.tasks) runTaken(job, take(job), lock);
    // Every task taken, some still running elsewhere: the caller takes tasks
    // of the other jobs queued meanwhile (those its own tasks' threads run
    // inside them, say) instead of sleeping while they wait for a thread.
    for (;;) {
        if (job.finished == job.tasks) break;
        if (!queue_.empty()) {
            Job& other = *queue_.front();
            runTaken(other, take(other), lock);
            continue;
        }
        ++waiting_;
        finished_.wait(lock, [&] { return job.finished == job.tasks || !queue_.empty(); });
        --waiting_;
    }
    if (job.failure) std::rethrow_exception(job.failure);
}

void ThreadPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and every queued task taken
        Job& job = *queue_.front();
        runTaken(job, take(job), lock);
    }
}

std::size_t ThreadPool::take(Job& job) {
    const std::size_t i = job.taken++;
    if (job.taken == job.tasks) queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
    return i;
}

void ThreadPool::runTaken(Job& job, std::size_t i, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::exception_ptr failure;
    try {
        job.task.call(job.task.callable, i);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    if (failure && i < job.failedTask) {
        job.failedTask = i;
        job.failure = std::move(failure);
    }
    // The caller may return as soon as it sees the count; the job is not
    // touched after this, and the notice is given under the lock.
    if (++job.finished == job.tasks) finished_.notify_all();
}

}  // namespace brevantor::core
