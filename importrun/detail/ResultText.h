// The text each result column gets from a field's evaluation: the fallbacks
// for a blank formula and a failed evaluation, and the conversion of a value
// by the kind of the column's target field (a date or date text for a date,
// the first 255 characters of the text form for a text, a currency amount
// for an amount).
#pragma once

#include "formula/CompiledValue.h"
#include "formula/FormulaResult.h"
#include "grid/GridCellKind.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brevantor::importrun {

// The text of result column `column` (1..kResultColumnCount); `result` is
// empty for a blank formula.
std::u16string resultText(int column, const formula::FormulaResult* result);

// The same text for a compiled result: `value` is nullptr for a blank
// formula and of kind Error when the evaluation failed. The text is a view
// into the value, a constant, or `arena` (texts made here: dates, amounts).
// With `shownBy`, the kind of the column the text goes into, an amount's
// text is the one that kind shows for it where that is known directly
// ("1234.50" for "1234.5"): entering either gives the same cell; `shownAsIs`,
// when given, then tells whether the text is one that kind shows as it
// stands, held (such an amount, or a date text in the column's own form).
std::u16string_view resultText(int column, const formula::CompiledValue* value, formula::TextArena& arena,
                               const grid::GridCellKind* shownBy = nullptr, bool* shownAsIs = nullptr);

// The amount of a number beyond the currency range, in ten-thousandths: its
// text is "-1", as for a real -1.
inline constexpr std::int64_t kBeyondRangeAmount = -10000;

// The amount the text resultText gives an amount column spells, in
// ten-thousandths, made from the value without that text: 0 for a blank
// formula (`value` nullptr) and for a value that is not numeric,
// kBeyondRangeAmount for a number beyond the currency range, nothing for a
// failed evaluation, whose text is empty.
std::optional<std::int64_t> resultAmount(const formula::CompiledValue* value);

// The day number the text resultText gives the date column reads as, made
// from the value: 0 for the zero date of a blank formula, a failed
// evaluation or a value that is no date. Only a date with a time of day is
// written into `arena` and read back, as its text is.
double resultDayNumber(const formula::CompiledValue* value, formula::TextArena& arena);

// Whether an amount column's value is numeric but beyond the currency range:
// its text is then "-1", which must not be taken for an amount of -1.
bool amountOutOfRange(const formula::CompiledValue& value);

// The text form of an amount column's value, whole, as a refusal names an
// amount no cell holds: a text as the file has it ("1,234,567,890,123.00"),
// a number in its shortest form.
std::u16string amountValueText(const formula::CompiledValue& value);

// Whether a value is numeric (a number, a truth value, or a text that reads
// as a number), and its number: true is -1, false 0. Dates are not numeric.
std::optional<double> numericValue(const formula::FormulaValue& value);

// A formula text that is empty or holds only blanks.
bool isBlankFormula(std::u16string_view formula);

}  // namespace brevantor::importrun
