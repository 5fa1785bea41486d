// Bulk evaluation: one compiled formula over a range of rows of a table, into
// a column of results. Nothing is allocated per row for values that are
// numbers or slices of the table's texts (a field, mid, left, trim, …): a
// result is a CompiledValue whose text is a view into the table. Texts made
// while evaluating (joined texts, number texts, messages) are copied into the
// column's own arenas, which are reused by the next range.
//
// The table is any row source with columnCount() and value(row, column) ->
// std::optional<std::u16string_view> whose views live as long as it does
// (statement::StatementTable is one); a source that also has
// rowValues(row, columns, out) gives a row's fields with it, at once. The
// range may be shared out over several threads; the results are the same as
// from one thread.
#pragma once

#include "formula/CompiledFormula.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace brevantor::formula {

template <class Source>
concept RowSource = requires(const Source& s, std::size_t row, int column) {
    { s.columnCount() } -> std::convertible_to<int>;
    { s.value(row, column) } -> std::convertible_to<std::optional<std::u16string_view>>;
};

/// The results of one formula over a range of rows. cells[i] is row
/// first + i: its value, or kind Error with the failure's message as text.
/// Texts stay valid while the table, the compiled formula and this column
/// live, until the column is filled again.
class CompiledColumn {
public:
    std::size_t size() const { return cells.size(); }
    bool failed(std::size_t i) const { return cells[i].kind == ValueKind::Error; }
    /// The failure's message of a failed cell.
    std::u16string_view message(std::size_t i) const { return cells[i].text; }

    std::vector<CompiledValue> cells;
    std::vector<TextArena> arenas;          // one per slice of the last fill
    std::vector<CompiledFormula> keepAlive; // the formulas the cells' constants belong to
};

/// Rows below which another thread costs more than it saves.
inline constexpr std::size_t kMinRowsPerThread = 4096;

namespace detail {

// Rows [first, end) into cells [0 ...], texts made meanwhile kept in `keep`.
template <RowSource Source>
void evaluateSlice(const CompiledFormula& formula, const Source& source, std::size_t first, std::size_t end,
                   CompiledValue* cells, TextArena& keep) {
    CompiledScratch scratch;
    const std::span<const int> columns = formula.columnsRead();
    // The field texts of a row; on the stack for the usual few columns.
    std::u16string_view few[8];
    std::vector<std::u16string_view> many;
    std::span<std::u16string_view> fields(few, std::min(columns.size(), std::size(few)));
    if (columns.size() > std::size(few)) {
        many.resize(columns.size());
        fields = many;
    }
    keep.reset();
    CompiledFailure failure;
    for (std::size_t row = first; row < end; ++row) {
        if constexpr (requires { source.rowValues(row, columns, fields.data()); }) {
            source.rowValues(row, columns, fields.data());  // the row's fields at once
        } else {
            for (std::size_t k = 0; k < columns.size(); ++k)
                fields[k] = source.value(row, columns[k]).value_or(std::u16string_view());
        }
        scratch.arena.reset();
        const CompiledValue* value = formula.runInPlace(fields, scratch, failure);
        CompiledValue& cell = cells[row - first];
        if (!value) {
            cell = CompiledValue{};
            cell.text = failure.messageInArena ? keep.copy(failure.message) : failure.message;
        } else if (value->kind == ValueKind::String) {
            cell.setText(value->inArena ? keep.copy(value->text) : value->text, false);
        } else {
            cell.setFrom(*value);
        }
    }
}

}  // namespace detail

/// Evaluates `formula` on rows [first, first + count) of `source` (rows the
/// source holds) into `out`, over at most `threads` threads (0 or 1:
/// the calling thread only). A source whose column count differs from the
/// formula's gets the formula compiled for its own count.
template <RowSource Source>
void evaluateRows(const CompiledFormula& compiled, const Source& source, std::size_t first, std::size_t count,
                  CompiledColumn& out, unsigned threads = 1) {
    out.keepAlive.clear();
    out.keepAlive.push_back(compiled.columnCount() == source.columnCount()
                                ? compiled
                                : CompiledFormula::compile(compiled.formula(), source.columnCount()));
    const CompiledFormula& formula = out.keepAlive.front();
    out.cells.resize(count);
    if (count == 0) return;
    const std::size_t slices = std::clamp<std::size_t>(count / kMinRowsPerThread, 1, std::max(threads, 1u));
    if (out.arenas.size() < slices) out.arenas.resize(slices);
    if (slices == 1) {
        detail::evaluateSlice(formula, source, first, first + count, out.cells.data(), out.arenas[0]);
        return;
    }
    const std::size_t perSlice = (count + slices - 1) / slices;
    std::vector<std::exception_ptr> failures(slices);
    auto runSlice = [&](std::size_t slice) {
        const std::size_t begin = first + std::min(count, slice * perSlice);
        const std::size_t end = first + std::min(count, (slice + 1) * perSlice);
        try {
            detail::evaluateSlice(formula, source, begin, end, out.cells.data() + (begin - first), out.arenas[slice]);
        } catch (...) {
            failures[slice] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(slices - 1);
    for (std::size_t slice = 1; slice < slices; ++slice) workers.emplace_back(runSlice, slice);
    runSlice(0);  // the calling thread takes the first slice
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace brevantor::formula
