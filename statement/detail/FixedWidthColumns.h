// Splitting a "固定长度" (fixed-length) statement file. The component writes
// no widths for it, so the columns are inferred from the text itself:
//
//  - positions are display columns, counted as in the bank's GBK file: one
//    for an ASCII character, two for every other character (a Chinese
//    character is two columns wide; a surrogate pair counts two in all);
//  - a display column is a gap when every line (the header line included)
//    has a blank there or ends before it; only U+0020 is a blank;
//  - each maximal run of non-gap display columns is one field, so a field is
//    separated from the next by at least one column that is blank in every
//    line and a character can never be cut in two;
//  - a value is the characters that start inside its field, without the
//    padding blanks around them; nothing there is null;
//  - blank lines (only blanks) yield no row and take no part in the
//    inference;
//  - when every col line of the file's section carries " width w", those
//    widths (display columns, from the start of the line) are used instead
//    and characters after the last field are not read.
#pragma once

#include "statement/detail/TableBuilder.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::statement {

/// A field of a fixed-length file: display columns [begin, end).
struct FixedSpan {
    std::size_t begin;
    std::size_t end;
};

/// The display width of one UTF-16 unit (a low surrogate adds nothing).
inline std::size_t displayWidth(char16_t c) {
    if (c < 0x80) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 0;
    return 2;
}

/// The fields of a fixed-length text under the inference rule above.
std::vector<FixedSpan> inferFixedSpans(std::u16string_view text);

/// Spans from declared widths, side by side from column 0.
std::vector<FixedSpan> spansFromWidths(const std::vector<int>& widths);

/// The texts of the first non-blank line under spans, as a header.
std::vector<std::u16string> fixedHeaderTexts(std::u16string_view text, const std::vector<FixedSpan>& spans);

/// Splits text into builder under spans: the header line first when the
/// builder wants one, then one row per non-blank line.
void splitFixed(const char16_t* text, std::size_t size, const std::vector<FixedSpan>& spans, TableBuilder& builder);

}  // namespace brevantor::statement
