// The result computation a run of lines at a time; see ComputeFileResults.h.
// The lines do not depend on how the rows are cut into blocks, and whatever
// could make the outcome differ from the load-then-compute road (a failure
// whose order against a later read error matters) sends the caller there.
#include "importrun/ComputeFileResults.h"

#include "importrun/BulkEvaluation.h"
#include "importrun/ResultComputation.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementLoad.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace brevantor::importrun {

namespace {

// Bytes of a run for each thread: a block of rows (kBlockRowsPerThread) of a
// bank file, whose text and cells stay in the core's own cache.
constexpr std::size_t kRunBytesPerThread = std::size_t(1) << 20;
// Bytes of the shortest line worth counting, for the threads of a file of
// unknown lines: a small file takes one.
constexpr std::uintmax_t kShortestLineBytes = 64;

}  // namespace

bool ComputeFileResults(const std::string& directory, const std::string& fileName, core::UserSettings& settings,
                        core::RecordSet& schemeRecords, const QString& schemeName, grid::GridModel& resultGrid,
                        const ComputeProgress& progress, std::size_t runBytes) {
    using statement::StatementBlockReader;
    // Threads as for the file's lines, estimated from its size; a run gives
    // each thread a block's worth of rows (about 1 MB of a bank file).
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(directory + fileName, error);
    const unsigned threads = std::max(defaultBulkThreads(error ? 0 : fileBytes / kShortestLineBytes), 1u);
    std::unique_ptr<StatementBlockReader> reader =
        StatementBlockReader::open(directory, fileName, runBytes ? runBytes : kRunBytesPerThread * threads);
    if (!reader) return false;
    grid::GridBulkUpdate bulk(resultGrid);
    try {
        ResultComputation computation(schemeRecords, schemeName, reader->columnCount(), resultGrid);
        resultGrid.setMaxRows(0);
        resultGrid.clear();
        statement::StatementTable block;
        std::size_t lines = 0;
        std::size_t estimate = 0;  // the file's lines, from the first run
        for (;;) {
            const StatementBlockReader::Status status = reader->next(block);
            if (status == StatementBlockReader::Status::End) break;
            if (status == StatementBlockReader::Status::NeedsWholeFile) {
                resultGrid.setMaxRows(0);
                return false;
            }
            const std::size_t rows = block.rowCount();
            if (lines + rows > static_cast<std::size_t>(INT32_MAX)) {
                resultGrid.setMaxRows(0);
                return false;
            }
            if (lines == 0) {
                const std::uint64_t read = std::max<std::uint64_t>(reader->bytesRead(), 1);
                estimate = static_cast<std::size_t>(static_cast<double>(rows) *
                                                    static_cast<double>(std::max(reader->fileBytes(), read)) /
                                                    static_cast<double>(read));
            }
            resultGrid.setMaxRows(static_cast<int>(lines + rows));
            const std::size_t blockRows = kBlockRowsPerThread * threads;
            for (std::size_t first = 0; first < rows; first += blockRows)
                computation.addLines(block, first, std::min(blockRows, rows - first),
                                     static_cast<int>(lines + first) + 1, threads);
            // Room for the whole file after the first run, sized from it: the
            // columns are not copied again as they grow.
            if (lines == 0 && estimate > rows)
                computation.reserveLikeWritten(
                    static_cast<int>(std::min<std::size_t>(estimate + estimate / 64, INT32_MAX)));
            lines += rows;
            if (progress) progress(std::min(reader->bytesRead(), reader->fileBytes()), reader->fileBytes());
        }
        statement::rememberStatementLocation(settings, directory, fileName);
    } catch (...) {
        resultGrid.setMaxRows(0);
        return false;
    }
    resultGrid.setBlockLocked(1, 1, resultGrid.maxCols(), resultGrid.maxRows(), true);
    return true;
}

}  // namespace brevantor::importrun
