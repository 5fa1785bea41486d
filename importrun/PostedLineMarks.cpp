// Finding, marking and asking about result lines already posted.
#include "importrun/detail/PostedLineMarks.h"

#include "suiteapi/ProgIds.h"

namespace brevantor::importrun {

bool canFindPosted(host::HostContext& host, const PostingTarget& target) {
    return target.accountItemId && host.registry().isRegistered(suiteapi::progid::kBankNoteReview);
}

std::vector<suiteapi::PostedMatch> findPostedResultLines(host::HostContext& host, CheckedLines& checked,
                                                         const PostingTarget& target) {
    if (!canFindPosted(host, target) || !checked.lines || checked.result.refusal) return {};
    return host.create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)
        ->FindPostedFrom(host.GetPropsString(), *target.accountItemId, *checked.lines);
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
