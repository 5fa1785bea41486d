// Running the brevantor program as a script runs it: the arguments quoted for
// the shell, stdout captured whole, stderr left out, the exit status taken.
#pragma once

#include "ShellCommand.h"

#include <string>
#include <vector>

namespace brevantor::testing {

using ProgramRun = ShellRun;

// Runs BREVANTOR_PROGRAM with args (and stdin from /dev/null).
inline ProgramRun runProgram(const std::vector<std::string>& args) {
    std::string command = shellQuoted(BREVANTOR_PROGRAM);
    for (const auto& a : args) command += " " + shellQuoted(a);
    return runShell(command + " 2>/dev/null </dev/null");
}

}  // namespace brevantor::testing
