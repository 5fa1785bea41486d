// Marking the rows of a file grid that had more fields than the file's rows
// are expected to have.
#include "importrun/detail/RaggedRowMarks.h"

namespace brevantor::importrun {

QString raggedRowNote(long long fields, long long columns) {
    return QStringLiteral("此行有 %1 个字段，多于文件的 %2 列，多出的字段没有读入").arg(fields).arg(columns);
}

void markRaggedRows(grid::GridModel& fileGrid, const statement::StatementTable& table) {
    grid::GridBulkUpdate bulk(fileGrid);
    for (const statement::RaggedRow& ragged : table.raggedRows())
        if (ragged.row < static_cast<std::size_t>(fileGrid.maxRows()))
            fileGrid.setRowNote(static_cast<int>(ragged.row) + 1,
                                {raggedRowNote(ragged.fields, table.expectedWidth()), kRaggedRowColour});
}

QString totalsLineWithRaggedRows(const QString& totalsLine, std::size_t raggedRows) {
    if (raggedRows == 0) return totalsLine;
    return totalsLine + QStringLiteral("    文件中有 %1 行的字段多于列数").arg(raggedRows);
}

}  // namespace brevantor::importrun
