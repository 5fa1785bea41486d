// The result computation straight from a prepared statement file, for the
// jobs that compute over a file without showing it (the command line's
// compute and import): the file is read a run of lines at a time
// (StatementBlockReader) and each run is computed as soon as it is read, so
// the file's text is never held whole.
#pragma once

#include "core/Progress.h"
#include "core/RecordSet.h"
#include "core/UserSettings.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "statement/StatementBlockReader.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::importrun {

// A statement file opened to be read a run of lines at a time, with the
// threads its computation takes.
struct FileRuns {
    std::unique_ptr<statement::StatementBlockReader> reader;
    unsigned threads = 1;
};

// The road a file takes is decided here, before any line is read: an
// ordinary file by its "Schema.ini" and its first bytes opens as runs; for
// any other there are none and the caller loads the file whole
// (LoadStatementFile, then ComputeResults). runBytes is the least a run reads
// (0: chosen from the file's size; small values are for tests).
std::optional<FileRuns> openFileRuns(const std::string& directory, const std::string& fileName,
                                     std::size_t runBytes = 0);

enum class RunsOutcome {
    Computed,        // the grid holds every line; the file's location is stored
    NeedsWholeFile,  // a line showed the file is not ordinary after all (not
                     // UTF-8, a NUL, a quote never closed, a read error, more
                     // lines than the grid holds): the grid is emptied and
                     // nothing stored; the whole-file road gives the outcome
};

// On the runs of a file: fills resultGrid (set up by setupResultGrid) as
// LoadStatementFile followed by ComputeResults would, stores the file's
// location as that load does. progress receives bytes of the file instead of
// rows. A failure of the computation is thrown as the whole-file road throws
// it (after the rest of the file has been read, so that the file is known to
// be ordinary to its end, and its location stored as the load stores it);
// the grid is then emptied. rowWidths, when given, receives the field counts
// of the file's rows (and its header's), as the whole file's table has them;
// leftOutRows, when given, the rows the scheme's row condition left out, as
// ComputeResults gives them.
RunsOutcome computeFileResults(FileRuns& runs, const std::string& directory, const std::string& fileName,
                               core::UserSettings& settings, core::RecordSet& schemeRecords,
                               const QString& schemeName, grid::GridModel& resultGrid,
                               const core::Progress& progress = {},
                               statement::RowWidths* rowWidths = nullptr,
                               std::vector<std::size_t>* leftOutRows = nullptr);

}  // namespace brevantor::importrun
