// Conversions between the kinds of formula values, shared by the operators,
// the built-in functions and the record table: to whole number, to number,
// to boolean, to date. Each gives std::nullopt when the conversion cannot be
// made; the text form of a value is valueText (FormulaValue.h).
#pragma once

#include "formula/FormulaValue.h"

#include <cstdint>
#include <optional>

namespace brevantor::formula {

/// Rounds to the nearest whole number, a half to the even neighbour
/// (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
double roundHalfEven(double value);

/// To a 32-bit signed integer: a number rounded half to even; a text through
/// readNumber, then rounded; true -1, false 0; a date by its day number; the
/// 16-bit whole number as it is. Fails outside the 32-bit range, for a text
/// that is not a number text, and for the error marker.
std::optional<std::int32_t> toWholeNumber(const FormulaValue& value);

/// To a double: a text must be a number text; true -1, false 0; a date gives
/// its day number.
std::optional<double> toNumber(const FormulaValue& value);

/// To a boolean: a number is false when 0, true otherwise; a text "true" or
/// "false" in any case gives that boolean, a number text the boolean of its
/// number, any other text fails; a date by its day number.
std::optional<bool> toBoolean(const FormulaValue& value);

/// To a date (a day number): a text through readDate; a number, a 16-bit
/// whole number or a boolean (-1, 0) taken as a day number, which must lie in
/// the date range.
std::optional<double> toDate(const FormulaValue& value);

/// Lower-cases A-Z only; enough for "true" and "false", which have no letter
/// whose case mapping leaves ASCII.
std::u16string lowerAscii(std::u16string_view text);

}  // namespace brevantor::formula
