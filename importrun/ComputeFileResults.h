// The result computation straight from a prepared statement file, for the
// jobs that compute over a file without showing it (the command line's
// compute and import): the file is read a run of lines at a time
// (StatementBlockReader) and each run is computed as soon as it is read, so
// the file's text is never held whole.
#pragma once

#include "grid/GridModel.h"
#include "core/RecordSet.h"
#include "core/UserSettings.h"
#include "importrun/ComputeResults.h"

#include <QString>

#include <cstddef>
#include <string>

namespace brevantor::importrun {

// On an ordinary file: fills resultGrid (set up by setupResultGrid) as
// LoadStatementFile followed by ComputeResults would, stores the file's
// location as that load does and gives true. progress receives bytes of the
// file instead of rows. Otherwise (a file out of the ordinary, one that
// would fail to read, a number its column cannot hold, any other failure)
// gives false with the grid emptied and nothing stored: the caller then
// loads the file and computes, which gives the outcome. runBytes is the
// least a run reads (0: chosen from the file's size; small values are for
// tests).
bool ComputeFileResults(const std::string& directory, const std::string& fileName, core::UserSettings& settings,
                        core::RecordSet& schemeRecords, const QString& schemeName, grid::GridModel& resultGrid,
                        const ComputeProgress& progress = {}, std::size_t runBytes = 0);

}  // namespace brevantor::importrun
