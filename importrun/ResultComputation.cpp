// Lines of the result grid from blocks of statement rows; see
// ResultComputation.h.
#include "importrun/detail/ResultComputation.h"

#include "core/CurrencyAmount.h"
#include "grid/GridCellServices.h"
#include "importrun/FailedFormulaMarks.h"
#include "importrun/detail/BulkEvaluation.h"
#include "importrun/detail/FieldFormulas.h"
#include "importrun/detail/ResultText.h"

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
    computeLines(table, first, count, threads, 0);
    storeLines(table, first, count, firstLine, threads, 0);
}

void ResultComputation::storeLines(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                   int firstLine, unsigned threads, int slot) {
    if (count == 0) return;
    std::optional<Rejection> rejected = writeLines(table, first, count, firstLine, blocks_[static_cast<std::size_t>(slot)]);
    if (!rejected) return;
    // Columns are written one after another, so the first refusal found may
    // lie after a refused cell of a later column in an earlier line. The
    // lines before it are written again until none of them is refused: the
    // last refusal found is then the first in line order.
    for (;;) {
        const auto before = static_cast<std::size_t>(rejected->line - firstLine);
        std::optional<Rejection> earlier = fillLines(table, first, before, firstLine, threads, slot);
        if (!earlier) break;
        rejected = std::move(earlier);
    }
    // The computation ends at the refused cell, as if the lines had been
    // written one cell after another: the cells after it stay blank.
    blankAfter(blocks_[static_cast<std::size_t>(slot)], rejected->col, rejected->line,
               firstLine + static_cast<int>(count) - 1);
    throw grid::numberOutOfRangeError(rejected->col, rejected->line, rejected->text);
}

void ResultComputation::blankAfter(const BlockLines& block, int col, int line, int lastLine) {
    for (int c = 1; c <= kResultColumnCount; ++c) {
        const int from = c >= col ? line : line + 1;
        if (from > lastLine) continue;
        const auto rows = static_cast<std::size_t>(lastLine - from + 1);
        if (block.lines[static_cast<std::size_t>(c - 1)].form == LineForm::Text)
            grid_.setColumnTexts(c, from, std::vector<QStringView>(rows));
        else
            grid_.setColumnEntries(c, from, std::vector<grid::GridValueEntry>(rows));
    }
}

std::optional<ResultComputation::Rejection> ResultComputation::fillLines(const statement::StatementTable& table,
                                                                         std::size_t first, std::size_t count,
                                                                         int firstLine, unsigned threads, int slot) {
    if (count == 0) return std::nullopt;
    computeLines(table, first, count, threads, slot);
    return writeLines(table, first, count, firstLine, blocks_[static_cast<std::size_t>(slot)]);
}

void ResultComputation::computeLines(const statement::StatementTable& table, std::size_t first, std::size_t count,
                                     unsigned threads, int slot) {
    if (count == 0) return;
    BlockLines& block = blocks_[static_cast<std::size_t>(slot)];
    std::array<const formula::CompiledFormula*, kResultColumnCount> formulas{};
    for (std::size_t c = 0; c < formulas.size(); ++c)
        if (compiled_[c]) formulas[c] = &*compiled_[c];
    for (int col = 1; col <= kResultColumnCount; ++col) {
        ColumnLines& lines = block.lines[static_cast<std::size_t>(col - 1)];
        lines.kind = grid_.columnKind(col);
        const core::TargetFieldKind field = resultField(col).kind;
        lines.form = field == core::TargetFieldKind::Amount && lines.kind.isNumber() ? LineForm::Amount
                     : field == core::TargetFieldKind::Date && lines.kind.type == grid::GridCellType::Date
                         ? LineForm::Day
                         : LineForm::Text;
        switch (lines.form) {
        case LineForm::Amount:
            lines.amounts.resize(count);
            lines.entries.resize(count);
            break;
        case LineForm::Day: lines.entries.resize(count); break;
        case LineForm::Text:
            lines.texts.resize(count);
            lines.asShown.resize(count);
            break;
        }
    }
    if (threads == 0) threads = defaultBulkThreads(count);
    const std::size_t slices = formula::sliceCount(count, threads);
    while (block.arenas.size() < slices) block.arenas.emplace_back(std::size_t(1) << 16);
    for (formula::TextArena& arena : block.arenas) arena.reset();
    importrun::evaluateColumns(formulas, table, first, count, block.values, threads,
                    [this, &block](std::size_t slice, std::size_t begin, std::size_t end) {
                        makeLines(block, begin, end, block.arenas[slice]);
                    });
}

