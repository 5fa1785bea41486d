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

}  // namespace brevantor::formula
