// Starting the converting process and reading how it ended; see
// ConverterProcess.h.
#include "conversion/detail/ConverterProcess.h"

#include "conversion/detail/PendingTextFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a reader in a helper process and turns the way it ended into a result or a refusal. The
// three functions ending in InConverter build an argument list, pass it to runConverter and decode
// what comes back: names, an index, or bare success. The helper answers on descriptor 1 with a
// leading O for success or E for a refusal's message, and gets the text file, when there is one,
// as descriptor 3. Refusals throw, so the code after one is not reached.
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
        // Makes a second reset or the destructor harmless; the old number may by then belong to
        // another open file.
        fd = -1;
    }
};

// A copy of fd at 10 or above, so that placing the copies at 1 and 3 in the
// new process never overwrites one with the other.
int highCopy(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 10); }

// The reader and the limits as the converting process takes them, after
// its mode and the file's path.
std::vector<std::string> readerArguments(const char* mode, const std::string& path, const TableReader& reader,
                                         const WorkbookLimits& limits) {
    return {mode,         path,
            "--kind",     std::string(reader.readerName()),
            "--expanded", std::to_string(limits.mostExpandedBytes),
            "--text",     std::to_string(limits.mostTextBytes),
            "--memory",   std::to_string(limits.mostMemoryBytes),
            "--seconds",  std::to_string(limits.mostSeconds)};
}

// Runs the helper with arguments (after the program's name) for the file
// at path, handing it textFd (or none when -1), and returns what it
// answered; refuses as ConverterProcess.h says.
std::string runConverter(const std::vector<std::string>& arguments, const std::string& path,
                         const WorkbookLimits& limits, int textFd, const ConverterRefusals& refusals);

}  // namespace

std::string converterProgram(const ConverterRefusals& refusals) {
    Dl_info info{};
    // The address of this very function tells which module holds it, so the helper is sought
    // beside that library or program: /opt/a/lib/x.so gives /opt/a/lib/brevantor-convert.
    if (::dladdr(reinterpret_cast<void*>(&converterProgram), &info) != 0 && info.dli_fname) {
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
    refusals.programMissing(kProgramName);
}

namespace {

std::string runConverter(const std::vector<std::string>& arguments, const std::string& path,
                         const WorkbookLimits& limits, int textFd, const ConverterRefusals& refusals) {
    const std::string program = converterProgram(refusals);
    int ends[2];
    // Both ends close on exec; the new process keeps only the copies placed by the file actions
    // below.
    if (::pipe2(ends, O_CLOEXEC) != 0) refusals.damaged(path);
    Descriptor reading{ends[0]}, writing{ends[1]};
    Descriptor answerCopy{highCopy(writing.fd)}, textCopy{textFd >= 0 ? highCopy(textFd) : -1};
    if (answerCopy.fd < 0 || (textFd >= 0 && textCopy.fd < 0)) refusals.damaged(path);

    posix_spawn_file_actions_t actions;
    // The actions run in the new process in the order added. The last one closes everything from 4
    // up, or from 3 without a text, so it must follow the dup2 calls whose high sources it closes
    // too.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answerCopy.fd, 1);
    if (textFd >= 0) posix_spawn_file_actions_adddup2(&actions, textCopy.fd, 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, textFd >= 0 ? 4 : 3);
    // These pointers borrow from program and arguments, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a writing end, read never reports the end of the answer and the loop
    // would run to its deadline.
    writing.reset();
    answerCopy.reset();
    textCopy.reset();
    if (started != 0) refusals.damaged(path);

    // The answer, read until the process closes its end, within the clock's
    // bound; a process past it is stopped.
    std::string answer;
    bool timedOut = false, tooLong = false;
    // Wall-clock time, looser than the processor-time limit because waiting counts here: 60
    // seconds allow 3 × 60 + 5 = 185.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3 * limits.mostSeconds + 5);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wanted{reading.fd, POLLIN, 0};
        // Waits a second at most, then looks at the deadline again; the cap also keeps the value
        // within an int.
        const int ready = ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(reading.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the writing end is closed; after an error too, the exit status below decides.
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.size() > kMostAnswer) {
            tooLong = true;
            break;
        }
    }
    // Must come before the wait, which could otherwise block on a process that is still running or
    // stuck writing to a full pipe.
    if (timedOut || tooLong) ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    // Tested before the status, since the SIGKILL sent above would otherwise pass for a damaged
    // file.
    if (timedOut) refusals.timeExceeded(path, limits);
    // Exit code and first letter must agree: code 0 with "O2" returns "2", while code 0 with an E
    // falls through to damaged.
    if (WIFEXITED(status) && !answer.empty() && !tooLong) {
        const int code = WEXITSTATUS(status);
        if (code == 0 && answer[0] == 'O') return answer.substr(1);
        if (code == 1 && answer[0] == 'E') refusals.refuse(answer.substr(1));
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const double seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        // SIGKILL can have other causes, so the processor time used decides: under a limit of 60
        // seconds, a kill after 54 or more counts as time exceeded, one after 3 as damage.
        if (signal == SIGXCPU || (signal == SIGKILL && seconds >= 0.9 * limits.mostSeconds))
            refusals.timeExceeded(path, limits);
    }
    refusals.damaged(path);
}

}  // namespace

std::vector<std::string> tablesInConverter(const TableReader& reader, const std::string& path,
                                           const WorkbookLimits& limits) {
    const std::string answer =
        runConverter(readerArguments("sheets", path, reader, limits), path, limits, -1, reader.refusals());
    std::vector<std::string> names;
    // Each name ends with a NUL, so "A\0B\0" gives A and B, an empty answer gives no names, and a
    // tail without its NUL is refused as cut off.
    for (std::size_t from = 0; from < answer.size();) {
        const std::size_t end = answer.find('\0', from);
        if (end == std::string::npos) reader.refusals().damaged(path);
        names.push_back(answer.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

std::size_t defaultTableInConverter(const TableReader& reader, const std::string& path, const WorkbookLimits& limits) {
    const std::string answer =
        runConverter(readerArguments("default", path, reader, limits), path, limits, -1, reader.refusals());
    std::size_t table = 0;
    for (const char c : answer) {
        // The bound is tested before multiplying, so table is at most 2^40 here and the next step
        // fits 64 bits. An empty answer yields 0.
        if (c < '0' || c > '9' || table > (std::size_t(1) << 40)) reader.refusals().damaged(path);
        table = table * 10 + static_cast<std::size_t>(c - '0');
    }
    return table;
}

void convertInConverter(const TableReader& reader, const std::string& directory, const std::string& fileName,
                        const std::string& textName, const std::string& table, const WorkbookLimits& limits) {
    // Joined as they stand, so directory must end with its own separator.
    const std::string path = directory + fileName;
    // The text is no more readable than the file; a file that cannot be
    // looked at is refused by its reader in the process.
    struct stat info {};
    const mode_t mode = ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0666) : 0600;
    PendingTextFile text(directory, directory + textName, mode, reader.refusals());
    std::vector<std::string> arguments = readerArguments("convert", path, reader, limits);
    for (const char* argument : {"--sheet", table.c_str(), "--directory", directory.c_str()})
        arguments.emplace_back(argument);
    runConverter(arguments, path, limits, text.fd(), reader.refusals());
    // Reached only when the helper reported success, because runConverter throws otherwise.
    text.commit();
}

}  // namespace brevantor::conversion
