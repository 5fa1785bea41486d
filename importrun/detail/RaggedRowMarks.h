// Rows of a statement file with more fields than its rows are expected to
// have, as the import dialog shows them: each marked in the file grid (a
// background and a tooltip with its field count against the expected width),
// and a warning on the totals line.
#pragma once

#include "grid/GridModel.h"
#include "statement/StatementTable.h"

#include <QString>

#include <cstddef>

namespace brevantor::importrun {

// The background of a ragged row: light yellow.
inline constexpr grid::GridColour kRaggedRowColour = 0xC0FFFF;

// Marks the ragged rows of table in fileGrid, which shows table.
void markRaggedRows(grid::GridModel& fileGrid, const statement::StatementTable& table);

// The tooltip of a ragged row: "此行有 F 个字段，多于文件的 C 列，多出的字段没有读入".
QString raggedRowNote(long long fields, long long columns);

// The totals line with the warning after it, when there are ragged rows.
QString totalsLineWithRaggedRows(const QString& totalsLine, std::size_t raggedRows);

}  // namespace brevantor::importrun
