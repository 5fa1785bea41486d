// The words of wrong usage: a parse failure of CLI11 said again in the
// program's own Chinese, naming the option, argument, command or value that is
// wrong and the --help of the command it was given to.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace brevantor::cli {

// The command the parse reached: the last subcommand chosen on the way down
// from program (program itself when none was).
const CLI::App* runningCommand(const CLI::App& program);

// "brevantor scheme add": the names from the program down to command.
std::string commandPath(const CLI::App& command);

// "请运行 brevantor scheme add --help 查看用法。"
std::string helpPointer(const CLI::App* command);

// What went wrong in failure, with the help pointer of the command the parse
// reached under program. Fits CLI::App::failure_message.
std::string usageMessage(const CLI::App* program, const CLI::Error& failure);

}  // namespace brevantor::cli
