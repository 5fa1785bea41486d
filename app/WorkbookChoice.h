// Excel workbooks on the command line: "file prepare" and "import" given a
// workbook (.xlsx or .xls) convert its sheet (--sheet NAME, else the first)
// into the comma-separated text beside it and go on with that file, read as
// csv, as the open options dialog does.
#pragma once

#include "statement/ReadingOptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace brevantor::cli {

struct Context;

// Adds --sheet NAME to cmd.
CLI::Option* addSheetOption(CLI::App& cmd, std::string& sheet);

// Whether PATH goes the workbook's way (a workbook's name, or --sheet given).
bool isWorkbookRequest(const std::string& path, const std::string& sheet);

// Converts the workbook at path and returns the text file's path, or
// nothing after reporting: wrong usage (exit 2) for --sheet on a text file,
// a --format other than csv or an --encoding other than auto; the
// workbook's refusal (exit 1) otherwise.
std::optional<std::string> convertWorkbookOf(Context& ctx, const std::string& path, const std::string& sheet,
                                             const std::string& format, const statement::ReadingOptions& reading);

}  // namespace brevantor::cli
