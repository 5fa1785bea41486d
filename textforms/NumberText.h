// The one number reader and the one number writer of the system. The formula
// language reads number tokens and number texts with them, the result
// computation uses readNumber as its "numeric" test, and the grid's number
// cells read and write through them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevantor::textforms {

/// Reads a number text. Accepted spellings (regional settings: decimal ".",
/// grouping ",", currency "¥" or "￥"):
///
///     number   := blank* sign? currency? sign? mantissa exponent? blank*
///     mantissa := digits ("." digit*)? | "." digit+
///     digits   := digit+ | digit{1,3} ("," digit{3})+     e.g. 1,234,567
///     exponent := ("E" | "e") sign? digit+                e.g. 1E+15, 2.5e-3
///     sign     := "+" | "-"          (at most one sign in all)
///     blank    := U+0020, tab, no-break space, ideographic space U+3000
///
/// So "50.95", " -3 ", "+.5", "12.", "1,234.50", "¥1,000", "-￥3", "1E+15" are
/// numbers; "", "-", ".", "1,23", "1 000", "0x10", "1e", "--1", "Inf", "NaN"
/// are not. A value beyond the range of a double is not a number either.
std::optional<double> readNumber(std::u16string_view text);

/// Writes a number as the system stores it in texts: at most 15 significant
/// digits, no trailing zeros, no grouping, "-" for negatives, "0" for zero
/// (also -0). Magnitudes from 0.0001 up to below 1E+15 are written in plain
/// decimals ("50.95", "3", "-0.25", "0.0001", "123456789012345"); others in
/// exponent form with at least two exponent digits ("1E+15", "1.5E-07").
/// readNumber reads every such text back to the value rounded to 15 digits.
std::u16string numberText(double value);

}  // namespace brevantor::textforms
