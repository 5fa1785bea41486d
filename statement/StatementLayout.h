// How a statement file is laid out, as its section of "Schema.ini" declares
// it: header line or not, one of the four field layouts, and the columns that
// the second preparation pass wrote (none before it).
#pragma once

#include "statement/ReadingOptions.h"

#include <optional>
#include <string>
#include <string_view>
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
};

struct StatementLayout {
    bool header = false;                   // ColNameHeader=True: the first line names the columns
    FieldLayout fields = FieldLayout::CsvDelimited;
    char16_t separator = u',';             // of the delimited layouts
    std::vector<DeclaredColumn> columns;   // from the col lines, in column order
    ReadingOptions reading;                // SkipLines= and CharacterSet=, when present

    bool delimited() const { return fields != FieldLayout::FixedLength; }
};

/// The value of a "ColNameHeader=" line: True or False, letter case ignored.
std::optional<bool> parseHeaderValue(std::u16string_view value);

/// The value of a "Format=" line into layout.fields and layout.separator;
/// false when it is none of the four (Delimited takes exactly one character
/// of the Basic Multilingual Plane, which may be a blank but not a line break).
bool parseFormatValue(std::u16string_view value, StatementLayout& layout);

}  // namespace brevantor::statement
