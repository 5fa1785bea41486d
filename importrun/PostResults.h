// Posting of the result lines: every line of the result grid is checked
// (LineChecks.h) and all lines go to the bank-statement server in one Append.
// The first line that fails stops everything; nothing is posted.
// postResultLines does the work and shows nothing; PostResults is the import
// dialog's step around it, with the wait cursor, the grid's cursor and the
// message boxes.
#pragma once

#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/LineChecks.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace brevantor::importrun {

// What the import dialog (or the command line) chose.
struct PostingTarget {
    std::optional<std::int32_t> accountItemId;  // none: no account selected (a failure)
    std::int32_t year = 0;
    std::int32_t period = 0;
    QString periodLabel;  // 2003年6期
    QString userName;     // the logged-on user, read when the dialog loaded
    bool checkOnly = false;  // every check, the server's included, but nothing kept (a dry run)
};

struct PostingOutcome {
    enum class Status {
        Posted,   // Append accepted the list; count is what it left in it
        Checked,  // checkOnly: every line passed; count is the number of lines
        Refused,  // a line failed a check: nothing posted
        Failed,   // an outside call or another step failed: reported, nothing posted by this call
    };
    Status status = Status::Failed;
    std::size_t count = 0;   // Posted: the number of lines posted; Checked: the number checked
    LineRefusal refusal;     // Refused: the first line that failed
    QString message;         // the text for the user (the warning, the completion, or the failure)
};

// Checks and posts the lines of resultGrid for target and says how it went.
// An outside failure (the suite's objects, Append, an amount beyond the
// currency range) goes to ReportError and gives Failed; nothing else is shown.
PostingOutcome postResultLines(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                               const PostingProgress& progress = {});

// The import dialog's posting: postResultLines under a wait cursor, then the
// outcome shown through host's message service: the warning naming the
// failing line (the grid's cursor goes to that line, and the wait cursor ends
// before the warning), or the completion message.
PostingOutcome PostResults(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                           const PostingProgress& progress = {});

// The warning of a refused line: "第 i 行数据不正确，不能引入！", CR LF twice, the reason.
QString refusedLineMessage(int line, const QString& reason);

// The completion message: "引入数据完毕，共引入了 N 条银行对账单数据！".
QString postedMessage(std::size_t count);

}  // namespace brevantor::importrun
