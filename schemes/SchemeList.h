// The scheme manager's view of the server's scheme rows: which names its list
// shows, which rows fill the formula grid for a chosen name, and which entry
// is chosen after a delete. Plain logic, so it runs without a window.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace brevantor::schemes {

/// One row of a scheme as the server returns it: one target field's formula.
struct SchemeRow {
    qint64 id = 0;          // FID: ascending FID is the order of a scheme's rows
    QString designName;     // FDesignname
    QString columnName;     // FColumnName
    QString formula;        // FFormula
};

/// The list entries for rows in server order: a name is added whenever it
/// differs, ignoring case, from the name added last, so neighbouring rows whose
/// names differ only in case make one entry (the first row's spelling).
QStringList schemeNames(const std::vector<SchemeRow>& rows);

/// The rows whose name equals name ignoring case, in ascending FID (rows with
/// the same FID keep their server order).
std::vector<SchemeRow> schemeRows(const std::vector<SchemeRow>& rows, const QString& name);

/// The entry to select after the entry at index selected is deleted: the one
/// below it, else the one above it, else the empty text.
QString entryAfterDelete(const QStringList& entries, int selected);

}  // namespace brevantor::schemes
