// Bulk evaluation: one compiled formula over a range of rows of a table, into
// a column of results. Nothing is allocated per row for values that are
// numbers or slices of the table's texts (a field, mid, left, trim, …): a
// result is a CompiledValue whose text is a view into the table. Texts made
// while evaluating (joined texts, number texts, messages) are copied into the
// column's own arenas, which are reused by the next range.
//
// The table is any row source with columnCount() and either
// value(row, column) -> std::optional<std::u16string_view> whose views live
// as long as it does, or fieldText(row, column) -> FieldText
// (statement::StatementTable, which keeps a UTF-8 file's bytes): the fields
// a pass of rows needs are then read once for all the formulas, each value
// widened to UTF-16 once, into memory that lives with the results; a source
// that also has rowFields(row, columns, out) gives a row's fields at once. The
// range may be cut into slices that a runner (a pool of threads) evaluates
// side by side; the results are the same as from one thread. Several
// formulas are evaluated over a slice together, a few thousand rows at a
// time, while the rows' fields are in the core's cache.
#pragma once

#include "formula/CompiledFormula.h"
#include "formula/FieldText.h"
#include "textforms/Utf.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace brevantor::formula {

/// A source handing its values as FieldText (statement::StatementTable).
template <class Source>
concept FieldTextSource = requires(const Source& s, std::size_t row, int column) {
    { s.columnCount() } -> std::convertible_to<int>;
    { s.fieldText(row, column) } -> std::same_as<FieldText>;
};

/// A source handing its values as views of UTF-16 it holds. Exactly such
/// views: a source giving owned texts would leave them dangling.
template <class Source>
concept WideValueSource = requires(const Source& s, std::size_t row, int column) {
    { s.columnCount() } -> std::convertible_to<int>;
    { s.value(row, column) } -> std::same_as<std::optional<std::u16string_view>>;
};

template <class Source>
concept RowSource = FieldTextSource<Source> || WideValueSource<Source>;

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
    // The UTF-16 of the fields of a FieldTextSource the last fill read, one
    // arena per slice, shared by the columns filled together: their texts
    // may be slices of those fields.
    std::shared_ptr<std::vector<TextArena>> widenedFields;
};

/// Rows below which another thread costs more than it saves: one pass
/// (kRowsPerPass), about half a millisecond of the six formulas, against
/// tens of microseconds to hand a slice to a waiting thread.
inline constexpr std::size_t kMinRowsPerThread = 2048;

/// Rows a slice gives all the formulas of an evaluation in turn before its
/// next rows: their fields and results stay in the core's own cache.
inline constexpr std::size_t kRowsPerPass = 2048;

/// Runs task(0), task(1), … in order on the calling thread: the runner of an
/// evaluation that is not shared out. core::ThreadPool is the one that is.
struct InOrder {
    template <class Task>
    void run(std::size_t tasks, Task&& task) const {
        for (std::size_t i = 0; i < tasks; ++i) task(i);
    }
};

/// What follows each pass of an evaluation that has nothing to follow it.
struct NothingAfterPass {
    void operator()(std::size_t, std::size_t, std::size_t) const {}
};

/// The slices an evaluation of `count` rows on at most `threads` threads is
/// cut into: none smaller than kMinRowsPerThread unless it is the only one.
inline std::size_t sliceCount(std::size_t count, unsigned threads) {
    return std::clamp<std::size_t>(count / kMinRowsPerThread, 1, std::max(threads, 1u));
}

namespace detail {

// A run's value (nullptr: its failure) as a cell, the texts made during the
// run copied into `keep`.
inline void keepResult(const CompiledValue* value, const CompiledFailure& failure, TextArena& keep,
                       CompiledValue& cell) {
    if (!value) {
        cell = CompiledValue{};
        cell.text = failure.messageInArena ? keep.copy(failure.message) : failure.message;
    } else if (value->kind == ValueKind::String) {
        cell.setText(value->inArena ? keep.copy(value->text) : value->text, false);
    } else {
        cell.setFrom(*value);
    }
}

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
    CompiledFailure failure;
    for (std::size_t row = first; row < end; ++row) {
        if constexpr (requires { source.rowValues(row, columns, fields.data()); }) {
            source.rowValues(row, columns, fields.data());  // the row's fields at once
        } else {
            for (std::size_t k = 0; k < columns.size(); ++k)
                fields[k] = source.value(row, columns[k]).value_or(std::u16string_view());
        }
        scratch.arena.reset();
        keepResult(formula.runInPlace(fields, scratch, failure), failure, keep, cells[row - first]);
    }
}

// The fields of a pass of rows of a FieldTextSource for every formula of an
// evaluation, read once: each column any formula reads is looked up once a
// row and its value widened to UTF-16 once, into `widened`, which lives as
// long as the results. Each formula then takes its fields by place.
class PassFields {
public:
    explicit PassFields(std::vector<int> columns) : columns_(std::move(columns)) {
        fields_.resize(kRowsPerPass * columns_.size());
    }

