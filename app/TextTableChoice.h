// Files that become a text table on the command line: "file prepare" and
// "import" given such a file (an Excel workbook, .xlsx or .xls) convert its
// table (--sheet NAME, else the first) into the comma-separated text beside
// it and go on with that file, read as csv, as the open options dialog does.
#pragma once

#include "statement/ReadingOptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace brevantor::cli {

struct Context;

// Adds --sheet NAME to cmd.
CLI::Option* addSheetOption(CLI::App& cmd, std::string& sheet);

// Whether PATH goes the conversion's way (a file of a kind that becomes a
// text table, or --sheet given).
bool isConversionRequest(const std::string& path, const std::string& sheet);

// Converts the file at path and returns the text file's path, or nothing
// after reporting: wrong usage (exit 2) for --sheet on a text file, a
// --format or an --encoding other than the one the file's kind decides; the
// kind's refusal (exit 1) otherwise.
std::optional<std::string> convertToTextOf(Context& ctx, const std::string& path, const std::string& sheet,
                                           const std::string& format, const statement::ReadingOptions& reading);

}  // namespace brevantor::cli
