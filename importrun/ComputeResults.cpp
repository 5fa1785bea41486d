// The result computation over a whole statement file. Each formula is
// compiled once for the file's column count; rows are evaluated in blocks:
// each block's six columns are computed in bulk (over several threads on a
// long file), turned into their texts without a string per cell, and written
// into the grid column by column, which keeps memory bounded on million-row
// files and lets the progress report advance.
#include "importrun/ComputeResults.h"

#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "host/GridCellServices.h"
#include "importrun/BulkEvaluation.h"
#include "importrun/FieldFormulas.h"
#include "importrun/ResultGrid.h"
#include "importrun/ResultText.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace brevantor::importrun {

namespace {

// Rows of a block for each thread: a block's fields (about 1 MB of text here)
// stay in the core's own cache while the six formulas read them in turn.
constexpr std::size_t kBlockRowsPerThread = 8192;

QStringView viewOf(std::u16string_view text) { return QStringView(text.data(), static_cast<qsizetype>(text.size())); }

// Whether two values are the same number of the same kind (an amount's text
// depends on nothing else).
bool sameNumber(const formula::CompiledValue& a, const formula::CompiledValue& b) {
    using formula::ValueKind;
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ValueKind::Integer: return a.integer == b.integer;
    case ValueKind::Double: return std::bit_cast<std::uint64_t>(a.number) == std::bit_cast<std::uint64_t>(b.number);
    case ValueKind::Boolean: return a.boolean == b.boolean;
    default: return false;
    }
}

}  // namespace

void ComputeResults(host::RecordSet& schemeRecords, const QString& schemeName, statement::StatementTable& table,
                    host::GridModel& resultGrid, const ComputeProgress& progress) {
    const host::KeyedRecord formulas = FieldFormulas(schemeRecords, schemeName);
    std::array<std::optional<formula::CompiledFormula>, kResultColumnCount> compiled;
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const std::u16string text = fieldFormula(formulas, col).toStdU16String();
        if (!isBlankFormula(text))
            compiled[static_cast<std::size_t>(col - 1)] = formula::CompiledFormula::compile(text, table.columnCount());
    }

    const std::size_t rows = table.rowCount();
    if (rows > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("statement has too many rows");
    host::GridBulkUpdate bulk(resultGrid);
    resultGrid.setMaxRows(static_cast<int>(rows));
    resultGrid.clear();
    if (rows > 0) table.moveFirst();

    const unsigned threads = defaultBulkThreads(rows);
    const std::size_t blockRows = kBlockRowsPerThread * std::max(threads, 1u);
    formula::CompiledColumn values;
    formula::TextArena textArena(1 << 20);
    std::vector<QStringView> texts;
    std::vector<std::uint8_t> asShown;  // texts made in the form their column shows
    texts.reserve(std::min(rows, blockRows));
    asShown.reserve(std::min(rows, blockRows));
    for (std::size_t first = 0; first < rows; first += blockRows) {
        const std::size_t count = std::min(blockRows, rows - first);
        for (int col = 1; col <= kResultColumnCount; ++col) {
            const auto& formula = compiled[static_cast<std::size_t>(col - 1)];
            textArena.reset();
            texts.clear();
            asShown.clear();
            if (!formula) {
                texts.assign(count, viewOf(resultText(col, nullptr, textArena)));
            } else {
                evaluateColumn(*formula, table, first, count, values, threads);
                const host::GridCellKind kind = resultGrid.columnKind(col);
                // Amounts repeat from line to line (a zero on one side of
                // nearly every line): a number the same as the line before's
                // gives the same text, made once.
                const bool amounts = col == kDebitColumn || col == kCreditColumn;
                const formula::CompiledValue* previous = nullptr;
                for (const formula::CompiledValue& value : values.cells) {
                    if (previous && sameNumber(*previous, value)) {
                        texts.push_back(texts.back());
                        asShown.push_back(asShown.back());
                        continue;
                    }
                    bool shown = false;
                    texts.push_back(viewOf(resultText(col, &value, textArena, &kind, &shown)));
                    asShown.push_back(shown);
                    previous = amounts ? &value : nullptr;
                }
            }
            const host::GridModel::ColumnFill fill = resultGrid.setColumnTexts(
                col, static_cast<int>(first) + 1, std::span<const QStringView>(texts), asShown);
            if (fill.firstRejectedStatus == host::GridEntryStatus::OutOfRange &&
                resultGrid.columnKind(col).isNumber()) {
                const int bad = fill.firstRejectedRow;
                throw host::NumberOutOfRangeError(col, bad,
                                                  texts[static_cast<std::size_t>(bad - 1) - first].toString());
            }
            // Room for the whole file after the first block, sized from it:
            // the column is not copied again as it grows.
            if (first == 0 && count < rows) resultGrid.reserveColumnLikeWritten(col, static_cast<int>(rows));
        }
        for (std::size_t r = 0; r < count; ++r) table.moveNext();
        if (progress) progress(first + count, rows);
    }
    resultGrid.setBlockLocked(1, 1, resultGrid.maxCols(), resultGrid.maxRows(), true);
}

}  // namespace brevantor::importrun
