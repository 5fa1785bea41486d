// Starting the converting process and reading how it ended; see
// ConverterProcess.h.
#include "conversion/detail/ConverterProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brevantor::conversion {

namespace {

constexpr const char* kProgramName = "brevantor-convert";
// An answer is a few sheet names or a message.
constexpr std::size_t kMostAnswer = std::size_t(1) << 20;

bool executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// A descriptor that closes itself.
struct Descriptor {
    int fd = -1;
    ~Descriptor() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// A copy of fd at 10 or above, so that placing the copies at 1 and 3 in the
// new process never overwrites one with the other.
int highCopy(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 10); }

}  // namespace

std::string workbookConverterProgram() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&workbookConverterProgram), &info) != 0 && info.dli_fname) {
        std::string module = info.dli_fname;
        const std::size_t slash = module.rfind('/');
        if (slash != std::string::npos) {
            const std::string beside = module.substr(0, slash + 1) + kProgramName;
            if (executable(beside)) return beside;
        }
    }
#ifdef BREVANTOR_CONVERTER_IN_BUILD
    if (executable(BREVANTOR_CONVERTER_IN_BUILD)) return BREVANTOR_CONVERTER_IN_BUILD;
#endif
    throw WorkbookError(std::string("找不到转换工作簿的程序") + kProgramName + ",请重新安装!");
}

std::string runWorkbookConverter(const std::vector<std::string>& arguments, const std::string& path,
                                 const WorkbookLimits& limits, int textFd) {
    const std::string program = workbookConverterProgram();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throwDamagedWorkbook(path);
    Descriptor reading{ends[0]}, writing{ends[1]};
    Descriptor answerCopy{highCopy(writing.fd)}, textCopy{textFd >= 0 ? highCopy(textFd) : -1};
    if (answerCopy.fd < 0 || (textFd >= 0 && textCopy.fd < 0)) throwDamagedWorkbook(path);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answerCopy.fd, 1);
    if (textFd >= 0) posix_spawn_file_actions_adddup2(&actions, textCopy.fd, 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, textFd >= 0 ? 4 : 3);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writing.reset();
    answerCopy.reset();
    textCopy.reset();
    if (started != 0) throwDamagedWorkbook(path);

    // The answer, read until the process closes its end, within the clock's
    // bound; a process past it is stopped.
    std::string answer;
    bool timedOut = false, tooLong = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3 * limits.mostSeconds + 5);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wanted{reading.fd, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(reading.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.size() > kMostAnswer) {
            tooLong = true;
            break;
        }
    }
    if (timedOut || tooLong) ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    if (timedOut) throwWorkbookTimeExceeded(path, limits);
    if (WIFEXITED(status) && !answer.empty() && !tooLong) {
        const int code = WEXITSTATUS(status);
        if (code == 0 && answer[0] == 'O') return answer.substr(1);
        if (code == 1 && answer[0] == 'E') throw WorkbookError(answer.substr(1));
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const double seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (signal == SIGXCPU || (signal == SIGKILL && seconds >= 0.9 * limits.mostSeconds))
            throwWorkbookTimeExceeded(path, limits);
    }
    throwDamagedWorkbook(path);
}

}  // namespace brevantor::conversion
