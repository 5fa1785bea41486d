// The text of "Schema.ini": rendering one statement file's section exactly as
// the component writes it, finding a file's section, replacing it while the
// sections of other files stay byte for byte, and reading a section into a
// StatementLayout. Pure text work; the file itself is SchemaFile's.
#pragma once

#include "statement/StatementLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::statement {

/// Whether a file name can stand in a section line: no line break, no "]".
bool isSectionName(std::string_view fileName);

/// Whether a layout's lines can stand in a section and be read back: a
/// Delimited separator that is none, a line break or half of a surrogate
/// pair cannot.
bool isWritableLayout(const StatementLayout& layout);

/// The section of one file (UTF-8, every line ending in CR LF):
/// "[" + fileName + "]", the header line "ColNameHeader=True" or
/// "ColNameHeader=False", the format line "Format=CSVDelimited",
/// "Format=TabDelimited", "Format=FixedLength" or "Format=Delimited(c)",
/// the reading options' lines ("SkipLines=" + n when n > 0, then
/// "CharacterSet=" + code page when one is chosen; none for the defaults),
/// then one line per column "col" + i + "=" + name + " char", i = 1 … n.
/// The layout's own columns are not written.
std::string renderSchemaSection(std::string_view fileName, const StatementLayout& layout,
                                const std::vector<std::u16string>& columnNames);

/// The lines under the first section named exactly fileName (letter case
/// counts, as in file names), without their line breaks; std::nullopt when
/// the file has no section.
std::optional<std::vector<std::string>> findSchemaSection(std::string_view ini, std::string_view fileName);

/// ini with every section named fileName taken out and section put where
/// the first of them stood (or appended at the end). Everything else, a
/// leading byte-order mark included, stays as it was.
std::string replaceSchemaSection(std::string_view ini, std::string_view fileName, std::string_view section);

/// Reads a section's lines: ColNameHeader (False when missing), Format
/// (CSVDelimited when missing), SkipLines and CharacterSet (the defaults
/// when missing) and the col lines. Keys ignore letter case.
/// std::nullopt when a header, format or skip value is none of the known
/// ones. A CharacterSet that is not one of the four code pages (ANSI, OEM,
/// as other programs write) leaves the encoding automatic, as it always was.
std::optional<StatementLayout> parseSchemaSection(const std::vector<std::string>& lines);

}  // namespace brevantor::statement
