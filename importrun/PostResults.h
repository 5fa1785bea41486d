// Posting of the result lines: all lines go to the bank-statement server in
// one AppendFrom (or AppendCheckedFrom), which reads them from the grid as it
// posts them, each line checked (LineChecks.h) as it is first read. The
// first line that fails stops everything; nothing is posted.
// postResultLines does the work and shows nothing; PostResults is the import
// dialog's step around it, with the wait cursor, the grid's cursor and the
// message boxes.
#pragma once

#include "core/Progress.h"
#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/CheckedLines.h"
#include "importrun/LineChecks.h"
#include "importrun/PostingTarget.h"
#include "suiteapi/BankNoteReview.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brevantor::importrun {

struct PostingOutcome {
    enum class Status {
        Posted,   // the server accepted the lines; count is the number posted
        Checked,  // checkOnly: every line passed; count is the number of lines
        Refused,  // a line failed a check: nothing posted
        Duplicated,  // DuplicateLines::Refuse and lines already posted: nothing posted
        Failed,   // an outside call or another step failed: reported, nothing posted by this call
    };
    Status status = Status::Failed;
    std::size_t count = 0;   // Posted: the number of lines posted; Checked: the number checked
    LineRefusal refusal;     // Refused: the first line that failed
    std::vector<suiteapi::PostedMatch> duplicates;  // lines already posted (place = grid row - 1), when looked for
    std::size_t skipped = 0;  // Skip: the lines left out
    std::optional<std::int64_t> posting;  // Posted: the posting that holds the lines, when the server told it
    QString message;         // the text for the user (the warning, the completion, or the failure)
};

// Checks and posts the lines of resultGrid for target and says how it went.
// An outside failure (the suite's objects, Append, an amount beyond the
// currency range) goes to ReportError and gives Failed; nothing else is shown.
// With checked (lines checkLinesFor checked for this target, the grid
// unchanged since), the posting takes those lines and their checks' outcome
// instead of checking every line again.
PostingOutcome postResultLines(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                               const core::Progress& progress = {}, CheckedLines* checked = nullptr);

// The import dialog's posting: postResultLines under a wait cursor, then the
// outcome shown through host's message service: the warning naming the
// failing line (the grid's cursor goes to that line, and the wait cursor ends
// before the warning), or the completion message. posted runs once the server
// has accepted the lines, before the completion message is shown, so that
// whatever happens while that box is open finds the posting recorded.
// completion, when given, shows the completion in place of the message box
// (the import dialog's box, which offers to take the posting back).
PostingOutcome PostResults(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                           const core::Progress& progress = {}, CheckedLines* checked = nullptr,
                           const std::function<void(const PostingOutcome&)>& posted = {},
                           const std::function<void(const PostingOutcome&)>& completion = {});

// The warning of a refused line: "第 i 行数据不正确，不能引入！", CR LF twice, the reason.
QString refusedLineMessage(int line, const QString& reason);

// The completion message: "引入数据完毕，共引入了 N 条银行对账单数据！".
QString postedMessage(std::size_t count);

// The refusal of lines already posted: the first of them, its posting and
// when it went in, and how many there are.
QString duplicatedMessage(const std::vector<suiteapi::PostedMatch>& duplicates);

}  // namespace brevantor::importrun
