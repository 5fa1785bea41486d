// The checks a result line must pass before it is posted, as a plain walk of
// the result grid: the date inside the period, a known settlement type, and
// exactly one non-zero amount. The walk shows nothing and moves no cursor; it
// gives back either the records to post or the first line that failed, and
// the import dialog and the command line each act on that in their own way.
#pragma once

#include "core/KeyedRecordList.h"
#include "core/RecordSet.h"
#include "grid/GridModel.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace brevantor::importrun {

// Called now and then while lines are read back: lines checked, lines in all.
using PostingProgress = std::function<void(std::size_t done, std::size_t total)>;

// The days a line's date may take: the period's first and last day (day
// numbers) and the period's label for the message (2003年6期).
struct PeriodRange {
    double firstDay = 0;
    double lastDay = 0;
    QString periodLabel;
};

// The first line that failed a check.
struct LineRefusal {
    enum class Check {
        PeriodDate,      // the date is outside the period
        SettlementType,  // the settlement type is not one of the suite's
        AmountMissing,   // neither amount is non-zero
        AmountBoth,      // both amounts are non-zero
    };
    int line = 0;          // the grid row
    Check check = Check::PeriodDate;
    int field = 0;         // the result column whose value failed
    int cursorColumn = 0;  // the column the grid's cursor goes to on that line
    QString value;         // that field's text as the grid shows it
    QString reason;        // why the line failed, in the system's words
};

struct LineCheckResult {
    core::KeyedRecordList lines;         // one record a line, in grid order, when every line passed
    std::optional<LineRefusal> refusal;  // else the first line that failed (lines is then incomplete)
};

// Reads every line of resultGrid back as GetGridCellValue gives it and checks
// it; settlementTypes is the suite's list (FItemID, FName), matched by the
// trimmed name, the first of a name winning. An amount that is not a
// currency amount throws (run-time error 6); nothing else does.
LineCheckResult checkResultLines(grid::GridModel& resultGrid, core::RecordSet& settlementTypes,
                                 const PeriodRange& period, const PostingProgress& progress = {});

}  // namespace brevantor::importrun
