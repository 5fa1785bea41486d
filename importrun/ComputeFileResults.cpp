// The result computation a run of lines at a time; see ComputeFileResults.h.
// The lines, and the first number a column refuses, do not depend on how the
// rows are cut into runs and blocks.
#include "importrun/detail/ComputeFileResults.h"

#include "core/RuntimeError.h"
#include "core/ThreadPool.h"
#include "importrun/detail/BlockRows.h"
#include "importrun/detail/BulkEvaluation.h"
#include "importrun/detail/ResultComputation.h"
#include "importrun/detail/RowCondition.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementLoad.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace brevantor::importrun {

namespace {

// Bytes of a run for each thread: about 2,500 lines of a bank file, whose
// text, cells and results stay in the core's own cache, and of which the
// pool holds two runs at a time (the one computed and the one read ahead).
// Runs of 1 MB a thread took more memory and no less time on 15 threads.
constexpr std::size_t kRunBytesPerThread = std::size_t(1) << 18;
// Bytes of the shortest run when a run is read ahead on other threads while
// one is computed: each run costs a few meetings of the threads (its reading,
// its blocks' evaluation, their columns' entry), at which those done first
// wait for the others; over few threads, runs of a quarter of a megabyte a
// thread made those waits a sizeable share of the time. Runs of 3 MB gave
// three threads their shortest time, and 15 threads keep their own size.
constexpr std::size_t kLeastSharedRunBytes = std::size_t(3) << 20;
// Bytes of the shortest line worth counting, for the threads of a file of
// unknown lines: a small file takes one.
constexpr std::uintmax_t kShortestLineBytes = 64;

}  // namespace

using statement::StatementBlockReader;

std::optional<FileRuns> openFileRuns(const std::string& directory, const std::string& fileName,
                                     std::size_t runBytes) {
    // Threads as for the file's lines, estimated from its size; a run gives
    // each thread a run's worth of rows (kRunBytesPerThread).
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(directory + fileName, error);
    FileRuns runs;
    runs.threads = std::max(defaultBulkThreads(error ? 0 : fileBytes / kShortestLineBytes), 1u);
    if (!runBytes) {
        runBytes = kRunBytesPerThread * runs.threads;
        if (runs.threads > 1) runBytes = std::max(runBytes, kLeastSharedRunBytes);
    }
    runs.reader = StatementBlockReader::open(directory, fileName, runBytes);
    if (!runs.reader) return std::nullopt;
    // A run is decoded and split in a piece a thread.
    runs.reader->setPieces(runs.threads);
    return runs;
}

RunsOutcome computeFileResults(FileRuns& runs, const std::string& directory, const std::string& fileName,
                               core::UserSettings& settings, core::RecordSet& schemeRecords,
                               const QString& schemeName, grid::GridModel& resultGrid,
                               const core::Progress& progress, statement::RowWidths* rowWidths,
                               std::vector<std::size_t>* leftOutRows) {
    if (rowWidths) *rowWidths = {};
    if (leftOutRows) leftOutRows->clear();
    StatementBlockReader& reader = *runs.reader;
    const unsigned threads = runs.threads;
    grid::GridBulkUpdate bulk(resultGrid);
    // The grid is left empty whenever the lines are not all there.
    struct EmptyUnlessDone {
        grid::GridModel& grid;
        bool done = false;
        ~EmptyUnlessDone() {
            if (!done) grid.setMaxRows(0);
        }
    } emptied{resultGrid};

    ResultComputation computation(schemeRecords, schemeName, reader.columnCount(), resultGrid);
    RowCondition condition(schemeRecords, schemeName, reader.columnCount());
    resultGrid.setMaxRows(0);
    resultGrid.clear();
    statement::StatementTable block;
    statement::StatementTable ahead;  // the run after block, read while block is computed
    std::size_t lines = 0;
    std::size_t rowsRead = 0;  // the file's rows before block's, lines and rows left out
    std::size_t estimate = 0;  // the file's lines, from the first run
    using Status = StatementBlockReader::Status;
    Status status = reader.next(block);
    for (;;) {
        if (status == Status::End) break;
        if (status == Status::NeedsWholeFile) return RunsOutcome::NeedsWholeFile;
        const std::size_t rows = block.rowCount();
        if (rowsRead + rows > static_cast<std::size_t>(INT32_MAX)) return RunsOutcome::NeedsWholeFile;
        const std::uint64_t bytesDone = reader.bytesRead();  // through block's last line
        if (rowsRead == 0) {
            const std::uint64_t read = std::max<std::uint64_t>(bytesDone, 1);
            estimate = static_cast<std::size_t>(static_cast<double>(rows) *
                                                static_cast<double>(std::max(reader.fileBytes(), read)) /
                                                static_cast<double>(read));
        }
        resultGrid.setMaxRows(static_cast<int>(lines + rows));
        const std::size_t blockRows = blockRowsFor(rows, threads);
        std::size_t kept = 0;  // the run's lines
        auto computeBlock = [&] {
            for (std::size_t first = 0; first < rows; first += blockRows)
                kept += condition.addKeptLines(computation, block, first, std::min(blockRows, rows - first),
                                               static_cast<int>(lines + kept) + 1, rowsRead, threads);
        };
        std::optional<Status> next;  // once the run after block is read
        try {
            if (threads > 1) {
                // Reading a run (decoding, splitting) is the part of the work
                // that does not share out over threads: the next run is read
                // on one of the pool's threads while the others compute this
                // one. The calling thread takes task 0, so the grid is
                // written where it always is.
                core::ThreadPool::shared().run(2, [&](std::size_t task) {
                    if (task == 0)
                        computeBlock();
                    else
                        next = reader.next(ahead);
                });
            } else {
                computeBlock();
                next = reader.next(ahead);
            }
        } catch (const core::RuntimeError&) {
            // The whole-file road reads every line before it computes: its
            // outcome is this failure only if the rest of the file reads as
            // an ordinary file too, and the file's location is then stored.
            std::size_t read = rowsRead + rows;
            for (Status rest = next ? *next : reader.next(ahead); rest != Status::End; rest = reader.next(ahead)) {
                if (rest == Status::NeedsWholeFile) return RunsOutcome::NeedsWholeFile;
                read += ahead.rowCount();
                if (read > static_cast<std::size_t>(INT32_MAX)) return RunsOutcome::NeedsWholeFile;
            }
            statement::rememberStatementLocation(settings, directory, fileName);
            throw;
        }
        // Room for the whole file after the first run, sized from it: the
        // columns are not copied again as they grow.
        if (rowsRead == 0 && estimate > rows)
            computation.reserveLikeWritten(static_cast<int>(std::min<std::size_t>(estimate + estimate / 64, INT32_MAX)));
        if (rowWidths) rowWidths->append(block.rowWidths());
        if (kept < rows) resultGrid.setMaxRows(static_cast<int>(lines + kept));  // no lines of the rows left out
        lines += kept;
        rowsRead += rows;
        if (progress) progress(std::min(bytesDone, reader.fileBytes()), reader.fileBytes());
        std::swap(block, ahead);
        status = *next;
    }
    statement::rememberStatementLocation(settings, directory, fileName);
    if (leftOutRows) *leftOutRows = condition.leftOut();
    emptied.done = true;
    resultGrid.setBlockLocked(1, 1, resultGrid.maxCols(), resultGrid.maxRows(), true);
    return RunsOutcome::Computed;
}

}  // namespace brevantor::importrun
