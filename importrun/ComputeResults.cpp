// The result computation over a whole statement file. Rows are evaluated in
// blocks (ResultComputation): each block's six columns are computed in bulk
// (over several threads on a long file) and written into the grid column by
// column, which keeps memory bounded on million-row files and lets the
// progress report advance.
#include "importrun/ComputeResults.h"

#include "importrun/detail/BlockRows.h"
#include "importrun/detail/BulkEvaluation.h"
#include "importrun/detail/ResultComputation.h"
#include "importrun/detail/RowCondition.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace brevantor::importrun {

void ComputeResults(core::RecordSet& schemeRecords, const QString& schemeName, statement::StatementTable& table,
                    grid::GridModel& resultGrid, const core::Progress& progress,
                    std::vector<std::size_t>* leftOutRows) {
    ResultComputation computation(schemeRecords, schemeName, table.columnCount(), resultGrid);
    RowCondition condition(schemeRecords, schemeName, table.columnCount());
    if (leftOutRows) leftOutRows->clear();

    const std::size_t rows = table.rowCount();
    if (rows > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("statement has too many rows");
    grid::GridBulkUpdate bulk(resultGrid);
    resultGrid.setMaxRows(static_cast<int>(rows));
    resultGrid.clear();
    if (rows > 0) table.moveFirst();

    const unsigned threads = defaultBulkThreads(rows);
    const std::size_t blockRows = blockRowsFor(rows, threads);
    std::size_t lines = 0;
    for (std::size_t first = 0; first < rows; first += blockRows) {
        const std::size_t count = std::min(blockRows, rows - first);
        try {
            lines += condition.addKeptLines(computation, table, first, count, static_cast<int>(lines) + 1, 0, threads);
        } catch (...) {
            if (leftOutRows) *leftOutRows = condition.leftOut();
            throw;
        }
        // Room for the whole file after the first block, sized from it: the
        // columns are not copied again as they grow.
        if (first == 0 && count < rows) computation.reserveLikeWritten(static_cast<int>(rows));
        for (std::size_t r = 0; r < count; ++r) table.moveNext();
        if (progress) progress(first + count, rows);
    }
    // The rows left out have no lines.
    resultGrid.setMaxRows(static_cast<int>(lines));
    if (leftOutRows) *leftOutRows = condition.leftOut();
    resultGrid.setBlockLocked(1, 1, resultGrid.maxCols(), resultGrid.maxRows(), true);
}

}  // namespace brevantor::importrun
