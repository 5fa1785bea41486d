// The refusal of a computation whose scheme's row condition cannot be
// evaluated on a file row: whether that row is a statement line is then not
// known, so it is neither left out nor kept, and no line of the file goes
// further. It names the row as the reader numbers rows and the values of the
// fields the condition read; the dialog shows it as a run-time error, the
// command line answers it with the row and the check "condition".
#pragma once

#include "core/RuntimeError.h"

#include <cstddef>
#include <string>

namespace brevantor::importrun {

class RowConditionFailure : public core::RuntimeError {
public:
    RowConditionFailure(std::size_t row, const std::string& message)
        : core::RuntimeError(kNumber, "Brevantor", message), row_(row) {}

    // The run-time error number: a type mismatch, as iif's condition that is
    // no truth value.
    static constexpr int kNumber = 13;

    // 1-based, as the reader numbers the file's rows.
    std::size_t row() const { return row_; }

private:
    std::size_t row_;
};

}  // namespace brevantor::importrun
