// Child processes for the tests that need several writers at once or a
// writer to kill: each child runs a function once the parent says go, and
// ends with the function's exit status (1 when it threw). Children use no
// object of the parent's: each opens its own suite and store.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace brevantor::suite::testing {

class ChildProcesses {
public:
    ChildProcesses() {
        if (pipe(start_) != 0) std::perror("pipe");
    }
    ~ChildProcesses() {
        release();
        for (pid_t child : children_) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    // Forks a child that waits for go(), then runs body.
    pid_t spawn(const std::function<int()>& body) {
        const pid_t child = fork();
        if (child == 0) {
            close(start_[1]);
            char go = 0;
            if (read(start_[0], &go, 1) != 1) _exit(3);
            int status = 1;
            try {
                status = body();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child %d: %s\n", static_cast<int>(getpid()), e.what());
            }
            std::fflush(stderr);
            _exit(status);
        }
        if (child > 0) children_.push_back(child);
        return child;
    }

    // Lets every child start at once.
    void go() {
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (write(start_[1], "g", 1) != 1) std::perror("write");
        release();
    }

    // Waits for every child; its exit status, or -signal when a signal ended it.
    std::vector<int> wait() {
        std::vector<int> statuses;
        for (pid_t child : children_) {
            int status = 0;
            waitpid(child, &status, 0);
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
        }
        children_.clear();
        return statuses;
    }

private:
    void release() {
        for (int& end : start_)
            if (end >= 0) {
                close(end);
                end = -1;
            }
    }

    int start_[2] = {-1, -1};
    std::vector<pid_t> children_;
};

}  // namespace brevantor::suite::testing
