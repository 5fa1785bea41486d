// Rows of a statement file that the scheme's row condition left out, as the
// import dialog shows them: greyed in the file grid (grey text on a grey
// background, and a tooltip saying why), and counted on the totals line.
// They have no result line, so nothing of them is posted.
#pragma once

#include "grid/GridModel.h"
#include "statement/StatementTable.h"

#include <QString>

#include <cstddef>
#include <span>

namespace brevantor::importrun {

// The background and the text colour of a row left out: light and dark grey.
inline constexpr grid::GridColour kLeftOutRowColour = 0xE8E8E8;
inline constexpr grid::GridColour kLeftOutTextColour = 0x808080;

// The kind of such a note among the file grid's row notes.
inline constexpr int kLeftOutRowNote = 3;

// The tooltip of a row left out.
QString leftOutRowNote();

// Marks the rows leftOut (1-based, ascending) in fileGrid, which shows
// table, after taking back the marks of the computation before: the rows it
// left out get their own text colour again, and the ragged rows' marks.
void markLeftOutRows(grid::GridModel& fileGrid, const statement::StatementTable& table,
                     std::span<const std::size_t> leftOut);

// The totals line with the count of rows left out after it, when there are
// any: "    另有 N 行不是对账单数据".
QString totalsLineWithLeftOutRows(const QString& totalsLine, std::size_t leftOutRows);

}  // namespace brevantor::importrun
