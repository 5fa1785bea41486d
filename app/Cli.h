// Shared plumbing of the brevantor command line: the context every command
// group sees, and the one way results leave the program (one JSON document on
// stdout; exit 0 done, 1 refused or failed, 2 wrong usage).
#pragma once

#include "statement/ReaderError.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <exception>
#include <string>

namespace brevantor::cli {

enum ExitStatus { kDone = 0, kFailed = 1, kUsage = 2 };

struct Context {
    std::string store;                  // --store URL or BREVANTOR_STORE; empty means the default
    int exitStatus = kDone;             // set by the command that ran
    const CLI::App* program = nullptr;  // the whole command line, to name the command that runs
};

// Prints one JSON document (UTF-8, one line) on stdout.
void printJson(const nlohmann::ordered_json& document);

// The checks of failures that no command foresaw: a failure of the suite (a
// store operation, one of its objects) and any other failure of the program.
inline constexpr const char* kSuiteFailureCheck = "suite failure";
inline constexpr const char* kFailureCheck = "failure";
// The check of wrong usage (exit 2).
inline constexpr const char* kUsageCheck = "usage";

// Prints {"ok":false,"message":M,"check":C} and marks the run as failed
// (exit 1). Every refusal names its check, so that a script can tell them
// apart without reading the message.
void fail(Context& ctx, const std::string& message, const std::string& check);

// A failure caught by a command: a Refusal with its check, a refusal of the
// statement reader as failWithReaderRefusal answers it, a run-time error of
// the suite as "suite failure", anything else as "failure".
void fail(Context& ctx, const std::exception& failure);

// message with the reader's refusal behind it: the "line" it lies on, its
// kind's short name as "check" ("unclosed quote") and the "offset" of its
// first byte, where the refusal has a place in the file.
void failWithReaderRefusal(Context& ctx, const std::string& message, const statement::ReaderError& refusal);

// Reports wrong usage as {"ok":false,"message":M,"check":"usage"} on stdout and the message
// on stderr, and marks the run (exit 2). M is message followed by where the
// running command's usage is shown (its --help).
void usageError(Context& ctx, const std::string& message);

// The same with M exactly as given (a parse failure's text already names the
// command's --help).
void reportUsage(Context& ctx, const std::string& message);

// The store URL in effect: --store, else BREVANTOR_STORE, else the default
// file under $XDG_DATA_HOME/brevantor/.
std::string effectiveStore(const Context& ctx);

// Command groups; each adds its subcommands to the program.
void addSuiteCommands(CLI::App& app, Context& ctx);
void addSchemeCommands(CLI::App& app, Context& ctx);
void addLinesCommands(CLI::App& app, Context& ctx);
void addFormulaCommands(CLI::App& app, Context& ctx);
void addGuiCommands(CLI::App& app, Context& ctx);
void addFileCommands(CLI::App& app, Context& ctx);
void addImportCommands(CLI::App& app, Context& ctx);
void addPostingCommands(CLI::App& app, Context& ctx);

}  // namespace brevantor::cli
