// Checking the result lines and posting them in one call.
#include "importrun/PostResults.h"

#include "host/Messages.h"
#include "host/WaitCursor.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"

namespace brevantor::importrun {

QString refusedLineMessage(int line, const QString& reason) {
    return QStringLiteral("第 %1 行数据不正确，不能引入！\r\n\r\n").arg(line) + reason;
}

QString postedMessage(std::size_t count) {
    return QStringLiteral("引入数据完毕，共引入了 %1 条银行对账单数据！").arg(count);
}

PostingOutcome postResultLines(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                               const PostingProgress& progress) {
    PostingOutcome outcome;
    try {
        host.GetSystemProfile()->Refresh();
        core::RecordSet types =
            host.create<suiteapi::SettTypeInfo>(suiteapi::progid::kSettTypeInfo)->GetList(host.GetPropsString());
        if (!target.accountItemId) throw core::RuntimeError(5, "Brevantor", "没有选择银行账户！");
        const std::shared_ptr<suiteapi::CMData> cmData = host.GetCMData();
        PeriodRange period;
        period.firstDay = cmData->IEPeriodToDate(target.year, target.period).days;
        period.lastDay = cmData->IEPeriodToDate(target.year, target.period, 31).days;
        period.periodLabel = target.periodLabel;

        LineCheckResult checked = CheckResultLines(grid, types, period, progress);
        if (checked.refusal) {
            outcome.status = PostingOutcome::Status::Refused;
            outcome.refusal = std::move(*checked.refusal);
            outcome.message = refusedLineMessage(outcome.refusal.line, outcome.refusal.reason);
            return outcome;
        }
        std::int32_t account = *target.accountItemId;
        std::int32_t postYear = target.year;
        std::int32_t postPeriod = target.period;
        QString user = target.userName;
        if (target.checkOnly) {
            // The server's own checks too, so that a dry run fails where the
            // posting would.
            host.create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)
                ->CheckAppend(host.GetPropsString(), account, postYear, postPeriod, user, checked.lines);
            outcome.status = PostingOutcome::Status::Checked;
            outcome.count = checked.lines.count();
            return outcome;
        }
        host.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
            ->Append(host.GetPropsString(), account, postYear, postPeriod, user, checked.lines, 1);
        const auto total = static_cast<std::size_t>(grid.maxRows());
        if (progress) progress(total, total);
        outcome.status = PostingOutcome::Status::Posted;
        outcome.count = checked.lines.count();
        outcome.message = postedMessage(outcome.count);
    } catch (const std::exception& failure) {
        outcome = PostingOutcome{};
        outcome.status = PostingOutcome::Status::Failed;
        outcome.message = QString::fromUtf8(failure.what());
        host::ReportError(host, failure);
    }
    return outcome;
}

PostingOutcome PostResults(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                           const PostingProgress& progress) {
    host::WaitCursor wait(host.waitCounter());
    const PostingOutcome outcome = postResultLines(host, grid, target, progress);
    if (outcome.status == PostingOutcome::Status::Refused) {
        wait.release();
        grid.setActiveCell(outcome.refusal.cursorColumn, outcome.refusal.line);
        host::ShowMessage(host, outcome.message, core::kWarningOk);
    } else if (outcome.status == PostingOutcome::Status::Posted) {
        // Once Append has accepted the lines, the outcome is a posting
        // whatever the message box does.
        host::ShowMessage(host, outcome.message, core::kInformationOk);
    }
    return outcome;
}

}  // namespace brevantor::importrun
