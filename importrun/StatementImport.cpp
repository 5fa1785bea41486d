// The road of one statement file; see StatementImport.h.
#include "importrun/StatementImport.h"

#include "core/RuntimeError.h"
#include "core/VariantConversions.h"
#include "importrun/detail/ComputeFileResults.h"
#include "importrun/detail/PostedLineMarks.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementLoad.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <utility>

namespace brevantor::importrun {

namespace {

// Whether the scheme records hold a scheme of that name.
bool hasScheme(core::RecordSet& records, const QString& name) {
    // The scan rewinds first and stops on the first match or at the end, so it leaves the records'
    // cursor moved; a later reader has to rewind for itself. The name is compared exactly, case
    // and spaces included.
    for (records.moveFirst(); !records.atEnd(); records.moveNext())
        if (core::textOf(records.field(QStringLiteral("FDesignname"))) == name) return true;
    return false;
}

}  // namespace

StatementImport::StatementImport(host::HostContext& host, grid::GridModel& resultGrid)
    : host_(host), grid_(resultGrid) {
    // Lines kept checked stand for the grid's rows as they were: rows
    // deleted, added or replaced make them go.
    const auto drop = [this] { dropChecked(); };
    // The grid outlives this object, so watcher_ is given as the context: its destruction with the
    // import ends these connections, and the lambda is not called with a dangling this.
    QObject::connect(&grid_, &QAbstractItemModel::rowsRemoved, &watcher_, drop);
    QObject::connect(&grid_, &QAbstractItemModel::rowsInserted, &watcher_, drop);
    QObject::connect(&grid_, &QAbstractItemModel::modelReset, &watcher_, drop);
}

StatementImport::~StatementImport() = default;

void StatementImport::load(const std::string& directory, const std::string& fileName, core::UserSettings& settings,
                           const std::function<void(const std::shared_ptr<statement::StatementTable>&)>& fillGrid) {
    // Everything derived from the former file is cleared before reading, so a load that throws
    // leaves no checked lines, ragged rows or left-out rows of that file behind.
    dropChecked();
    ragged_ = RaggedLines{};
    leftOut_.clear();
    statement::LoadStatementFile(directory, fileName, table_, settings, fillGrid);
    ragged_.columns = table_->expectedWidth();
    ragged_.rows = table_->raggedRows();
}

void StatementImport::releaseTable() {
    table_.reset();
    ragged_ = RaggedLines{};
    leftOut_.clear();
}

void StatementImport::compute(core::RecordSet& schemeRecords, const QString& schemeName,
                              const core::Progress& progress) {
    dropChecked();
    if (!table_) throw core::RuntimeError(91, "Brevantor", "对象变量未设置：StatementTable");
    // The file's ragged rows, of which those this scheme leaves out go.
    ragged_.rows = table_->raggedRows();
    leftOut_.clear();
    ComputeResults(schemeRecords, schemeName, *table_, grid_, progress, &leftOut_);
    keepRaggedOfLines();
}

void StatementImport::keepRaggedOfLines() {
    if (leftOut_.empty()) return;
    // ragged.row counts from 0 and leftOut_ from 1, hence the + 1: a ragged row 4 is looked up as
    // 5 and erased if 5 was left out. The binary search relies on leftOut_ being ascending.
    std::erase_if(ragged_.rows, [this](const statement::RaggedRow& ragged) {
        return std::binary_search(leftOut_.begin(), leftOut_.end(), ragged.row + 1);
    });
}

void StatementImport::computeFile(const std::string& directory, const std::string& fileName,
                                  core::UserSettings* settings, core::RecordSet& schemeRecords,
                                  const QString& schemeName, const core::Progress& progress) {
    dropChecked();
    const bool schemeExists = hasScheme(schemeRecords, schemeName);
    if (schemeExists && settings) {
        if (std::optional<FileRuns> runs = openFileRuns(directory, fileName)) {
            // The table of an earlier whole load goes first, so table() does not show another file
            // beside the new results; this also empties the ragged and left-out rows.
            releaseTable();
            setupResultGrid(grid_);
            statement::RowWidths widths;
            // NeedsWholeFile falls out of both ifs to the load below, which clears leftOut_ again
            // before the file is computed whole.
            if (computeFileResults(*runs, directory, fileName, *settings, schemeRecords, schemeName, grid_, progress,
                                   &widths, &leftOut_) == RunsOutcome::Computed) {
                // The expected width must be settled first, since it is the limit by which the
                // next line picks out the wider rows.
                ragged_.columns = widths.expectedWidth(runs->reader->columnCount());
                ragged_.rows = widths.rowsWiderThan(ragged_.columns);
                keepRaggedOfLines();
                return;
            }
        }
    }
    if (!settings) throw core::RuntimeError(429, "Brevantor", "无法创建用户设置对象");
    load(directory, fileName, *settings);
    if (!schemeExists) throw core::RuntimeError(5, "Brevantor", "引入方案“" + schemeName.toStdString() + "”不存在！");
    setupResultGrid(grid_);
    compute(schemeRecords, schemeName, progress);
}

std::vector<suiteapi::PostedMatch> StatementImport::findPosted(const PostingTarget& target,
                                                               const core::Progress& progress) {
    // Earlier lines go before anything can fail, and the new ones are stored only after the look
    // has returned; an exception in between therefore leaves nothing for a posting to reuse.
    dropChecked();
    if (!canFindPosted(host_, target)) return {};
    CheckedLines checked = checkLinesFor(host_, grid_, target, progress);
    std::vector<suiteapi::PostedMatch> found = findPostedResultLines(host_, checked, target);
    checked_ = std::move(checked);
    checkedTarget_ = target;
    return found;
}

PostingOutcome StatementImport::post(const PostingTarget& target, const core::Progress& progress) {
    std::optional<CheckedLines> checked = takeChecked(target);
    return postResultLines(host_, grid_, target, progress, checked ? &*checked : nullptr);
}

PostingOutcome StatementImport::PostResults(const PostingTarget& target, const core::Progress& progress,
                                            const std::function<void(const PostingOutcome&)>& posted,
                                            const std::function<void(const PostingOutcome&)>& completion) {
    std::optional<CheckedLines> checked = takeChecked(target);
    // The qualification is needed: the member of the same name hides the free function.
    return importrun::PostResults(host_, grid_, target, progress, checked ? &*checked : nullptr, posted, completion);
}

// Hands the lines over once: a second posting, or one for a different target, gets none and the
// lines are checked anew. As the caller holds them in a local, grid signals during the posting can
// clear checked_ without touching the lines being posted.
std::optional<CheckedLines> StatementImport::takeChecked(const PostingTarget& target) {
    if (!checked_.lines || checkedTarget_ != target) {
        dropChecked();
        return std::nullopt;
    }
    std::optional<CheckedLines> taken(std::move(checked_));
    // Resets the moved-from checked_ and its target together, so that neither is later found
    // without the other.
    dropChecked();
    return taken;
}

void StatementImport::dropChecked() {
    checked_ = CheckedLines{};
    checkedTarget_.reset();
}

}  // namespace brevantor::importrun
