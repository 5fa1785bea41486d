// The result of evaluating one formula against one row: the value on
// success; on failure the error marker and the message (possibly empty).
// Callers that refuse to evaluate build a failure with their own message.
#pragma once

#include "formula/FormulaValue.h"

#include <string>

namespace brevantor::formula {

struct FormulaResult {
    FormulaValue value;    // the error marker on failure
    std::u16string message;  // the failure's message; empty on success

    static FormulaResult success(FormulaValue v) { return {std::move(v), {}}; }
    static FormulaResult failure(std::u16string message) { return {FormulaValue::error(), std::move(message)}; }

    /// Whether the first element is the error marker.
    bool failed() const { return value.isError(); }
    /// The list form: one element on success, two on failure.
    std::size_t size() const { return failed() ? 2 : 1; }
};

/// Whether two evaluations agree as far as anything shown can tell: both
/// failed with the same message, or both gave values of the same kind that
/// are equal, have the same text, and (for doubles) the same sign of zero,
/// which shows in the result grid's amounts ("-0.00"). The reference and the
/// compiled evaluator must agree so on every formula and row.
bool sameResult(const FormulaResult& a, const FormulaResult& b);

}  // namespace brevantor::formula
