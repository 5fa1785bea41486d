// Running the brevantor program as a script runs it: the arguments quoted for
// the shell, stdout captured whole, stderr left out, the exit status taken.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace brevantor::testing {

struct ProgramRun {
    int status = -1;     // the exit status; -1 when the program did not exit
    std::string output;  // everything it wrote on stdout
};

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs BREVANTOR_PROGRAM with args (and stdin from /dev/null).
inline ProgramRun runProgram(const std::vector<std::string>& args) {
    std::string command = shellQuoted(BREVANTOR_PROGRAM);
    for (const auto& a : args) command += " " + shellQuoted(a);
    command += " 2>/dev/null </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run;
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace brevantor::testing
