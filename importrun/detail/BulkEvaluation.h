// Bulk evaluation of scheme formulas over a loaded statement file: how many
// threads a run takes by default, and the compiled evaluation of a scheme's
// formulas over a range of the file's rows on the process's pool of threads.
#pragma once

#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "statement/StatementTable.h"

#include <cstddef>
#include <functional>
#include <span>

namespace brevantor::importrun {

// The threads a bulk evaluation of `rows` rows takes by default: those of
// the process's pool (core::ThreadPool::shared(): the CPUs this process may
// run on, so "taskset -c 0" means one, or BREVANTOR_THREADS), and one for
// small inputs, where sharing out costs more than it saves.
unsigned defaultBulkThreads(std::size_t rows);

// What is done with each pass's results on the thread that made them:
// (slice, begin, end), the results' places [begin, end) in the columns.
using AfterPass = std::function<void(std::size_t slice, std::size_t begin, std::size_t end)>;

// Evaluates each formula (null: its column is left as it is) on rows
// [first, first + count) of `table` into the column of `out` at its place
// (formula::evaluateColumns), the rows cut into
// formula::sliceCount(count, threads) ranges run on the process's pool,
// each range through all the formulas in turn and then afterPass, when
// given; threads 0 takes defaultBulkThreads(count).
void evaluateColumns(std::span<const formula::CompiledFormula* const> formulas,
                     const statement::StatementTable& table, std::size_t first, std::size_t count,
                     std::span<formula::CompiledColumn> out, unsigned threads = 0,
                     const AfterPass& afterPass = {});

}  // namespace brevantor::importrun
