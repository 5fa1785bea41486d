// Finding, marking and asking about result lines already posted.
#include "importrun/detail/PostedLineMarks.h"

#include "core/LocalTime.h"
#include "suiteapi/ProgIds.h"

namespace brevantor::importrun {

// True only with an account chosen and the review object registered; findPostedResultLines relies
// on the first half before it dereferences accountItemId.
bool canFindPosted(host::HostContext& host, const PostingTarget& target) {
    return target.accountItemId && host.registry().isRegistered(suiteapi::progid::kBankNoteReview);
}

std::vector<suiteapi::PostedMatch> findPostedResultLines(host::HostContext& host, CheckedLines& checked,
                                                         const PostingTarget& target) {
    // An empty result therefore has two meanings: no line was found posted, or the search never
    // ran because it was unavailable, there were no lines, or a line had failed its check.
    if (!canFindPosted(host, target) || !checked.lines || checked.result.refusal) return {};
    return host.create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)
        ->FindPostedFrom(host.GetPropsString(), *target.accountItemId, *checked.lines);
}

QString postedLineNote(const suiteapi::PostedMatch& match) {
    return QStringLiteral("此行已经在第 %1 次引入（%2）中引入过").arg(match.posting).arg(core::localTimeText(match.postedAt));
}

void markPostedLines(grid::GridModel& grid, const std::vector<suiteapi::PostedMatch>& matches) {
    grid::GridBulkUpdate bulk(grid);
    // Earlier notes of this kind go first, so marking again with fewer matches, or none, leaves no
    // outdated mark behind.
    grid.clearRowNotes(kPostedLineNote);
    for (const suiteapi::PostedMatch& match : matches) {
        // Places count from 0 and grid rows from 1: place 4 is row 5.
        const int row = static_cast<int>(match.place) + 1;
        // A row holds on to a note of another kind, such as a failed formula's, and when two
        // matches name the same row the first one's note stays.
        if (grid.rowNote(row)) continue;
        grid.setRowNote(row, {postedLineNote(match), kPostedLineColour, kPostedLineNote});
    }
}

QString totalsLineWithPostedLines(const QString& totalsLine, std::size_t postedLines) {
    if (postedLines == 0) return totalsLine;
    return totalsLine + QStringLiteral("    其中 %1 行已经引入过").arg(postedLines);
}

QString postedLinesQuestion(const std::vector<suiteapi::PostedMatch>& matches, std::size_t lineCount) {
    if (matches.empty()) return {};
    const suiteapi::PostedMatch& first = matches.front();
    // The subtraction is unsigned, so it is guarded: 10 lines with 3 matches give 7 new ones,
    // while 3 lines with 5 matches give 0 instead of wrapping to a huge number.
    const std::size_t newLines = lineCount > matches.size() ? lineCount - matches.size() : 0;
    const QString posted = QStringLiteral("共 %1 行数据，其中 %2 行已经引入过，最前面的是第 %3 行（第 %4 次引入，%5）。")
                               .arg(lineCount)
                               .arg(matches.size())
                               .arg(first.place + 1)
                               .arg(first.posting)
                               .arg(core::localTimeText(first.postedAt));
    // With nothing new, the question offers only posting everything again.
    if (newLines == 0) return posted + QStringLiteral("\n\n没有新的行。仍然全部引入 %1 行吗？").arg(lineCount);
    return posted + QStringLiteral("\n\n只引入新的 %1 行，还是全部引入 %2 行？").arg(newLines).arg(lineCount);
}

// No value means the user cancelled, so a caller must test the result before using it as a posting
// choice.
std::optional<DuplicateLines> duplicateLinesFor(PostedLinesAnswer answer) {
    switch (answer) {
    case PostedLinesAnswer::PostNew: return DuplicateLines::Skip;
    case PostedLinesAnswer::PostAll: return DuplicateLines::Post;
    case PostedLinesAnswer::Cancel: return std::nullopt;
    }
    // A value outside the enumerators counts as a cancel.
    return std::nullopt;
}

}  // namespace brevantor::importrun
