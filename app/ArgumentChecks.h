// The checks of single arguments that CLI11 runs while it parses, each saying
// in the program's words what is wrong with the value: a failed check is wrong
// usage (exit 2) before any command touches a file or a store.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace brevantor::cli {

// One of choices, exactly as written.
CLI::Validator oneOf(std::vector<std::string> choices);

// A whole number from 1.
CLI::Validator positiveWhole();

// A scheme name as the name prompt takes it: the spaces at both ends taken
// off; nothing left is refused.
CLI::Validator schemeName();

// A --format the open options dialog has a layout for: csv, tab, fixed or
// delimited:C with one character C.
CLI::Validator statementFormat();

}  // namespace brevantor::cli
