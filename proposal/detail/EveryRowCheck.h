// The check of a proposal on every row of the file: each proposed field
// formula and each condition candidate is evaluated with the compiled
// evaluator over the whole table, on the process's pool, and its value as
// the result grid would hold it is compared with the row read by the column
// plan. A formula is kept only when it agrees on every row; the first row
// where it does not is its reason to be left out.
#pragma once

#include "proposal/ColumnPlan.h"
#include "statement/StatementTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace brevantor::proposal {

struct CheckOutcome {
    /// The 1-based row where each field's formula first disagrees (0: on
    /// none; also 0 for an empty formula).
    std::array<std::size_t, kFieldCount> firstWrong{};
    /// The same for each condition candidate, in order.
    std::vector<std::size_t> conditionFirstWrong;
    /// The 1-based rows that are no statement lines.
    std::vector<std::size_t> leftOut;
};

CheckOutcome checkEveryRow(const statement::StatementTable& table, const ColumnPlan& plan,
                           const std::array<std::u16string, kFieldCount>& formulas,
                           const std::vector<std::u16string>& conditions);

}  // namespace brevantor::proposal