std::optional<ResultComputation::Rejection> ResultComputation::writeLines(const statement::StatementTable& table,
                                                                          std::size_t first, std::size_t count,
                                                                          int firstLine, BlockLines& block) {
    for (int col = 1; col <= kResultColumnCount; ++col)
        if (std::optional<Rejection> rejected = writeColumn(block, col, firstLine, count)) return rejected;
    markFailedLines(block, table, first, count, firstLine);
    return std::nullopt;
}

void ResultComputation::markFailedLines(const BlockLines& block, const statement::StatementTable& table,
                                        std::size_t first, std::size_t count, int firstLine) {
    // A value shown in a note is cut: a note is read out whole.
    constexpr std::size_t kShownValue = 60;
    for (int col = 1; col <= kResultColumnCount; ++col) {
        const std::optional<formula::CompiledFormula>& formula = compiled_[static_cast<std::size_t>(col - 1)];
        if (!formula) continue;
        const std::vector<formula::CompiledValue>& values = block.values[static_cast<std::size_t>(col - 1)].cells;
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

void ResultComputation::makeLines(BlockLines& block, std::size_t begin, std::size_t end, formula::TextArena& arena) {
    for (int col = 1; col <= kResultColumnCount; ++col) {
        ColumnLines& lines = block.lines[static_cast<std::size_t>(col - 1)];
        // A blank formula has no values: every line gets the column's
        // fallback.
        const formula::CompiledValue* const values =
            compiled_[static_cast<std::size_t>(col - 1)] ? block.values[static_cast<std::size_t>(col - 1)].cells.data()
                                                         : nullptr;
        const auto valueOf = [values](std::size_t i) { return values ? values + i : nullptr; };
        switch (lines.form) {
        case LineForm::Amount:
            // Amounts repeat from line to line (a zero on one side of nearly
            // every line): a number the same as the line before's gives the
            // same amount, worked out once.
            for (std::size_t i = begin; i < end; ++i) {
                if (i > begin && values && sameNumber(values[i - 1], values[i])) {
                    lines.amounts[i] = lines.amounts[i - 1];
                    lines.entries[i] = lines.entries[i - 1];
                    continue;
                }
                lines.amounts[i] = resultAmount(valueOf(i));
                lines.entries[i] =
                    lines.amounts[i] ? grid::enterGridAmount(lines.kind, *lines.amounts[i]) : grid::GridValueEntry{};
            }
            break;
        case LineForm::Day:
            for (std::size_t i = begin; i < end; ++i)
                lines.entries[i] = grid::enterGridDay(lines.kind, resultDayNumber(valueOf(i), arena));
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

std::optional<ResultComputation::Rejection> ResultComputation::writeColumn(const BlockLines& block, int col,
                                                                           int firstLine, std::size_t count) {
    const ColumnLines& lines = block.lines[static_cast<std::size_t>(col - 1)];
    switch (lines.form) {
    case LineForm::Amount: {
        const auto amounts = std::span<const std::optional<std::int64_t>>(lines.amounts).first(count);
        const auto entries = std::span<const grid::GridValueEntry>(lines.entries).first(count);
        grid_.setColumnEntries(col, firstLine, entries);
        // An amount no cell of the column holds is no failure of the
        // computation but of its line: one beyond the column's digits is left
        // empty, one beyond the currency range shows as "-1" like a real -1.
        // The grid remembers which cells they were, with the value's text,
        // for the line checks.
        if (compiled_[static_cast<std::size_t>(col - 1)]) {
            const std::vector<formula::CompiledValue>& values = block.values[static_cast<std::size_t>(col - 1)].cells;
            for (std::size_t i = 0; i < count; ++i)
                if (entries[i].status == grid::GridEntryStatus::OutOfRange ||
                    (amounts[i] == kBeyondRangeAmount && amountOutOfRange(values[i])))
                    grid_.markWithText(col, firstLine + static_cast<int>(i),
                                       QString::fromStdU16String(amountValueText(values[i])));
        }
        return std::nullopt;
    }
    case LineForm::Day:
        // A date column refuses nothing: a date outside its range leaves the
        // cell empty.
        grid_.setColumnEntries(col, firstLine, std::span<const grid::GridValueEntry>(lines.entries).first(count));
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