    template <FieldTextSource Source>
    void read(const Source& source, std::size_t begin, std::size_t end, TextArena& widened) {
        begin_ = begin;
        const std::size_t width = columns_.size();
        FieldText read[8];
        std::vector<FieldText> many(width > std::size(read) ? width : 0);
        FieldText* const row = many.empty() ? read : many.data();
        std::u16string_view* out = fields_.data();
        for (std::size_t r = begin; r < end; ++r, out += width) {
            if constexpr (requires { source.rowFields(r, std::span<const int>(columns_), row); }) {
                source.rowFields(r, std::span<const int>(columns_), row);
            } else {
                for (std::size_t k = 0; k < width; ++k) row[k] = source.fieldText(r, columns_[k]);
            }
            for (std::size_t k = 0; k < width; ++k) out[k] = widen(row[k], widened);
        }
    }

    /// Where each of `columns` (all among `read`, a pass's columns) lies in
    /// a row's fields.
    static std::vector<int> placesOf(std::span<const int> columns, std::span<const int> read) {
        std::vector<int> places;
        for (const int c : columns)
            places.push_back(static_cast<int>(std::find(read.begin(), read.end(), c) - read.begin()));
        return places;
    }
    const std::u16string_view* row(std::size_t row) const { return fields_.data() + (row - begin_) * columns_.size(); }

private:
    static std::u16string_view widen(const FieldText& field, TextArena& widened) {
        switch (field.form) {
            case FieldText::Form::Wide: return field.wide();
            case FieldText::Form::Ascii: {
                const auto* p = static_cast<const unsigned char*>(field.data);
                char16_t* units = widened.allocate(field.size);
                for (std::uint32_t i = 0; i < field.size; ++i) units[i] = p[i];  // short texts: no call
                return {units, field.size};
            }
            case FieldText::Form::Utf8: {
                char16_t* units = widened.allocate(field.size);
                return {units, textforms::decodeUtf8(field.bytes(), units)};
            }
        }
        return {};
    }

    std::vector<int> columns_;
    std::vector<std::u16string_view> fields_;
    std::size_t begin_ = 0;
};

// evaluateSlice over fields read already for the pass.
inline void evaluatePass(const CompiledFormula& formula, const PassFields& pass, std::span<const int> places,
                         std::size_t first, std::size_t end, CompiledValue* cells, TextArena& keep) {
    CompiledScratch scratch;
    std::u16string_view few[8];
    std::vector<std::u16string_view> many;
    std::span<std::u16string_view> fields(few, std::min(places.size(), std::size(few)));
    if (places.size() > std::size(few)) {
        many.resize(places.size());
        fields = many;
    }
    CompiledFailure failure;
    for (std::size_t row = first; row < end; ++row) {
        const std::u16string_view* all = pass.row(row);
        for (std::size_t k = 0; k < places.size(); ++k) fields[k] = all[places[k]];
        scratch.arena.reset();
        keepResult(formula.runInPlace(fields, scratch, failure), failure, keep, cells[row - first]);
    }
}

// Every column read by the formulas of `out` that are filled, each once.
inline std::vector<int> columnsReadBy(std::span<const CompiledColumn> out,
                                      std::span<const CompiledFormula* const> formulas) {
    std::vector<int> columns;
    for (std::size_t c = 0; c < formulas.size() && c < out.size(); ++c) {
        if (!formulas[c]) continue;
        for (const int column : out[c].keepAlive.front().columnsRead())
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) columns.push_back(column);
    }
    return columns;
}

// The arenas for the widened fields of a fill of `out`: those of its last
// fill when no other column still points into them, else new ones; every
// column filled gets them (a fill of no column holds them only itself).
inline std::shared_ptr<std::vector<TextArena>> widenedFieldsFor(std::span<CompiledColumn> out,
                                                std::span<const CompiledFormula* const> formulas, std::size_t slices) {
    const std::size_t columns = std::min(formulas.size(), out.size());
    std::shared_ptr<std::vector<TextArena>> widened;
    long holders = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (!formulas[c] || !out[c].widenedFields) continue;
        if (!widened) widened = out[c].widenedFields;
        holders += out[c].widenedFields == widened;
    }
    if (!widened || widened.use_count() != holders + 1) widened = std::make_shared<std::vector<TextArena>>();
    if (widened->size() < slices) widened->resize(slices);
    for (std::size_t s = 0; s < slices; ++s) (*widened)[s].reset();
    for (std::size_t c = 0; c < columns; ++c)
        if (formulas[c]) out[c].widenedFields = widened;
    return widened;
}

