// The road of one statement file from the disk to a posting, without a
// window: the file read whole (the import dialog shows it) or a run of lines
// at a time (the command line computes it without holding it), the result
// grid computed under a scheme, the lines checked, looked for among the
// account's posted lines, and posted. The import dialog and the command
// line's compute and import both run it, each with its own host context, its
// own result grid and its own progress reports; what they show of each step
// is theirs.
//
// The checks of one import run once per line: the look for lines already
// posted keeps the lines it checked, and a posting for the same target right
// after it (the grid's rows unchanged) posts those lines without checking
// them again.
#pragma once

#include "core/Progress.h"
#include "core/RecordSet.h"
#include "core/UserSettings.h"
#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/CheckedLines.h"
#include "importrun/ComputeResults.h"
#include "importrun/PostResults.h"
#include "importrun/PostingTarget.h"
#include "importrun/RaggedLines.h"
#include "statement/StatementTable.h"
#include "suiteapi/BankNoteReview.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::importrun {

class StatementImport {
public:
    // resultGrid must outlive the import; it is set up by setupResultGrid
    // before each computation of the command line's road.
    StatementImport(host::HostContext& host, grid::GridModel& resultGrid);
    ~StatementImport();
    StatementImport(const StatementImport&) = delete;
    StatementImport& operator=(const StatementImport&) = delete;

    // --- the file -------------------------------------------------------------
    // Reads directory + fileName whole into a new table, which then replaces
    // the one held, as statement::LoadStatementFile does (fillGrid shows it,
    // then the location is stored). A failure leaves no table and throws.
    void load(const std::string& directory, const std::string& fileName, core::UserSettings& settings,
              const std::function<void(const std::shared_ptr<statement::StatementTable>&)>& fillGrid = {});
    // The file read whole, or none.
    const std::shared_ptr<statement::StatementTable>& table() const { return table_; }
    void releaseTable();

    // --- the result grid ------------------------------------------------------
    // ComputeResults of the table held (there must be one) under schemeName.
    void compute(core::RecordSet& schemeRecords, const QString& schemeName, const core::Progress& progress = {});
    // The command line's road: the result grid of the prepared file under
    // schemeName, which must be one of schemeRecords. An ordinary file
    // under a scheme that exists is computed a run of lines at a time as it
    // is read (progress in bytes); any other is read whole first (progress
    // in rows), which gives every failure in its order: the file's, then
    // "引入方案“…”不存在！" (run-time error 5), then the computation's. A run
    // that finds the file not ordinary after all hands it to the whole
    // road. Without settings the whole road fails with run-time error 429.
    void computeFile(const std::string& directory, const std::string& fileName, core::UserSettings* settings,
                     core::RecordSet& schemeRecords, const QString& schemeName, const core::Progress& progress = {});
    // The rows with more fields than the columns of the file read last; of
    // a computation under a row condition, only the rows it kept.
    const RaggedLines& raggedLines() const { return ragged_; }
    // The rows the last computation's row condition left out (no result
    // lines), ascending, 1-based as the reader numbers rows; none without a
    // condition.
    const std::vector<std::size_t>& leftOutRows() const { return leftOut_; }

    // --- checks, the look for posted lines, the posting ---------------------
    // The result lines already posted into target's account, their lines
    // checked and kept for a posting to the same target; none when no account
    // is chosen, the suite cannot look, or a line fails its checks. Outside
    // failures throw (nothing kept).
    std::vector<suiteapi::PostedMatch> findPosted(const PostingTarget& target, const core::Progress& progress = {});
    // postResultLines: checks and posts the result lines, showing nothing.
    PostingOutcome post(const PostingTarget& target, const core::Progress& progress = {});
    // The import dialog's PostResults: the same with the wait cursor, the
    // grid's cursor on a refused line and the outcome's message box; posted
    // runs before the completion box, once the lines are in.
    PostingOutcome PostResults(const PostingTarget& target, const core::Progress& progress = {},
                               const std::function<void(const PostingOutcome&)>& posted = {},
                               const std::function<void(const PostingOutcome&)>& completion = {});

private:
    // The ragged rows without those left out.
    void keepRaggedOfLines();
    // The lines findPosted kept for target, or none; taking them lets them go.
    std::optional<CheckedLines> takeChecked(const PostingTarget& target);
    void dropChecked();

    host::HostContext& host_;
    grid::GridModel& grid_;
    std::shared_ptr<statement::StatementTable> table_;
    RaggedLines ragged_;
    std::vector<std::size_t> leftOut_;
    CheckedLines checked_;
    std::optional<PostingTarget> checkedTarget_;  // whom checked_ was checked for
    QObject watcher_;  // the context of the grid's signals that make checked_ go
};

}  // namespace brevantor::importrun
