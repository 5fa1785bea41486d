// The open options a proposal decides for a statement file: the layout of
// its fields, the header line, the lines before the header and the
// encoding; and how they are written on the command line ("csv", "tab",
// "fixed", "delimited:C"; "auto", "utf-8", "gb18030", "utf-16le",
// "utf-16be") and in the file's section of "Schema.ini".
#pragma once

#include "statement/StatementLayout.h"

#include <string>
#include <string_view>

namespace brevantor::proposal {

struct ProposedOptions {
    statement::FieldLayout fields = statement::FieldLayout::CsvDelimited;
    char16_t separator = u',';  // of FieldLayout::Delimited
    bool header = false;
    int skipLines = 0;
    statement::CharacterSet characterSet = statement::CharacterSet::Automatic;

    bool operator==(const ProposedOptions&) const = default;
};

/// The --format text of the options: "csv", "tab", "fixed" or "delimited:" + C.
std::string formatText(const ProposedOptions& options);

/// The --encoding text: "auto", "utf-8", "gb18030", "utf-16le" or "utf-16be".
std::string encodingText(statement::CharacterSet characterSet);

/// The open options guessed from the file's first bytes alone (at most the
/// first 256 KB are looked at): what proposeScheme decides before it reads
/// the table, for a dialog that fills its controls with them.
ProposedOptions sniffOptions(std::string_view bytes);

/// The layout the reader reads the file under with these options (no col
/// lines: the reader learns the columns as the first preparation pass does).
statement::StatementLayout layoutOf(const ProposedOptions& options);

}  // namespace brevantor::proposal
