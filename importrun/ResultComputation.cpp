// Lines of the result grid from blocks of statement rows; see
// ResultComputation.h.
#include "importrun/detail/ResultComputation.h"

#include "core/CurrencyAmount.h"
#include "core/ThreadPool.h"
#include "grid/GridCellServices.h"
#include "importrun/FailedFormulaMarks.h"
#include "importrun/detail/BulkEvaluation.h"
#include "importrun/detail/FieldFormulas.h"
#include "importrun/detail/ResultText.h"

#include <bit>
#include <cstdint>
#include <span>
#include <utility>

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
    // The computation ends at the refused cell, as if the lines had been
    // written one cell after another: the cells after it stay blank.
    blankAfter(rejected->col, rejected->line, firstLine + static_cast<int>(count) - 1);
    throw grid::numberOutOfRangeError(rejected->col, rejected->line, rejected->text);
}

void ResultComputation::blankAfter(int col, int line, int lastLine) {
    for (int c = 1; c <= kResultColumnCount; ++c) {
        const int from = c >= col ? line : line + 1;
        if (from > lastLine) continue;
        const auto rows = static_cast<std::size_t>(lastLine - from + 1);
        if (lines_[static_cast<std::size_t>(c - 1)].form == LineForm::Text)
            grid_.setColumnTexts(c, from, std::vector<QStringView>(rows));
        else
            grid_.setColumnEntries(c, from, std::vector<grid::GridValueEntry>(rows));
    }
}

std::optional<ResultComputation::Rejection> ResultComputation::fillLines(const statement::StatementTable& table,
                                                                         std::size_t first, std::size_t count,
                                                                         int firstLine, unsigned threads) {
    if (count == 0) return std::nullopt;
    std::array<const formula::CompiledFormula*, kResultColumnCount> formulas{};
    for (std::size_t c = 0; c < formulas.size(); ++c)
        if (compiled_[c]) formulas[c] = &*compiled_[c];
    for (int col = 1; col <= kResultColumnCount; ++col) {
        ColumnLines& lines = lines_[static_cast<std::size_t>(col - 1)];
        lines.failed.store(false, std::memory_order_relaxed);
        lines.kind = grid_.columnKind(col);
        const core::TargetFieldKind field = resultField(col).kind;
        lines.form = field == core::TargetFieldKind::Amount && lines.kind.isNumber() ? LineForm::Amount
                     : field == core::TargetFieldKind::Date && lines.kind.type == grid::GridCellType::Date
                         ? LineForm::Day
                         : LineForm::Text;
        switch (lines.form) {
        case LineForm::Amount:
        case LineForm::Day:
            // The block's cells go straight into the grid's column, sized
            // for them once, where it keeps values.
            lines.marked.assign(lines.form == LineForm::Amount ? count : 0, 0);
            lines.fill = grid_.beginValueFill(col, firstLine, count);
            if (!lines.fill.open()) lines.entries.resize(count);
            break;
        case LineForm::Text:
            lines.texts.resize(count);
            lines.asShown.resize(count);
            break;
        }
    }
    if (threads == 0) threads = defaultBulkThreads(count);
    const std::size_t slices = formula::sliceCount(count, threads);
    while (arenas_.size() < slices) arenas_.emplace_back(std::size_t(1) << 16);
    for (formula::TextArena& arena : arenas_) arena.reset();
    importrun::evaluateColumns(formulas, table, first, count, values_, threads,
                    [this](std::size_t slice, std::size_t begin, std::size_t end) {
                        makeLines(begin, end, arenas_[slice]);
                    });
    if (std::optional<Rejection> rejected = writeColumns(firstLine, count, threads)) return rejected;
    markFailedLines(table, first, count, firstLine);
    return std::nullopt;
}

void ResultComputation::markFailedLines(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                        int firstLine) {
    // A value shown in a note is cut: a note is read out whole.
    constexpr std::size_t kShownValue = 60;
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const std::optional<formula::CompiledFormula>& formula = compiled_[static_cast<std::size_t>(col - 1)];
        if (!formula || !lines_[static_cast<std::size_t>(col - 1)].failed.load(std::memory_order_relaxed)) continue;
        const std::vector<formula::CompiledValue>& values = values_[static_cast<std::size_t>(col - 1)].cells;
        for (std::size_t i = 0; i < count; ++i) {
            if (values[i].kind != formula::ValueKind::Error) continue;
            const int line = firstLine + static_cast<int>(i);
            if (const grid::GridModel::RowNote* note = grid_.rowNote(line); note && note->kind == kFailedFormulaNote)
                continue;
            std::vector<FormulaFieldValue> fields;
            for (const int column : formula->columnsRead()) {
                std::optional<std::u16string> value = table.value(first + i, column);
                if (value && value->size() > kShownValue) *value = value->substr(0, kShownValue) + u"…";
                fields.push_back({QStringLiteral("f%1").arg(column), std::move(value)});
            }
            grid_.setRowNote(line, {failedFormulaNote(QString::fromStdU16String(std::u16string(resultField(col).caption)),
                                                      fields),
                                    kFailedFormulaColour, kFailedFormulaNote});
        }
    }
}

