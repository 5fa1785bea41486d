// PrepareStatementSchema: what the OK button of the open options dialog runs
// to describe a statement file in the "Schema.ini" beside it. Two passes:
// the section with the header and format lines, a first reading that learns
// the columns, and the section again with one col line per column.
#pragma once

#include "core/MessageService.h"
#include "statement/ReaderError.h"
#include "statement/StatementLayout.h"

#include <optional>
#include <string>

namespace brevantor::statement {

inline constexpr const char* kCannotOpenFile = "无法打开文件!";

/// The message shown when "Schema.ini" cannot be written in directory.
std::string cannotWriteMessage(const std::string& directory);

/// The message shown when a file cannot be written in directory because its
/// disk (or the user's share of it) is full.
std::string diskFullMessage(const std::string& directory);

/// Prepares directory + fileName (directory ends in "/") under layout (its
/// header option, fields, separator and reading options; its columns are
/// what the first pass learns). Shows its own warnings through messages
/// (title "岚杉提示") and returns the number of columns on success,
/// std::nullopt on failure. The reading options' lines (none for the
/// defaults) stand after the format line in both passes, and the first pass
/// reads under them.
///
/// Besides the two messages of the passes: a file name that cannot stand in
/// a section line (a line break or "]"), or a Delimited layout whose
/// separator cannot stand in its format line (none, a line break), is
/// refused with "无法打开文件!" before anything is written; bytes
/// that are not valid in a chosen encoding are refused with the reader's
/// message, which names the line, instead of "无法打开文件!"; any other
/// failure shows its own description.
///
/// When the first pass fails on the reader's refusal of a place in the file
/// and cause is given, *cause receives that refusal (its kind, line and
/// offset), whatever message was shown, so that a script can be told where.
std::optional<int> PrepareStatementSchema(const std::string& directory, const std::string& fileName,
                                          const StatementLayout& layout, core::MessageService& messages,
                                          std::optional<ReaderError>* cause = nullptr);

}  // namespace brevantor::statement
