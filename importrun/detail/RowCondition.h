// A scheme's row condition during a computation: compiled once for the
// file's column count, evaluated over each block of rows before the block's
// lines are made, and the block compacted to the rows it keeps, so that the
// result computation sees only statement lines and knows nothing of the
// condition. Both roads (the whole file, runs of lines) cut their rows into
// blocks through addKeptLines, which gives the same lines, the same rows left
// out and the same first failure however the rows are cut.
#pragma once

#include "core/RecordSet.h"
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "importrun/SchemeCondition.h"
#include "importrun/detail/ResultComputation.h"
#include "statement/StatementTable.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace brevantor::importrun {

class RowCondition {
public:
    // The condition of schemeName in schemeRecords for tables of columnCount
    // columns; a blank one keeps every row.
    RowCondition(core::RecordSet& schemeRecords, const QString& schemeName, int columnCount);

    bool active() const { return compiled_.has_value(); }

    // Adds the lines of the rows of [first, first + count) of table that the
    // condition keeps to computation, from grid line firstLine on, and gives
    // how many it added; without a condition every row, as
    // computation.addLines does. The rows it leaves out are added to
    // leftOut() as the reader numbers them: rowBase + row + 1 (rowBase being
    // the rows of the file before table's first).
    //
    // A row on which the condition fails or gives no truth value throws
    // RowConditionFailure, after the lines of the kept rows before it are
    // added: a number refused on one of those lines comes first, as the
    // first failure in row order.
    std::size_t addKeptLines(ResultComputation& computation, const statement::StatementTable& table,
                             std::size_t first, std::size_t count, int firstLine, std::size_t rowBase,
                             unsigned threads);

    // The rows left out so far, ascending.
    const std::vector<std::size_t>& leftOut() const { return leftOut_; }

private:
    std::optional<formula::CompiledFormula> compiled_;
    formula::CompiledColumn values_;  // the block's values of the condition
    std::vector<std::size_t> kept_;   // the block's kept rows, 0-based in its table
    std::vector<std::size_t> leftOut_;
};

}  // namespace brevantor::importrun
