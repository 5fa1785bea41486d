// The result computation a run of lines at a time; see ComputeFileResults.h.
// The lines, and the first number a column refuses, do not depend on how the
// rows are cut into runs and blocks.
#include "importrun/detail/ComputeFileResults.h"

#include "core/RuntimeError.h"
#include "core/ThreadPool.h"
#include "importrun/detail/BlockRows.h"
#include "importrun/detail/BulkEvaluation.h"
#include "importrun/detail/ResultComputation.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementLoad.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

namespace brevantor::importrun {

namespace {

// Bytes of a run for each thread: about 2,500 lines of a bank file, whose
// text, cells and results stay in the core's own cache, and of which the
// pool holds two runs at a time (the one computed and the one read ahead).
// Runs of 1 MB a thread took more memory and no less time.
constexpr std::size_t kRunBytesPerThread = std::size_t(1) << 18;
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
    runs.reader = StatementBlockReader::open(directory, fileName, runBytes ? runBytes : kRunBytesPerThread * runs.threads);
    if (!runs.reader) return std::nullopt;
    // A run is decoded and split in a piece a thread.
    runs.reader->setPieces(runs.threads);
    return runs;
}

RunsOutcome computeFileResults(FileRuns& runs, const std::string& directory, const std::string& fileName,
                               core::UserSettings& settings, core::RecordSet& schemeRecords,
                               const QString& schemeName, grid::GridModel& resultGrid,
                               const core::Progress& progress, statement::RowWidths* rowWidths) {
    if (rowWidths) *rowWidths = {};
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
    resultGrid.setMaxRows(0);
    resultGrid.clear();
    using Status = StatementBlockReader::Status;

    // Three blocks at a time, each step doing at once what the next block
    // needs of it: the calling thread writes the lines of the block computed
    // in the step before into the grid (where the grid is always written),
    // the pool computes the lines of the next block, and one of its threads
    // reads the run after. A run is one block, or, holding more rows than a
    // block takes (very short lines), blocks of its rows in turn, so that the
    // lines of no more than two blocks are held; each block's lines go into
    // the slot of the computation that the block stored at the same time
    // does not use. A run is read into a table no block in hand uses, once
    // the blocks of the runs before are all under way.
    struct Run {
        statement::StatementTable table;
        std::uint64_t bytesDone = 0;  // of the file, through the run's last line
    };
    struct Block {
        int run = 0;  // in held
        std::size_t first = 0, count = 0;
        bool lastOfRun = false;
        int slot = 0;
    };
    std::array<Run, 3> held;
    std::deque<Block> waiting;      // read, their lines to be computed in later steps
    std::optional<Block> stored;    // computed, its lines to be written in this step
    std::optional<Block> computed;  // its lines to be computed in this step
    std::size_t lines = 0;      // lines written into the grid
    std::size_t readLines = 0;  // lines read
    std::size_t estimate = 0;   // the file's lines, from the first run
    int nextSlot = 0;

    // The run just read into held[index] as blocks to be computed, or false
    // when the lines read are more than the grid holds.
    auto tookRun = [&](int index) {
        Run& run = held[static_cast<std::size_t>(index)];
        run.bytesDone = reader.bytesRead();
        const std::size_t rows = run.table.rowCount();
        const std::size_t blockRows = blockRowsFor(rows, threads);
        for (std::size_t first = 0; first < rows; first += blockRows) {
            waiting.push_back({index, first, std::min(blockRows, rows - first), first + blockRows >= rows, nextSlot});
            nextSlot = (nextSlot + 1) % ResultComputation::kSlots;
        }
        readLines += rows;
        return readLines <= static_cast<std::size_t>(INT32_MAX);
    };
    // A table no block in hand or waiting reads.
    auto freeTable = [&] {
        for (int i = 0; i < 3; ++i) {
            const bool used = (stored && stored->run == i) || (computed && computed->run == i) ||
                              std::any_of(waiting.begin(), waiting.end(), [i](const Block& b) { return b.run == i; });
            if (!used) return i;
        }
        return -1;
    };
    Status status = reader.next(held[0].table);
    if (status == Status::NeedsWholeFile) return RunsOutcome::NeedsWholeFile;
    if (status == Status::Block) {
        if (!tookRun(0)) return RunsOutcome::NeedsWholeFile;
        const Run& first = held[0];
        const std::uint64_t read = std::max<std::uint64_t>(first.bytesDone, 1);
        estimate = static_cast<std::size_t>(static_cast<double>(first.table.rowCount()) *
                                            static_cast<double>(std::max(reader.fileBytes(), read)) /
                                            static_cast<double>(read));
    }
    if (!waiting.empty()) {
        computed = waiting.front();
        waiting.pop_front();
    }
    while (stored || computed) {
        const int reading = status == Status::Block && waiting.empty() ? freeTable() : -1;  // read in this step
        std::optional<Status> next;  // once the run after is read
        auto step = [&](std::size_t task) {
            if (task == 0 && stored) {
                const Block& block = *stored;
                resultGrid.setMaxRows(static_cast<int>(lines + block.count));
                computation.storeLines(held[static_cast<std::size_t>(block.run)].table, block.first, block.count,
                                       static_cast<int>(lines) + 1, threads, block.slot);
            } else if (task == 1 && computed) {
                const Block& block = *computed;
                computation.computeLines(held[static_cast<std::size_t>(block.run)].table, block.first, block.count,
                                         threads, block.slot);
            } else if (task == 2 && reading >= 0) {
                next = reader.next(held[static_cast<std::size_t>(reading)].table);
            }
        };
        try {
            if (threads > 1) {
                core::ThreadPool::shared().run(3, step);
            } else {
                // One thread: the same steps in turn, every task run even
                // when one throws, the first failure rethrown as the pool
                // does.
                std::exception_ptr failure;
                for (std::size_t task = 0; task < 3; ++task) {
                    try {
                        step(task);
                    } catch (...) {
                        if (!failure) failure = std::current_exception();
                    }
                }
                if (failure) std::rethrow_exception(failure);
            }
        } catch (const core::RuntimeError&) {
            // The whole-file road reads every line before it computes: its
            // outcome is this failure only if the rest of the file reads as
            // an ordinary file too, and the file's location is then stored.
            if (next == Status::NeedsWholeFile) return RunsOutcome::NeedsWholeFile;
            if (next == Status::Block && !tookRun(reading)) return RunsOutcome::NeedsWholeFile;
            if (next != Status::End && status != Status::End) {
                // Nothing read is computed any more: any table takes the rest.
                statement::StatementTable& rest = held[0].table;
                for (Status more = reader.next(rest); more != Status::End; more = reader.next(rest)) {
                    if (more == Status::NeedsWholeFile) return RunsOutcome::NeedsWholeFile;
                    readLines += rest.rowCount();
                    if (readLines > static_cast<std::size_t>(INT32_MAX)) return RunsOutcome::NeedsWholeFile;
                }
            }
            statement::rememberStatementLocation(settings, directory, fileName);
            throw;
        }
        if (next) {
            status = *next;
            if (status == Status::NeedsWholeFile) return RunsOutcome::NeedsWholeFile;
            if (status == Status::Block && !tookRun(reading)) return RunsOutcome::NeedsWholeFile;
        }
        if (stored) {
            const Run& run = held[static_cast<std::size_t>(stored->run)];
            // Room for the whole file after the first block, sized from it:
            // the columns are not copied again as they grow.
            if (lines == 0 && estimate > stored->count)
                computation.reserveLikeWritten(
                    static_cast<int>(std::min<std::size_t>(estimate + estimate / 64, INT32_MAX)));
            lines += stored->count;
            if (stored->lastOfRun) {
                if (rowWidths) rowWidths->append(run.table.rowWidths());
                if (progress) progress(std::min(run.bytesDone, reader.fileBytes()), reader.fileBytes());
            }
        }
        stored = computed;
        computed.reset();
        if (!waiting.empty()) {
            computed = waiting.front();
            waiting.pop_front();
        }
    }
    statement::rememberStatementLocation(settings, directory, fileName);
    emptied.done = true;
    resultGrid.setBlockLocked(1, 1, resultGrid.maxCols(), resultGrid.maxRows(), true);
    return RunsOutcome::Computed;
}

}  // namespace brevantor::importrun
