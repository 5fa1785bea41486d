// The result computation over a whole statement file. Rows are evaluated in
// blocks: each block's six columns are computed, then written into the grid
// column by column, which keeps memory bounded on million-row files and lets
// the progress report advance.
#include "importrun/ComputeResults.h"

#include "formula/FormulaEvaluator.h"
#include "host/GridCellServices.h"
#include "importrun/FieldFormulas.h"
#include "importrun/ResultGrid.h"
#include "importrun/ResultText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace brevantor::importrun {

namespace {

constexpr std::size_t kBlockRows = 8192;

// One row of the statement table as the formula language reads it.
class TableRow final : public formula::FormulaRow {
public:
    explicit TableRow(const statement::StatementTable& table) : table_(table) {}
    void setRow(std::size_t row) { row_ = row; }
    int fieldCount() const override { return table_.columnCount(); }
    std::optional<std::u16string_view> field(int position) const override { return table_.value(row_, position); }

private:
    const statement::StatementTable& table_;
    std::size_t row_ = 0;
};

}  // namespace

void ComputeResults(host::RecordSet& schemeRecords, const QString& schemeName, statement::StatementTable& table,
                    host::GridModel& resultGrid, const ComputeProgress& progress) {
    const host::KeyedRecord formulas = FieldFormulas(schemeRecords, schemeName);
    std::array<std::u16string, kResultColumnCount> formulaTexts;
    std::array<bool, kResultColumnCount> blank{};
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const QString text = fieldFormula(formulas, col);
        formulaTexts[static_cast<std::size_t>(col - 1)] = text.toStdU16String();
        blank[static_cast<std::size_t>(col - 1)] = isBlankFormula(formulaTexts[static_cast<std::size_t>(col - 1)]);
    }

    const std::size_t rows = table.rowCount();
    if (rows > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("statement has too many rows");
    host::GridBulkUpdate bulk(resultGrid);
    resultGrid.setMaxRows(static_cast<int>(rows));
    resultGrid.clear();
    if (rows > 0) table.moveFirst();

    formula::FormulaEvaluator evaluator;
    TableRow row(table);
    std::vector<QString> texts;
    texts.reserve(std::min(rows, kBlockRows));
    for (std::size_t first = 0; first < rows; first += kBlockRows) {
        const std::size_t count = std::min(kBlockRows, rows - first);
        for (int col = 1; col <= kResultColumnCount; ++col) {
            const std::size_t c = static_cast<std::size_t>(col - 1);
            texts.clear();
            for (std::size_t r = first; r < first + count; ++r) {
                if (blank[c]) {
                    texts.push_back(QString::fromStdU16String(resultText(col, nullptr)));
                    continue;
                }
                row.setRow(r);
                const formula::FormulaResult result = evaluator.evaluate(formulaTexts[c], row);
                texts.push_back(QString::fromStdU16String(resultText(col, &result)));
            }
            const host::GridModel::ColumnFill fill =
                resultGrid.setColumnTexts(col, static_cast<int>(first) + 1, texts);
            if (fill.firstRejectedStatus == host::GridEntryStatus::OutOfRange &&
                resultGrid.columnKind(col).isNumber()) {
                const int bad = fill.firstRejectedRow;
                throw host::NumberOutOfRangeError(col, bad, texts[static_cast<std::size_t>(bad - 1) - first]);
            }
        }
        for (std::size_t r = 0; r < count; ++r) table.moveNext();
        if (progress) progress(first + count, rows);
    }
    resultGrid.setBlockLocked(1, 1, resultGrid.maxCols(), resultGrid.maxRows(), true);
}

}  // namespace brevantor::importrun
