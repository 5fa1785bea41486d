// The truth value of a formula's value; see TruthValue.h.
#include "formula/TruthValue.h"

#include "formula/detail/ValueConversions.h"

namespace brevantor::formula {

std::optional<bool> truthValueOf(const FormulaValue& value) { return toBoolean(value); }

}  // namespace brevantor::formula
