// Greying the file grid's rows that the row condition left out.
#include "importrun/detail/LeftOutRowMarks.h"

#include "importrun/detail/RaggedRowMarks.h"

#include <optional>
#include <vector>

namespace brevantor::importrun {

QString leftOutRowNote() { return QStringLiteral("此行不是对账单数据（方案的行条件为假），不会引入"); }

void markLeftOutRows(grid::GridModel& fileGrid, const statement::StatementTable& table,
                     std::span<const std::size_t> leftOut) {
    grid::GridBulkUpdate bulk(fileGrid);
    const int columns = fileGrid.maxCols();
    // The rows the last computation greyed get their text colour back.
    // The noted rows in order, once: the search goes round at the end.
    std::vector<int> greyed;
    int last = 0;
    for (std::optional<int> row = fileGrid.nextNotedRow(0); row && *row > last; row = fileGrid.nextNotedRow(*row)) {
        last = *row;
        if (fileGrid.rowNote(*row)->kind == kLeftOutRowNote) greyed.push_back(*row);
    }
    for (const int row : greyed)
        for (int col = 1; col <= columns; ++col) fileGrid.setCellForeColour(col, row, 0);
    fileGrid.clearRowNotes(kLeftOutRowNote);
    if (!greyed.empty()) markRaggedRows(fileGrid, table);

    for (const std::size_t row : leftOut) {
        if (row < 1 || row > static_cast<std::size_t>(fileGrid.maxRows())) continue;
        const int line = static_cast<int>(row);
        fileGrid.setRowNote(line, {leftOutRowNote(), kLeftOutRowColour, kLeftOutRowNote});
        for (int col = 1; col <= columns; ++col) fileGrid.setCellForeColour(col, line, kLeftOutTextColour);
    }
}

QString totalsLineWithLeftOutRows(const QString& totalsLine, std::size_t leftOutRows) {
    if (leftOutRows == 0) return totalsLine;
    return totalsLine + QStringLiteral("    另有 %1 行不是对账单数据").arg(leftOutRows);
}

}  // namespace brevantor::importrun
