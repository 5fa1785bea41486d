// The preview pass over the rows of a statement file, shared out over the
// process's pool of threads.
#include "schemes/detail/FormulaPreview.h"

#include "core/TextViews.h"
#include "core/ThreadPool.h"
#include "formula/CompiledFormula.h"
#include "statement/StatementRow.h"
#include "statement/StatementTable.h"

#include <algorithm>

namespace brevantor::schemes {

namespace {

constexpr std::size_t kMinRowsPerThread = 1024;  // below this a thread costs more than it saves

}  // namespace

FormulaPreview::FormulaPreview(const QString& formula, const QString& fieldName, unsigned threads)
    : formula_(core::u16View(formula)),
      format_(previewFormatFor(fieldName)),
      threads_(threads ? threads : core::ThreadPool::shared().threadCount()) {}

void FormulaPreview::computeSlice(const statement::StatementTable& table, std::size_t first, std::size_t end,
                                  QString* texts) const {
    // Compiled once for the file's column count: the same results as the
    // reference evaluator without tokenizing the formula for every row.
    const formula::CompiledFormula compiled = formula::CompiledFormula::compile(formula_, table.columnCount());
    formula::CompiledScratch scratch;
    statement::StatementRow row(table, first);
    for (std::size_t r = first; r < end; ++r) {
        row.setRow(r);
        const formula::FormulaResult result = compiled.evaluate(row, scratch);
        texts[r - first] = result.failed() ? QString() : previewText(format_, result.value);
    }
}

void FormulaPreview::computeRows(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                 std::vector<QString>& out) const {
    out.clear();
    const std::size_t end = std::min(table.rowCount(), first + std::min(count, table.rowCount()));
    if (first >= end) return;
    const std::size_t rows = end - first;
    out.resize(rows);

    const std::size_t slices = std::clamp<std::size_t>(rows / kMinRowsPerThread, 1, threads_);
    const std::size_t perSlice = (rows + slices - 1) / slices;
    // The pool rethrows the failure of the lowest slice: the lowest row's.
    core::ThreadPool::shared().run(slices, [&](std::size_t slice) {
        const std::size_t begin = first + slice * perSlice;
        const std::size_t stop = std::min(end, begin + perSlice);
        if (begin < stop) computeSlice(table, begin, stop, out.data() + (begin - first));
    });
}

}  // namespace brevantor::schemes
