// Validation and posting of the result lines: every line of the result grid
// is read back, checked against the period, the suite's settlement types and
// the amount rules, and all lines go to the bank-statement server in one
// Append. The first line that fails stops everything; nothing is posted.
#pragma once

#include "grid/GridModel.h"
#include "host/HostContext.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace brevantor::importrun {

// What the import dialog (or the command line) chose.
struct PostingTarget {
    std::optional<std::int32_t> accountItemId;  // none: no account selected (a failure)
    std::int32_t year = 0;
    std::int32_t period = 0;
    QString periodLabel;  // 2003年6期
    QString userName;     // the logged-on user, read when the dialog loaded
    bool checkOnly = false;  // check every line but hand nothing to the server (a dry run)
};

struct PostingOutcome {
    enum class Status {
        Posted,   // Append accepted the list; count is what it left in it
        Checked,  // checkOnly: every line passed; count is the number of lines
        Refused,  // a line failed a check: nothing posted
        Failed,   // an outside call or another step failed: reported, nothing posted by this call
    };
    Status status = Status::Failed;
    std::size_t count = 0;   // Posted: the number of lines posted
    int failingLine = 0;     // Refused: the grid row of the first failing line
    QString reason;          // Refused: why that line failed
    QString message;         // the text shown to the user (the warning, the completion, or the failure)
};

// Called now and then while lines are read back: lines checked, lines in all.
using PostingProgress = std::function<void(std::size_t done, std::size_t total)>;

// Reads back, checks and posts the lines of resultGrid for target. Shows the
// outcome through host's message service: the warning naming the failing line
// (that line becomes the grid's active row), or the completion message; an
// outside failure goes to ReportError. Holds a wait cursor throughout (ended
// before the warning of a refused line).
PostingOutcome PostResults(host::HostContext& host, grid::GridModel& resultGrid, const PostingTarget& target,
                           const PostingProgress& progress = {});

// The warning of a refused line: "第 i 行数据不正确，不能引入！", CR LF twice, the reason.
QString refusedLineMessage(int line, const QString& reason);

// The completion message: "引入数据完毕，共引入了 N 条银行对账单数据！".
QString postedMessage(std::size_t count);

}  // namespace brevantor::importrun
