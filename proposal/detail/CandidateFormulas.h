// The formulas a column plan proposes for the six fields, and the
// candidates for the row condition (what the statement lines' date cells
// share that the other rows lack: the characters at fixed places, a
// separator). Each is only a candidate until it is checked on every row.
#pragma once

#include "proposal/ColumnPlan.h"

#include <array>
#include <string>
#include <vector>

namespace brevantor::proposal {

/// The formula of each field (empty where the plan has no column for it).
std::array<std::u16string, kFieldCount> fieldFormulas(const ColumnPlan& plan);

/// Condition formulas, best first, that may be true exactly for the rows the
/// plan reads as statement lines; none without a date column.
std::vector<std::u16string> conditionCandidates(const ColumnPlan& plan, const RowSample& sample);

}  // namespace brevantor::proposal
