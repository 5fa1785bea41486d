// Posting the result lines in one call that reads them from the grid, each
// line checked as it is first read, unless the lines were checked before.
#include "importrun/PostResults.h"

#include "host/Messages.h"
#include "host/WaitCursor.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

namespace brevantor::importrun {

// Takes the result grid from checked lines to posted bank statement lines and words the outcome
// for the user. postResultLines works out the period's days, has checkResultLines turn the grid
// into records, and hands those to the server by one of two routes, chosen by how duplicates are
// treated and whether it is a dry run. It gives back a PostingOutcome and turns standard
// exceptions into a Failed one. PostResults runs it under a wait cursor and shows the refusals and
// completions.
QString refusedLineMessage(int line, const QString& reason) {
    return QStringLiteral("第 %1 行数据不正确，不能引入！\r\n\r\n").arg(line) + reason;
}

QString postedMessage(std::size_t count) {
    return QStringLiteral("引入数据完毕，共引入了 %1 条银行对账单数据！").arg(count);
}

QString duplicatedMessage(const std::vector<suiteapi::PostedMatch>& duplicates) {
    if (duplicates.empty()) return {};
    const suiteapi::PostedMatch& first = duplicates.front();
    return QStringLiteral("第 %1 行数据已经在第 %2 次引入（%3）中引入过，共有 %4 行数据已经引入过，没有引入任何数据！")
        .arg(first.place + 1)
        .arg(first.posting)
        .arg(first.postedAt)
        .arg(duplicates.size());
}

namespace {

// The checked lines as the server pulls them, keeping the posting the
// server says holds them.
class PostingIdKept : public suiteapi::PostingLineSource {
public:
    explicit PostingIdKept(suiteapi::PostingLineSource& lines) : lines_(lines) {}
    std::size_t lineCount() const override { return lines_.lineCount(); }
    suiteapi::PostingLine line(std::size_t place) override { return lines_.line(place); }
    void postedAs(std::int64_t posting) override { posting_ = posting; }
    std::optional<std::int64_t> posting() const { return posting_; }

private:
    suiteapi::PostingLineSource& lines_;
    std::optional<std::int64_t> posting_;
};

// The server's posting of lines for target, the checks of the lines left to
// the reading of them; what the server refuses throws.
PostingOutcome postCheckedLines(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                                PostingIdKept& lines, const core::Progress& progress) {
    PostingOutcome outcome;
    std::int32_t account = *target.accountItemId;
    std::int32_t postYear = target.year;
    std::int32_t postPeriod = target.period;
    QString user = target.userName;
    const std::size_t handed = lines.lineCount();
    if (target.duplicates != DuplicateLines::Post || target.checkOnly || target.findPostedAgain) {
        // The server looks for lines already posted in the transaction
        // that posts (or, for a dry run, rolls everything back).
        const suiteapi::PostedLines postedLines = target.duplicates == DuplicateLines::Refuse
                                                      ? suiteapi::PostedLines::Refuse
                                                      : target.duplicates == DuplicateLines::Skip
                                                            ? suiteapi::PostedLines::Skip
                                                            : suiteapi::PostedLines::Post;
        outcome.duplicates = host.create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)
                                 ->AppendCheckedFrom(host.GetPropsString(), account, postYear, postPeriod, user,
                                                     lines, postedLines, !target.checkOnly);
        if (postedLines == suiteapi::PostedLines::Refuse && !outcome.duplicates.empty()) {
            outcome.status = PostingOutcome::Status::Duplicated;
            outcome.message = duplicatedMessage(outcome.duplicates);
            return outcome;
        }
        // Skipping leaves out the lines found, each once.
        if (postedLines == suiteapi::PostedLines::Skip) outcome.skipped = outcome.duplicates.size();
        outcome.count = handed - outcome.skipped;
        if (target.checkOnly) {
            outcome.status = PostingOutcome::Status::Checked;
            return outcome;
        }
        const auto total = static_cast<std::size_t>(grid.maxRows());
        if (progress) progress(total, total);
        outcome.status = PostingOutcome::Status::Posted;
        outcome.posting = lines.posting();
        outcome.message = postedMessage(outcome.count);
        return outcome;
    }
    host.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
        ->AppendFrom(host.GetPropsString(), account, postYear, postPeriod, user, lines, 1);
    const auto total = static_cast<std::size_t>(grid.maxRows());
    if (progress) progress(total, total);
    outcome.status = PostingOutcome::Status::Posted;
    outcome.posting = lines.posting();
    outcome.count = handed;
    outcome.message = postedMessage(outcome.count);
    return outcome;
}

PostingOutcome refusedOutcome(const LineRefusal& refusal) {
    PostingOutcome outcome;
    outcome.status = PostingOutcome::Status::Refused;
    outcome.refusal = refusal;
    outcome.message = refusedLineMessage(refusal.line, refusal.reason);
    return outcome;
}

// The posting of postResultLines, over the lines kept checked for target
// when there are such, else over lines checked as the server reads them:
// one walk over the grid's lines, which the first line that fails stops
// (the server then keeps nothing). When the server stops on a failure of
// its own, the lines it did not read are checked still, so that a failing
// line is what the posting reports, whatever the server would refuse.
PostingOutcome postLines(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                         CheckedLines* kept, const core::Progress& progress) {
    PostingOutcome outcome;
    try {
        host.GetSystemProfile()->Refresh();
        CheckedLines own;
        if (!kept || !kept->lines) own = linesToCheckFor(host, grid, target, progress);
        CheckedLines& checked = own.lines ? own : *kept;
        if (checked.result.refusal) return refusedOutcome(*checked.result.refusal);
        PostingIdKept lines(*checked.lines);
        // The first line that fails its check, once the server stopped.
        const auto refusedLine = [&]() -> std::optional<LineRefusal> {
            if (!own.lines) return std::nullopt;
            return own.lines->checkRest().refusal;
        };
        try {
            outcome = postCheckedLines(host, grid, target, lines, progress);
        } catch (const std::exception&) {
            if (const std::optional<LineRefusal> refusal = refusedLine()) return refusedOutcome(*refusal);
            throw;
        }
    } catch (const std::exception& failure) {
        outcome = PostingOutcome{};
        outcome.status = PostingOutcome::Status::Failed;
        outcome.message = QString::fromUtf8(failure.what());
        host::ReportError(host, failure);
    }
    return outcome;
}

}  // namespace

PostingOutcome postResultLines(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                               const core::Progress& progress, CheckedLines* checked) {
    return postLines(host, grid, target, checked, progress);
}

PostingOutcome PostResults(host::HostContext& host, grid::GridModel& grid, const PostingTarget& target,
                           const core::Progress& progress, CheckedLines* checked,
                           const std::function<void(const PostingOutcome&)>& posted,
                           const std::function<void(const PostingOutcome&)>& completion) {
    host::WaitCursor wait(host.waitCounter());
    const PostingOutcome outcome = postLines(host, grid, target, checked, progress);
    if (outcome.status == PostingOutcome::Status::Refused) {
        wait.release();
        grid.setActiveCell(outcome.refusal.cursorColumn, outcome.refusal.line);
        host::ShowMessage(host, outcome.message, core::kWarningOk);
    } else if (outcome.status == PostingOutcome::Status::Posted) {
        // Once Append has accepted the lines, the outcome is a posting
        // whatever the message box does.
        if (posted) posted(outcome);
        if (completion)
            completion(outcome);
        else
            host::ShowMessage(host, outcome.message, core::kInformationOk);
    }
    return outcome;
}

}  // namespace brevantor::importrun
