// Grouping of scheme rows into list entries and the rows of one scheme.
#include "schemes/SchemeList.h"

#include <algorithm>

namespace brevantor::schemes {

QStringList schemeNames(const std::vector<SchemeRow>& rows) {
    QStringList names;
    QString lastAdded;  // the empty text at first, so a row without a name adds nothing
    for (const SchemeRow& row : rows) {
        if (row.designName.compare(lastAdded, Qt::CaseInsensitive) != 0) {
            names.append(row.designName);
            lastAdded = row.designName;
        }
    }
    return names;
}

std::vector<SchemeRow> schemeRows(const std::vector<SchemeRow>& rows, const QString& name) {
    std::vector<SchemeRow> picked;
    for (const SchemeRow& row : rows) {
        if (row.designName.compare(name, Qt::CaseInsensitive) == 0) picked.push_back(row);
    }
    std::stable_sort(picked.begin(), picked.end(),
                     [](const SchemeRow& a, const SchemeRow& b) { return a.id < b.id; });
    return picked;
}

QString entryAfterDelete(const QStringList& entries, int selected) {
    if (selected < 0 || selected >= entries.size()) return {};
    if (selected + 1 < entries.size()) return entries[selected + 1];
    if (selected > 0) return entries[selected - 1];
    return {};
}

}  // namespace brevantor::schemes
