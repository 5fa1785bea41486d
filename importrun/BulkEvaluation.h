// Bulk evaluation of scheme formulas over a loaded statement file: how many
// threads a run takes by default, and the compiled evaluation of one formula
// over a range of the file's rows.
#pragma once

#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "statement/StatementTable.h"

#include <cstddef>

namespace brevantor::importrun {

// The threads a bulk evaluation of `rows` rows takes by default: the CPUs
// this process may run on (so "taskset -c 0" means one), at most 4, and one
// for small inputs, where starting threads costs more than it saves.
unsigned defaultBulkThreads(std::size_t rows);

// Evaluates `formula` on rows [first, first + count) of `table` into `out`
// (formula::evaluateRows); threads 0 takes defaultBulkThreads(count).
void evaluateColumn(const formula::CompiledFormula& formula, const statement::StatementTable& table,
                    std::size_t first, std::size_t count, formula::CompiledColumn& out, unsigned threads = 0);

}  // namespace brevantor::importrun