// evaluateColumns over a FieldTextSource, the fields of each pass read once
// for all the formulas (the columns are prepared already).
template <FieldTextSource Source, class Runner, class AfterPass>
void evaluateInPasses(std::span<const CompiledFormula* const> formulas, const Source& source, std::size_t first,
                      std::size_t count, std::span<CompiledColumn> out, std::size_t slices, Runner&& runner,
                      AfterPass&& afterPass) {
    const std::size_t columns = std::min(formulas.size(), out.size());
    const std::size_t perSlice = (count + slices - 1) / slices;
    const std::shared_ptr<std::vector<TextArena>> widened = widenedFieldsFor(out, formulas, slices);
    const std::vector<int> read = columnsReadBy(out, formulas);
    std::vector<std::vector<int>> places(columns);
    for (std::size_t c = 0; c < columns; ++c)
        if (formulas[c]) places[c] = PassFields::placesOf(out[c].keepAlive.front().columnsRead(), read);
    runner.run(slices, [&](std::size_t slice) {
        PassFields pass(read);
        const std::size_t end = first + std::min(count, (slice + 1) * perSlice);
        for (std::size_t begin = first + std::min(count, slice * perSlice); begin < end; begin += kRowsPerPass) {
            const std::size_t stop = std::min(end, begin + kRowsPerPass);
            pass.read(source, begin, stop, (*widened)[slice]);
            for (std::size_t c = 0; c < columns; ++c) {
                if (!formulas[c]) continue;
                CompiledColumn& column = out[c];
                evaluatePass(column.keepAlive.front(), pass, places[c], begin, stop,
                             column.cells.data() + (begin - first), column.arenas[slice]);
            }
            afterPass(slice, begin - first, stop - first);
        }
    });
}

}  // namespace detail

/// Evaluates each formula of `formulas` on rows [first, first + count) of
/// `source` (rows the source holds) into the column of `out` at its place; a
/// null formula leaves its column as it is. The rows are cut into at most
/// `threads` slices (0 or 1: one), none smaller than kMinRowsPerThread
/// unless it is the only one, and `runner.run(slices, task)` calls task(s)
/// once for each slice s; task(s) gives the slice's rows, kRowsPerPass at a
/// time, to every formula in turn, then calls afterPass(s, begin, end) with
/// the pass's results' places [begin, end) in the columns, on the same
/// thread while they are in its cache. The slices share nothing but the
/// source and the formulas, so a runner may run them on different threads at
/// once; the results are the same. A source whose column count differs from
/// a formula's gets the formula compiled for its own count.
template <RowSource Source, class Runner = InOrder, class AfterPass = NothingAfterPass>
void evaluateColumns(std::span<const CompiledFormula* const> formulas, const Source& source, std::size_t first,
                     std::size_t count, std::span<CompiledColumn> out, unsigned threads = 1,
                     Runner&& runner = InOrder{}, AfterPass&& afterPass = NothingAfterPass{}) {
    const std::size_t slices = sliceCount(count, threads);
    const std::size_t columns = std::min(formulas.size(), out.size());
    for (std::size_t c = 0; c < columns; ++c) {
        if (!formulas[c]) continue;
        CompiledColumn& column = out[c];
        const CompiledFormula& compiled = *formulas[c];
        column.keepAlive.clear();
        column.keepAlive.push_back(compiled.columnCount() == source.columnCount()
                                       ? compiled
                                       : CompiledFormula::compile(compiled.formula(), source.columnCount()));
        column.cells.resize(count);
        if (column.arenas.size() < slices) column.arenas.resize(slices);
        for (std::size_t s = 0; s < slices; ++s) column.arenas[s].reset();
    }
    if (count == 0) return;
    const std::size_t perSlice = (count + slices - 1) / slices;
    // A source that holds UTF-16 hands its views straight to each formula;
    // one that may hold bytes has the fields of each pass read (and widened)
    // once for all of them.
    constexpr bool kWideViews = WideValueSource<Source> || requires(std::size_t row, std::span<const int> read,
                                                                        std::u16string_view* views) {
        source.rowValues(row, read, views);
    };
    if constexpr (FieldTextSource<Source>) {
        bool inPasses = true;
        if constexpr (kWideViews && requires { source.holdsBytes(); }) inPasses = source.holdsBytes();
        if (inPasses) {
            detail::evaluateInPasses(formulas, source, first, count, out, slices, runner, afterPass);
            return;
        }
    }
    if constexpr (kWideViews) {
        runner.run(slices, [&](std::size_t slice) {
            const std::size_t end = first + std::min(count, (slice + 1) * perSlice);
            for (std::size_t begin = first + std::min(count, slice * perSlice); begin < end; begin += kRowsPerPass) {
                const std::size_t stop = std::min(end, begin + kRowsPerPass);
                for (std::size_t c = 0; c < columns; ++c) {
                    if (!formulas[c]) continue;
                    CompiledColumn& column = out[c];
                    detail::evaluateSlice(column.keepAlive.front(), source, begin, stop,
                                          column.cells.data() + (begin - first), column.arenas[slice]);
                }
                afterPass(slice, begin - first, stop - first);
            }
        });
    }
}

/// Evaluates `formula` on rows [first, first + count) of `source` into `out`:
/// evaluateColumns with one formula.
template <RowSource Source, class Runner = InOrder>
void evaluateRows(const CompiledFormula& formula, const Source& source, std::size_t first, std::size_t count,
                  CompiledColumn& out, unsigned threads = 1, Runner&& runner = InOrder{}) {
    const CompiledFormula* const formulas[] = {&formula};
    evaluateColumns(std::span<const CompiledFormula* const>(formulas), source, first, count,
                    std::span<CompiledColumn>(&out, 1), threads, std::forward<Runner>(runner));
}

}  // namespace brevantor::formula
