// What each of the eleven operators computes for two operands of the same
// kind. The reduction checks that the kinds agree (and words the message)
// before it applies an operator here.
#pragma once

#include "formula/FormulaValue.h"
#include "formula/PrecedenceTable.h"

namespace brevantor::formula {

/// Applies L S R for two values of the same kind. Gives the error marker
/// (without a message) when the operation fails: division by zero, a result
/// beyond the range of a double, of a 16-bit whole number or of dates, a text
/// that "-", "*" or "/" cannot read as a number, or S no operator.
FormulaValue applyOperator(Symbol op, FormulaValue left, FormulaValue right);

}  // namespace brevantor::formula
