// Lines of the result grid from blocks of statement rows; see
// ResultComputation.h.
#include "importrun/ResultComputation.h"

#include "grid/GridCellServices.h"
#include "importrun/BulkEvaluation.h"
#include "importrun/FieldFormulas.h"
#include "importrun/ResultText.h"

#include <bit>
#include <span>

namespace brevantor::importrun {

namespace {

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

ResultComputation::ResultComputation(core::RecordSet& schemeRecords, const QString& schemeName, int columnCount,
                                     grid::GridModel& resultGrid)
    : grid_(resultGrid) {
    const core::KeyedRecord formulas = FieldFormulas(schemeRecords, schemeName);
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const std::u16string text = fieldFormula(formulas, col).toStdU16String();
        if (!isBlankFormula(text))
            compiled_[static_cast<std::size_t>(col - 1)] = formula::CompiledFormula::compile(text, columnCount);
    }
}

void ResultComputation::addLines(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                 int firstLine, unsigned threads) {
    std::optional<Rejection> rejected = fillLines(table, first, count, firstLine, threads);
    if (!rejected) return;
    // Columns are written one after another, so the first refusal found may
    // lie after a refused cell of a later column in an earlier line. The
    // lines before it are written again until none of them is refused: the
    // last refusal found is then the first in line order.
    for (;;) {
        const auto before = static_cast<std::size_t>(rejected->line - firstLine);
        std::optional<Rejection> earlier = fillLines(table, first, before, firstLine, threads);
        if (!earlier) break;
        rejected = std::move(earlier);
    }
    throw grid::numberOutOfRangeError(rejected->col, rejected->line, rejected->text);
}

std::optional<ResultComputation::Rejection> ResultComputation::fillLines(const statement::StatementTable& table,
                                                                         std::size_t first, std::size_t count,
                                                                         int firstLine, unsigned threads) {
    if (count == 0) return std::nullopt;
    std::array<const formula::CompiledFormula*, kResultColumnCount> formulas{};
    for (std::size_t c = 0; c < formulas.size(); ++c)
        if (compiled_[c]) formulas[c] = &*compiled_[c];
    evaluateColumns(formulas, table, first, count, values_, threads);
    texts_.reserve(count);
    asShown_.reserve(count);
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const auto& formula = compiled_[static_cast<std::size_t>(col - 1)];
        textArena_.reset();
        texts_.clear();
        asShown_.clear();
        beyondRange_.clear();
        if (!formula) {
            texts_.assign(count, viewOf(resultText(col, nullptr, textArena_)));
        } else {
            const formula::CompiledColumn& values = values_[static_cast<std::size_t>(col - 1)];
            const grid::GridCellKind kind = grid_.columnKind(col);
            // Amounts repeat from line to line (a zero on one side of nearly
            // every line): a number the same as the line before's gives the
            // same text, made once.
            const bool amounts = col == kDebitColumn || col == kCreditColumn;
            const formula::CompiledValue* previous = nullptr;
            for (const formula::CompiledValue& value : values.cells) {
                if (previous && sameNumber(*previous, value)) {
                    texts_.push_back(texts_.back());
                    asShown_.push_back(asShown_.back());
                    continue;
                }
                bool shown = false;
                texts_.push_back(viewOf(resultText(col, &value, textArena_, &kind, &shown)));
                asShown_.push_back(shown);
                previous = amounts ? &value : nullptr;
            }
            // An amount beyond the currency range shows as "-1" like a real
            // -1: the grid remembers which it was, for the line checks.
            if (amounts)
                for (std::size_t i = 0; i < values.cells.size(); ++i)
                    if (texts_[i] == u"-1" && amountOutOfRange(values.cells[i])) beyondRange_.push_back(i);
        }
        const grid::GridModel::ColumnFill fill =
            grid_.setColumnTexts(col, firstLine, std::span<const QStringView>(texts_), asShown_);
        for (const std::size_t i : beyondRange_) grid_.setMarked(col, firstLine + static_cast<int>(i), true);
        if (fill.firstRejectedStatus == grid::GridEntryStatus::OutOfRange && grid_.columnKind(col).isNumber()) {
            const int bad = fill.firstRejectedRow;
            return Rejection{col, bad, texts_[static_cast<std::size_t>(bad - firstLine)].toString()};
        }
    }
    return std::nullopt;
}

void ResultComputation::reserveLikeWritten(int lines) {
    for (int col = 1; col <= kResultColumnCount; ++col) grid_.reserveColumnLikeWritten(col, lines);
}

}  // namespace brevantor::importrun
