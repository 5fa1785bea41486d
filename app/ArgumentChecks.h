// The checks of single arguments that CLI11 runs while it parses, each saying
// in the program's words what is wrong with the value: a failed check is wrong
// usage (exit 2) before any command touches a file or a store.
#pragma once

#include <CLI/CLI.hpp>

#include <limits>
#include <string>
#include <vector>

namespace brevantor::cli {

// One of choices, exactly as written.
CLI::Validator oneOf(std::vector<std::string> choices);

// A whole number from 1 to maximum, written in decimal digits (a text that is
// no number at all is left to CLI11's conversion and its message).
CLI::Validator positiveWhole(long long maximum = std::numeric_limits<int>::max());

// A name as the name prompt takes it: the spaces at both ends taken off;
// nothing left is refused with blankRefusal.
CLI::Validator trimmedName(std::string blankRefusal);

// A scheme name, trimmed as trimmedName does.
CLI::Validator schemeName();

// A --format the open options dialog has a layout for: csv, tab, fixed or
// delimited:C with one character C.
CLI::Validator statementFormat();

}  // namespace brevantor::cli
