// Period stepping, scheme names, button rules and refusals of the import
// dialog; see ImportSession.h.
#include "importrun/ImportSession.h"

#include <algorithm>

namespace brevantor::importrun {

std::int32_t periodItemData(Period period) { return period.year * 10000 + period.period; }

Period periodOfItemData(std::int32_t itemData) { return {itemData / 10000, itemData % 10000}; }

namespace {

// -1, 0 or 1 as a is before, equal to or after b.
int comparePeriods(Period a, Period b) {
    if (a.year != b.year) return a.year < b.year ? -1 : 1;
    if (a.period != b.period) return a.period < b.period ? -1 : 1;
    return 0;
}

}  // namespace

std::vector<Period> offeredPeriods(Period current, Period last, std::int32_t periodCount, std::size_t maxEntries) {
    // Without this the stepping would never leave the current year.
    const std::int32_t wrapAt = std::max({periodCount, current.period, std::int32_t{1}});
    std::vector<Period> periods;
    Period step = current;
    while (comparePeriods(step, last) <= 0 && periods.size() < maxEntries) {
        periods.push_back(step);
        if (step.period >= wrapAt) {
            step = {step.year + 1, 1};
        } else {
            ++step.period;
        }
    }
    return periods;
}

QStringList schemeNamesOf(const QStringList& designNames) {
    QStringList names;
    QString added;  // the name added last; the empty name never starts an entry
    for (const QString& name : designNames) {
        if (name != added) {
            names.append(name);
            added = name;
        }
    }
    return names;
}

ImportButtonStates importButtonStates(bool hasTable, std::int64_t tableRows, std::int64_t resultRows) {
    ImportButtonStates states;
    states.refresh = hasTable && tableRows > 0;
    states.remove = states.refresh && resultRows > 0;
    return states;
}

std::optional<std::string> refreshRefusal(bool hasTable, std::int64_t tableRows, bool schemeSelected) {
    if (!hasTable) return "没有打开文件！";
    if (tableRows == 0) return kNoDataLinesWarning;
    if (!schemeSelected) return "没有选择引入方案！";
    return std::nullopt;
}

}  // namespace brevantor::importrun
