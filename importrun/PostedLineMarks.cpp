// Finding, marking and asking about result lines already posted.
#include "importrun/PostedLineMarks.h"

#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"

namespace brevantor::importrun {

std::vector<suiteapi::PostedMatch> findPostedResultLines(host::HostContext& host, grid::GridModel& grid,
                                                         const PostingTarget& target) {
    if (!target.accountItemId || !host.registry().isRegistered(suiteapi::progid::kBankNoteReview)) return {};
    core::RecordSet types =
        host.create<suiteapi::SettTypeInfo>(suiteapi::progid::kSettTypeInfo)->GetList(host.GetPropsString());
    const std::shared_ptr<suiteapi::CMData> cmData = host.GetCMData();
    PeriodRange period;
    period.firstDay = cmData->IEPeriodToDate(target.year, target.period).days;
    period.lastDay = cmData->IEPeriodToDate(target.year, target.period, 31).days;
    period.periodLabel = target.periodLabel;
    ResultLines lines(grid, types, period);
    if (checkResultLines(lines).refusal) return {};
    return host.create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)
        ->FindPostedFrom(host.GetPropsString(), *target.accountItemId, lines);
}

QString postedLineNote(const suiteapi::PostedMatch& match) {
    return QStringLiteral("此行已经在第 %1 次引入（%2）中引入过").arg(match.posting).arg(match.postedAt);
}

void markPostedLines(grid::GridModel& grid, const std::vector<suiteapi::PostedMatch>& matches) {
    grid::GridBulkUpdate bulk(grid);
    grid.clearRowNotes();
    for (const suiteapi::PostedMatch& match : matches)
        grid.setRowNote(static_cast<int>(match.place) + 1, {postedLineNote(match), kPostedLineColour});
}

QString totalsLineWithPostedLines(const QString& totalsLine, std::size_t postedLines) {
    if (postedLines == 0) return totalsLine;
    return totalsLine + QStringLiteral("    其中 %1 行已经引入过").arg(postedLines);
}

QString postedLinesQuestion(const std::vector<suiteapi::PostedMatch>& matches) {
    if (matches.empty()) return {};
    const suiteapi::PostedMatch& first = matches.front();
    return QStringLiteral("有 %1 行数据已经引入过（第一行是第 %2 行，在第 %3 次引入（%4）中引入），"
                          "是否仍然引入全部数据？")
        .arg(matches.size())
        .arg(first.place + 1)
        .arg(first.posting)
        .arg(first.postedAt);
}

}  // namespace brevantor::importrun
