// Running a command through the shell as a script does, for the tests that
// run whole programs: a word quoted for the shell, and a run whose stdout is
// captured whole (the command says where stderr and stdin go).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace brevantor::testing {

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ShellRun {
    int status = -1;     // the exit status; -1 when the command did not exit
    std::string output;  // everything it wrote on stdout
};

// Reads the rest of a started command's stdout and waits for it.
inline ShellRun finishShell(FILE* pipe) {
    ShellRun run;
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline ShellRun runShell(const std::string& command) { return finishShell(popen(command.c_str(), "r")); }

}  // namespace brevantor::testing
