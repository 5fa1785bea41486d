// The one setup of the result lines' checks for a posting target.
#include "importrun/CheckedLines.h"

#include "core/RuntimeError.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"

namespace brevantor::importrun {

// Sets up a grid's lines for one posting target, to be checked either as they are read or in one
// pass at once. checkLinesFor builds on linesToCheckFor, so both meet the same failures in the
// same order.
CheckedLines linesToCheckFor(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                             const core::Progress& progress) {
    core::RecordSet types =
        host.create<suiteapi::SettTypeInfo>(suiteapi::progid::kSettTypeInfo)->GetList(host.GetPropsString());
    // GetList has already run, so its failure comes before that of a missing account.
    if (!target.accountItemId) throw core::RuntimeError(5, "Brevantor", "没有选择银行账户！");
    const std::shared_ptr<suiteapi::CMData> cmData = host.GetCMData();
    PeriodRange period;
    period.firstDay = cmData->IEPeriodToDate(target.year, target.period).days;
    period.lastDay = cmData->IEPeriodToDate(target.year, target.period, 31).days;
    period.periodLabel = target.periodLabel;

    CheckedLines checked;
    checked.lines = std::make_unique<ResultLines>(grid, types, period);
    // No line is checked yet: result keeps its initial value.
    checked.lines->checkAsRead(progress);
    return checked;
}

CheckedLines checkLinesFor(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                           const core::Progress& progress) {
    // progress is left out here, as the pass below reports it.
    CheckedLines checked = linesToCheckFor(host, grid, target);
    checked.result = checkResultLines(*checked.lines, progress);
    return checked;
}

}  // namespace brevantor::importrun
