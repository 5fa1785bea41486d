// The work of turning rows of a statement table into lines of the result
// grid: the scheme's six formulas compiled once for the file's column count,
// each block of rows computed in bulk (each thread's range of the block
// through the six formulas in turn), then written into the grid column by
// column: dates and amounts as the values the grid keeps, texts without a
// string per cell. The computation over a loaded file (ComputeResults) and
// the one straight from a file, a run of lines at a time
// (computeFileResults), both go through it.
#pragma once

#include "core/RecordSet.h"
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "grid/GridModel.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementTable.h"

#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brevantor::importrun {

// Rows of a block for each thread: one range of the pool's. Within it the six
// formulas take formula::kRowsPerPass rows at a time in turn, whose fields
// stay in the core's own cache.
inline constexpr std::size_t kBlockRowsPerThread = 8192;

class ResultComputation {
public:
    // The formulas of schemeName in schemeRecords (walked to its end), for
    // tables of columnCount columns; lines go into resultGrid, set up by
    // setupResultGrid.
    ResultComputation(core::RecordSet& schemeRecords, const QString& schemeName, int columnCount,
                      grid::GridModel& resultGrid);

    // Writes the lines of rows [first, first + count) of table into grid rows
    // firstLine, firstLine + 1, … (1-based), which the grid must have. An
    // amount no cell of its column holds is marked in the grid with its
    // value's text (GridModel::markWithText) and refused by the line checks.
    // A line on which a formula failed carries a row note of
    // kFailedFormulaNote naming the first such field and the values its
    // formula read (FailedFormulaMarks.h). A number that a text column of a
    // number kind cannot hold throws grid::numberOutOfRangeError for the
    // first such cell in line order (the
    // lowest line, then the lowest column), whatever the rows' cutting into
    // blocks; the lines before it are then complete, that line's cells before
    // it written, and every cell after it blank.
    void addLines(const statement::StatementTable& table, std::size_t first, std::size_t count, int firstLine,
                  unsigned threads);

    // Room in every column for `lines` lines like those written so far.
    void reserveLikeWritten(int lines);

private:
    // A number cell its column refused.
    struct Rejection {
        int col = 0;
        int line = 0;
        QString text;
    };
    // What a column's lines go into the grid as.
    enum class LineForm { Amount, Day, Text };
    // A block's lines of one column, made from the formula's values.
    struct ColumnLines {
        LineForm form = LineForm::Text;
        grid::GridCellKind kind;
        // The amounts' or the dates' cells: straight into the grid's column
        // where it is open, else into entries, written afterwards.
        grid::GridModel::ValueFill fill;
        std::vector<grid::GridValueEntry> entries;
        std::vector<std::uint8_t> marked;  // amounts no cell holds, to mark with their value's text
        std::vector<QStringView> texts;
        std::vector<std::uint8_t> asShown;  // texts made in the form their column shows
        // Whether the formula failed on a line of the block, noted by the
        // threads that make the lines.
        std::atomic<bool> failed{false};
    };

    // Computes the lines, then writes them column by column; stops at the
    // first column that refuses a number and gives its first refused cell.
    std::optional<Rejection> fillLines(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                       int firstLine, unsigned threads);

    // Makes the lines [begin, end) of every column from their values (none
    // for a blank formula): dates and amounts as the values their texts
    // would enter as, written straight into the grid's columns, texts as
    // texts; texts made here go into `arena`. Runs on the thread that
    // evaluated those rows, right after.
    void makeLines(std::size_t begin, std::size_t end, formula::TextArena& arena);

    // Writes every column's lines, the columns on the pool's threads at once
    // where the grid allows it; gives the first refused number cell of the
    // lowest column that refused one.
    std::optional<Rejection> writeColumns(int firstLine, std::size_t count, unsigned threads);

    // Writes one column's lines; gives the column's first refused number
    // cell.
    std::optional<Rejection> writeColumn(int col, int firstLine, std::size_t count);

    // Notes the lines of the block on which a formula failed, each with its
    // first failed field in column order.
    void markFailedLines(const statement::StatementTable& table, std::size_t first, std::size_t count, int firstLine);

    // Empties the cells after (col, line) through lastLine: the rest of that
    // line from col on, and every line after it.
    void blankAfter(int col, int line, int lastLine);

    grid::GridModel& grid_;
    std::array<std::optional<formula::CompiledFormula>, kResultColumnCount> compiled_;
    std::array<formula::CompiledColumn, kResultColumnCount> values_;  // the block's results, column by column
    std::array<ColumnLines, kResultColumnCount> lines_;
    std::vector<formula::TextArena> arenas_;  // one for each slice of the block's evaluation
};

}  // namespace brevantor::importrun
