// The result grid's lines read back and checked for one posting target, set
// up in one place: the suite's settlement types, the period's first and last
// day, then one pass of the line checks. The look for lines already posted
// and the posting that follows it share one such pass, so no line is checked
// twice for one import; a posting with no such pass before it checks the
// lines as it reads them.
#pragma once

#include "core/Progress.h"
#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/LineChecks.h"
#include "importrun/PostingTarget.h"

#include <memory>

namespace brevantor::importrun {

// The lines of a result grid and the outcome of their checks. While the grid
// is unchanged, lines is the posting's source of lines (LineChecks.h).
struct CheckedLines {
    std::unique_ptr<ResultLines> lines;
    LineCheckResult result;
};

// Reads the suite's settlement types (GetList), refuses a target without an
// account ("没有选择银行账户！", run-time error 5), takes the period's days
// (IEPeriodToDate) and checks every line of resultGrid, up to the first that
// fails. Outside failures throw.
CheckedLines checkLinesFor(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                           const core::Progress& progress = {});

// The same setup, its refusals and outside calls in the same order, with the
// lines not yet checked: they are checked as they are read (checkAsRead).
CheckedLines linesToCheckFor(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                             const core::Progress& progress = {});

}  // namespace brevantor::importrun
