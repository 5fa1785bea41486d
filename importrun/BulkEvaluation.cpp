// Thread count of bulk evaluations and the statement-table entry.
#include "importrun/detail/BulkEvaluation.h"

#include "core/ThreadPool.h"

#include <algorithm>

namespace brevantor::importrun {

// Settles how many threads a range of rows is worth and runs the formulas over it, on the calling
// thread or on the shared pool. evaluateColumns cuts the range to the table before asking for the
// default, so only rows that exist count towards it.
unsigned defaultBulkThreads(std::size_t rows) {
    if (rows < 2 * formula::kMinRowsPerThread) return 1;
    return core::ThreadPool::shared().threadCount();
}

void evaluateColumns(std::span<const formula::CompiledFormula* const> formulas,
                     const statement::StatementTable& table, std::size_t first, std::size_t count,
                     std::span<formula::CompiledColumn> out, unsigned threads, const AfterPass& afterPass) {
    // Clamped before the subtraction, which would wrap round on unsigned sizes: of 100 rows, first
    // 90 and count 50 leave 10.
    if (first > table.rowCount()) first = table.rowCount();
    count = std::min(count, table.rowCount() - first);
    if (threads == 0) threads = defaultBulkThreads(count);
    const auto after = [&afterPass](std::size_t slice, std::size_t begin, std::size_t end) {
        if (afterPass) afterPass(slice, begin, end);
    };
    if (threads == 1) {
        // The calling thread alone: a short file does not start the pool.
        formula::evaluateColumns(formulas, table, first, count, out, 1, formula::InOrder{}, after);
        return;
    }
    formula::evaluateColumns(formulas, table, first, count, out, threads, core::ThreadPool::shared(), after);
}

}  // namespace brevantor::importrun
