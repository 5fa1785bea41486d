// What the result grid holds for a field's compiled value: the day number a
// date column reads it as (a date, or a text that reads as a date; 0, the
// zero date, for anything else), the amount an amount column reads it as (a
// number, a truth value, a text that reads as a number; 0 for another
// value; nothing for a failed evaluation), the text of a text column (its
// first 255 characters). The proposal compares these, not the formulas'
// raw values, with what a row's cells say.
#pragma once

#include "formula/CompiledValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevantor::proposal {

/// The day number of the date column; 0 for the zero date.
double gridDay(const formula::CompiledValue& value);

/// The amount of an amount column in ten-thousandths; nothing for a failed
/// evaluation and for a number beyond the currency range.
std::optional<std::int64_t> gridAmount(const formula::CompiledValue& value);

/// The text of a text column, made in arena where the value is no text.
std::u16string_view gridText(const formula::CompiledValue& value, formula::TextArena& arena);

}  // namespace brevantor::proposal
