// "Schema.ini" on disk: reading it beside a statement file, and replacing one
// file's section so that a crash or a full disk never leaves a broken file
// (a temporary file in the same directory, flushed to disk, then renamed over
// the old one).
#pragma once

#include "statement/StatementLayout.h"

#include <optional>
#include <string>
#include <string_view>

namespace brevantor::statement {

/// directory + "Schema.ini"; directory ends in "/" (no separator is added).
std::string schemaPathOf(const std::string& directory);

/// Replaces the section of fileName in directory's "Schema.ini" with section
/// (created when missing), keeping the sections of other files. Returns
/// false when the file cannot be read back, written or put in place; the old
/// file is then unchanged, and *diskFull (when given) says whether it was
/// because the disk, or the user's share of it, is full.
bool writeSchemaSection(const std::string& directory, std::string_view fileName, std::string_view section,
                        bool* diskFull = nullptr);

/// The bytes of directory's "Schema.ini" as they are now, or std::nullopt
/// when there is none (or it cannot be read); what restoreSchemaFile puts back.
std::optional<std::string> schemaFileBytes(const std::string& directory);

/// Puts directory's "Schema.ini" back as schemaFileBytes found it: the same
/// bytes, replaced atomically, or no file when there was none. Returns false
/// when that cannot be done.
bool restoreSchemaFile(const std::string& directory, const std::optional<std::string>& bytes);

/// The layout of fileName from its section of directory's "Schema.ini".
/// Throws core::RuntimeError when there is no such section or it cannot be
/// understood.
StatementLayout readStatementLayout(const std::string& directory, std::string_view fileName);

/// Reads a whole file into memory; std::nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace brevantor::statement
