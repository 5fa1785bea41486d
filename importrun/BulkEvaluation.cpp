// Thread count of bulk evaluations and the statement-table entry.
#include "importrun/BulkEvaluation.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace brevantor::importrun {

namespace {

// Chooses a thread count from the row count and the usable CPUs, and clips a requested row range
// to the table before handing it to formula::evaluateRows.
constexpr unsigned kMaxBulkThreads = 4;  // beyond this the grid fill, not evaluation, bounds a run

unsigned usableCpus() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace

unsigned defaultBulkThreads(std::size_t rows) {
    if (rows < 2 * formula::kMinRowsPerThread) return 1;
    return std::clamp(usableCpus(), 1u, kMaxBulkThreads);
}

void evaluateColumn(const formula::CompiledFormula& formula, const statement::StatementTable& table,
                    std::size_t first, std::size_t count, formula::CompiledColumn& out, unsigned threads) {
    // Clipping first before count keeps the unsigned subtraction below from wrapping: with 10
    // rows, first 12 becomes 10 and count 0.
    if (first > table.rowCount()) first = table.rowCount();
    count = std::min(count, table.rowCount() - first);
    formula::evaluateRows(formula, table, first, count, out, threads ? threads : defaultBulkThreads(count));
}

}  // namespace brevantor::importrun
