// Lines of the result grid from blocks of statement rows; see
// ResultComputation.h.
#include "importrun/ResultComputation.h"

#include "core/CurrencyAmount.h"
#include "grid/GridCellServices.h"
#include "importrun/BulkEvaluation.h"
#include "importrun/FieldFormulas.h"
#include "importrun/ResultText.h"

#include <bit>
#include <cstdint>
#include <span>

namespace brevantor::importrun {

namespace {

QStringView viewOf(std::u16string_view text) { return QStringView(text.data(), static_cast<qsizetype>(text.size())); }

// Whether two values are the same number of the same kind (an amount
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
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const auto& formula = compiled_[static_cast<std::size_t>(col - 1)];
        textArena_.reset();
        // A blank formula has no values: every line gets the column's
        // fallback.
        std::span<const formula::CompiledValue> values;
        if (formula) values = values_[static_cast<std::size_t>(col - 1)].cells;
        if (std::optional<Rejection> rejected = fillColumn(col, firstLine, count, values)) return rejected;
    }
    return std::nullopt;
}

std::optional<ResultComputation::Rejection> ResultComputation::fillColumn(
    int col, int firstLine, std::size_t count, std::span<const formula::CompiledValue> values) {
    const grid::GridCellKind kind = grid_.columnKind(col);
    // The value of line i, nullptr for a blank formula.
    const auto valueOf = [&values](std::size_t i) { return values.empty() ? nullptr : &values[i]; };
    const bool amounts = col == kDebitColumn || col == kCreditColumn;
    if (amounts && kind.isNumber()) {
        // The amounts go in as the values their texts would enter as.
        amounts_.clear();
        // Amounts repeat from line to line (a zero on one side of nearly
        // every line): a number the same as the line before's gives the
        // same amount, worked out once.
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0 && !values.empty() && sameNumber(values[i - 1], values[i]))
                amounts_.push_back(amounts_.back());
            else
                amounts_.push_back(resultAmount(valueOf(i)));
        }
        const grid::GridModel::ColumnFill fill =
            grid_.setColumnAmounts(col, firstLine, std::span<const std::optional<std::int64_t>>(amounts_));
        // An amount beyond the currency range shows as "-1" like a real
        // -1: the grid remembers which it was, for the line checks.
        if (!values.empty())
            for (std::size_t i = 0; i < count; ++i)
                if (amounts_[i] == kBeyondRangeAmount && amountOutOfRange(values[i]))
                    grid_.setMarked(col, firstLine + static_cast<int>(i), true);
        if (fill.firstRejectedStatus == grid::GridEntryStatus::OutOfRange) {
            const int bad = fill.firstRejectedRow;
            const std::int64_t amount = amounts_[static_cast<std::size_t>(bad - firstLine)].value_or(0);
            return Rejection{col, bad, QString::fromStdU16String(core::currencyText(amount))};
        }
        return std::nullopt;
    }
    if (col == kDateColumn && kind.type == grid::GridCellType::Date) {
        // A date column refuses nothing: a date outside its range leaves the
        // cell empty.
        days_.clear();
        for (std::size_t i = 0; i < count; ++i) days_.push_back(resultDayNumber(valueOf(i), textArena_));
        grid_.setColumnDays(col, firstLine, std::span<const double>(days_));
        return std::nullopt;
    }
    texts_.clear();
    asShown_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        bool shown = false;
        texts_.push_back(viewOf(resultText(col, valueOf(i), textArena_, &kind, &shown)));
        asShown_.push_back(shown);
    }
    const grid::GridModel::ColumnFill fill =
        grid_.setColumnTexts(col, firstLine, std::span<const QStringView>(texts_), asShown_);
    if (fill.firstRejectedStatus == grid::GridEntryStatus::OutOfRange && kind.isNumber()) {
        const int bad = fill.firstRejectedRow;
        return Rejection{col, bad, texts_[static_cast<std::size_t>(bad - firstLine)].toString()};
    }
    return std::nullopt;
}

void ResultComputation::reserveLikeWritten(int lines) {
    for (int col = 1; col <= kResultColumnCount; ++col) grid_.reserveColumnLikeWritten(col, lines);
}

}  // namespace brevantor::importrun
