// The preview pass over the rows of a statement file.
#include "schemes/FormulaPreview.h"

#include "statement/StatementRow.h"

#include "statement/StatementTable.h"

#include <algorithm>

namespace brevantor::schemes {

FormulaPreview::FormulaPreview(const QString& formula, const QString& fieldName)
    : formula_(reinterpret_cast<const char16_t*>(formula.utf16()), static_cast<std::size_t>(formula.size())),
      format_(previewFormatFor(fieldName)) {}

void FormulaPreview::computeRows(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                 std::vector<QString>& out) {
    out.clear();
    const std::size_t end = std::min(table.rowCount(), first + count);
    if (first >= end) return;
    out.reserve(end - first);
    statement::StatementRow row(table, first);
    for (std::size_t r = first; r < end; ++r) {
        row.setRow(r);
        const formula::FormulaResult result = evaluator_.evaluate(formula_, row);
        out.push_back(result.failed() ? QString() : previewText(format_, result.value));
    }
}

}  // namespace brevantor::schemes
