// The truth value of a formula's value, as iif and cbool take their
// condition: a number is false when 0, true otherwise; "true" or "false" in
// any case; a number text by its number; a date by its day number. Any other
// value is no truth value. A scheme's row condition is read by this rule
// (the computation's compiled side reads it by compiled::toBoolean, which
// gives the same).
#pragma once

#include "formula/FormulaValue.h"

#include <optional>

namespace brevantor::formula {

std::optional<bool> truthValueOf(const FormulaValue& value);

}  // namespace brevantor::formula
