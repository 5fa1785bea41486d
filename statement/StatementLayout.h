// How a statement file is laid out, as its section of "Schema.ini" declares
// it: header line or not, one of the four field layouts, the reading options,
// and the columns that the second preparation pass wrote (none before it).
// The open options dialog and the command line hand the preparation such a
// value; its text in the section is SchemaIni's alone.
#pragma once

#include "statement/ReadingOptions.h"

#include <string>
#include <vector>

namespace brevantor::statement {

enum class FieldLayout {
    CsvDelimited,  // "Format=CSVDelimited": separated by commas
    TabDelimited,  // "Format=TabDelimited": separated by tabs
    FixedLength,   // "Format=FixedLength": fixed-width fields, widths inferred
    Delimited,     // "Format=Delimited(c)": separated by the character c
};

/// One "col" line: "col" + i + "=" + name + " char", optionally followed by
/// " width " + w (display columns) for a fixed-length file.
struct DeclaredColumn {
    std::u16string name;
    int width = 0;  // 0: no width declared

    bool operator==(const DeclaredColumn&) const = default;
};

struct StatementLayout {
    bool header = false;                   // ColNameHeader=True: the first line names the columns
    FieldLayout fields = FieldLayout::CsvDelimited;
    char16_t separator = u',';             // of the delimited layouts
    std::vector<DeclaredColumn> columns;   // from the col lines, in column order
    ReadingOptions reading;                // SkipLines= and CharacterSet=, when present

    bool delimited() const { return fields != FieldLayout::FixedLength; }
    bool operator==(const StatementLayout&) const = default;
};

/// The layout of a file to prepare: its fields (the separator is the
/// layout's own for CSV and tab, none for fixed length, the given one for
/// Delimited), the header option and the reading options; no columns yet.
StatementLayout layoutOf(FieldLayout fields, bool header, char16_t separator = 0, ReadingOptions reading = {});

}  // namespace brevantor::statement
