// The result computation: every row of the open statement file gives one
// line of the result grid, its six texts computed by the selected scheme's
// six formulas. A formula that fails on a row gives its column's fallback
// text and never stops the run.
#pragma once

#include "core/Progress.h"
#include "core/RecordSet.h"
#include "grid/GridModel.h"
#include "statement/StatementTable.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace brevantor::importrun {

// Fills resultGrid (set up by setupResultGrid) with one line per row of
// table: its row count becomes the table's, row r holds the line of file row
// r, every cell is written in black and locked at the end. The scheme's
// formulas come from schemeRecords (walked to its end) under schemeName.
// The table's cursor is left at its end.
//
// A scheme with a row condition makes lines only of the rows it keeps, in
// file order; the rows it leaves out go into leftOutRows (when given) as the
// reader numbers them (1-based), and a row it cannot decide throws
// RowConditionFailure.
//
// Any failure other than a formula's own (the scheme records or the table
// unusable, out of memory) leaves as an exception; the lines written so far
// stay in the grid.
void ComputeResults(core::RecordSet& schemeRecords, const QString& schemeName, statement::StatementTable& table,
                    grid::GridModel& resultGrid, const core::Progress& progress = {},
                    std::vector<std::size_t>* leftOutRows = nullptr);

}  // namespace brevantor::importrun