void ResultComputation::makeLines(std::size_t begin, std::size_t end, formula::TextArena& arena) {
    for (int col = 1; col <= kResultColumnCount; ++col) {
        ColumnLines& lines = lines_[static_cast<std::size_t>(col - 1)];
        // A blank formula has no values: every line gets the column's
        // fallback.
        const formula::CompiledValue* const values =
            compiled_[static_cast<std::size_t>(col - 1)] ? values_[static_cast<std::size_t>(col - 1)].cells.data()
                                                         : nullptr;
        const auto valueOf = [values](std::size_t i) { return values ? values + i : nullptr; };
        if (values) {
            bool failed = false;
            for (std::size_t i = begin; i < end; ++i) failed |= values[i].kind == formula::ValueKind::Error;
            if (failed) lines.failed.store(true, std::memory_order_relaxed);
        }
        const auto put = [&lines](std::size_t i, const grid::GridValueEntry& entry) {
            if (lines.fill.open())
                lines.fill.set(i, entry);
            else
                lines.entries[i] = entry;
        };
        switch (lines.form) {
        case LineForm::Amount: {
            // Amounts repeat from line to line (a zero on one side of nearly
            // every line): a number the same as the line before's gives the
            // same amount, worked out once.
            grid::GridValueEntry entry;
            bool marked = false;
            for (std::size_t i = begin; i < end; ++i) {
                if (i == begin || !values || !sameNumber(values[i - 1], values[i])) {
                    const std::optional<std::int64_t> amount = resultAmount(valueOf(i));
                    entry = amount ? grid::enterGridAmount(lines.kind, *amount) : grid::GridValueEntry{};
                    // An amount no cell of the column holds is no failure of
                    // the computation but of its line: one beyond the
                    // column's digits is left empty, one beyond the currency
                    // range shows as "-1" like a real -1. The grid remembers
                    // which cells they were, with the value's text, for the
                    // line checks.
                    marked = values && (entry.status == grid::GridEntryStatus::OutOfRange ||
                                        (amount == kBeyondRangeAmount && amountOutOfRange(values[i])));
                }
                put(i, entry);
                lines.marked[i] = marked;
            }
            break;
        }
        case LineForm::Day:
            for (std::size_t i = begin; i < end; ++i)
                put(i, grid::enterGridDay(lines.kind, resultDayNumber(valueOf(i), arena)));
            break;
        case LineForm::Text:
            for (std::size_t i = begin; i < end; ++i) {
                bool shown = false;
                lines.texts[i] = viewOf(resultText(col, valueOf(i), arena, &lines.kind, &shown));
                lines.asShown[i] = shown;
            }
            break;
        }
    }
}

std::optional<ResultComputation::Rejection> ResultComputation::writeColumns(int firstLine, std::size_t count,
                                                                            unsigned threads) {
    if (threads <= 1 || !grid_.fillsColumnsApart()) {
        for (int col = 1; col <= kResultColumnCount; ++col)
            if (std::optional<Rejection> rejected = writeColumn(col, firstLine, count)) return rejected;
        return std::nullopt;
    }
    // Each column on one of the pool's threads: entering the text columns is
    // most of what is left of a block once its values are made, and would
    // otherwise keep the other threads waiting. Every column is written; a
    // refusal leaves the same cells as when the columns after the refusing
    // one are not, since addLines writes the lines before it again and
    // blanks those after it.
    std::array<std::optional<Rejection>, kResultColumnCount> rejected;
    core::ThreadPool::shared().run(kResultColumnCount, [&](std::size_t c) {
        rejected[c] = writeColumn(static_cast<int>(c) + 1, firstLine, count);
    });
    for (std::optional<Rejection>& column : rejected)
        if (column) return std::move(column);
    return std::nullopt;
}

std::optional<ResultComputation::Rejection> ResultComputation::writeColumn(int col, int firstLine,
                                                                           std::size_t count) {
    const ColumnLines& lines = lines_[static_cast<std::size_t>(col - 1)];
    switch (lines.form) {
    case LineForm::Amount:
    case LineForm::Day:
        // A date or amount column refuses nothing: a date outside its range
        // leaves the cell empty, and so does an amount beyond the column's
        // digits, which is marked.
        if (lines.fill.open())
            grid_.finishFill(lines.fill);
        else
            grid_.setColumnEntries(col, firstLine, std::span<const grid::GridValueEntry>(lines.entries).first(count));
        if (lines.form == LineForm::Amount) {
            const std::vector<formula::CompiledValue>& values = values_[static_cast<std::size_t>(col - 1)].cells;
            for (std::size_t i = 0; i < count; ++i)
                if (lines.marked[i])
                    grid_.markWithText(col, firstLine + static_cast<int>(i),
                                       QString::fromStdU16String(amountValueText(values[i])));
        }
        return std::nullopt;
    case LineForm::Text: {
        const auto texts = std::span<const QStringView>(lines.texts).first(count);
        const grid::GridModel::ColumnFill fill =
            grid_.setColumnTexts(col, firstLine, texts, std::span<const std::uint8_t>(lines.asShown).first(count));
        if (fill.firstRejectedStatus == grid::GridEntryStatus::OutOfRange && lines.kind.isNumber()) {
            const int bad = fill.firstRejectedRow;
            return Rejection{col, bad, texts[static_cast<std::size_t>(bad - firstLine)].toString()};
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

void ResultComputation::reserveLikeWritten(int lines) {
    for (int col = 1; col <= kResultColumnCount; ++col) grid_.reserveColumnLikeWritten(col, lines);
}

}  // namespace brevantor::importrun
