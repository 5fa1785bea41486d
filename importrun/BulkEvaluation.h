// Bulk evaluation of scheme formulas over a loaded statement file: how many
// threads a run takes by default, and the compiled evaluation of a scheme's
// formulas over a range of the file's rows on the process's pool of threads.
#pragma once

#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "statement/StatementTable.h"

#include <cstddef>
#include <span>

namespace brevantor::importrun {

// The threads a bulk evaluation of `rows` rows takes by default: those of
// the process's pool (core::ThreadPool::shared(): the CPUs this process may
// run on, so "taskset -c 0" means one, or BREVANTOR_THREADS), and one for
// small inputs, where sharing out costs more than it saves.
unsigned defaultBulkThreads(std::size_t rows);

// Evaluates each formula (null: its column is left as it is) on rows
// [first, first + count) of `table` into the column of `out` at its place
// (formula::evaluateColumns), the rows cut into at most `threads` ranges run
// on the process's pool, each range through all the formulas in turn;
// threads 0 takes defaultBulkThreads(count).
void evaluateColumns(std::span<const formula::CompiledFormula* const> formulas,
                     const statement::StatementTable& table, std::size_t first, std::size_t count,
                     std::span<formula::CompiledColumn> out, unsigned threads = 0);

}  // namespace brevantor::importrun
