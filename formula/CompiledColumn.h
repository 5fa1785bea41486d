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
// time, while the rows' fields are in the core's cache; each formula runs a
// step at a time over a few hundred of them (CompiledFormula::runPass), and
// evaluateColumnsRowAfterRow runs the same row after row, the road the
// differential tests and the fuzzer hold the other to.
#pragma once

#include "formula/CompiledFormula.h"
#include "formula/CompiledPass.h"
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

/// Rows each step of a formula goes over before the next step: few enough
/// that a step's arguments and result stay in the core's first caches.
inline constexpr std::size_t kRowsPerStep = 512;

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

// A value of a FieldTextSource as UTF-16: its own units, or its bytes
// widened into `widened`, which lives as long as the results.
inline std::u16string_view widen(const FieldText& field, TextArena& widened) {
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

// Whether a source's values are views of UTF-16 it holds, handed as they are.
template <RowSource Source>
bool givesWideViews(const Source& source) {
    constexpr bool kWideViews =
        WideValueSource<Source> || requires(std::size_t row, std::span<const int> read, std::u16string_view * views) {
        source.rowValues(row, read, views);
    };
    if constexpr (!kWideViews) {
        return false;
    } else if constexpr (FieldTextSource<Source> && requires { source.holdsBytes(); }) {
        return !source.holdsBytes();
    } else {
        return !FieldTextSource<Source>;
    }
}

// The fields of rows [begin, end) into a pass: each column any formula reads
// looked up once a row, a value the source holds as bytes widened to UTF-16
// once, into `widened`.
template <RowSource Source>
void readPass(const Source& source, bool wideViews, std::size_t begin, std::size_t end, PassColumns& pass,
              TextArena& widened) {
    const std::span<const int> columns = pass.columns();
    const std::size_t width = columns.size();
    pass.begin(end - begin);
    if (width == 0) return;
    CompiledValue* few[8];
    std::vector<CompiledValue*> many(width > std::size(few) ? width : 0);
    CompiledValue** const at = many.empty() ? few : many.data();
    for (std::size_t k = 0; k < width; ++k) at[k] = pass.values(k);
    if constexpr (FieldTextSource<Source>) {
        if (!wideViews) {
            FieldText read[8];
            std::vector<FieldText> more(width > std::size(read) ? width : 0);
            FieldText* const row = more.empty() ? read : more.data();
            for (std::size_t r = begin; r < end; ++r) {
                if constexpr (requires { source.rowFields(r, columns, row); }) {
                    source.rowFields(r, columns, row);
                } else {
                    for (std::size_t k = 0; k < width; ++k) row[k] = source.fieldText(r, columns[k]);
                }
                for (std::size_t k = 0; k < width; ++k) at[k][r - begin].setText(widen(row[k], widened), false);
            }
            return;
        }
    }
    if constexpr (requires(std::size_t row, std::u16string_view * views) { source.rowValues(row, columns, views); }) {
        std::u16string_view read[8];
        std::vector<std::u16string_view> more(width > std::size(read) ? width : 0);
        std::u16string_view* const row = more.empty() ? read : more.data();
        for (std::size_t r = begin; r < end; ++r) {
            source.rowValues(r, columns, row);
            for (std::size_t k = 0; k < width; ++k) at[k][r - begin].setText(row[k], false);
        }
    } else if constexpr (WideValueSource<Source>) {
        for (std::size_t r = begin; r < end; ++r)
            for (std::size_t k = 0; k < width; ++k)
                at[k][r - begin].setText(source.value(r, columns[k]).value_or(std::u16string_view()), false);
    }
}

// A formula over a pass row after row (runInPlace), the road the pass road
// is held to.
inline void runRowAfterRow(const CompiledFormula& formula, const PassColumns& pass, CompiledScratch& scratch,
                           TextArena& keep, CompiledValue* cells) {
    const std::span<const int> columns = formula.columnsRead();
    std::u16string_view few[8];
    std::vector<std::u16string_view> many(columns.size() > std::size(few) ? columns.size() : 0);
    const std::span<std::u16string_view> fields(many.empty() ? few : many.data(), columns.size());
    const CompiledValue* placed[8];
    std::vector<const CompiledValue*> morePlaced(columns.size() > std::size(placed) ? columns.size() : 0);
    const CompiledValue** const at = morePlaced.empty() ? placed : morePlaced.data();
    for (std::size_t k = 0; k < columns.size(); ++k)
        at[k] = pass.values(static_cast<std::size_t>(pass.placeOf(columns[k])));
    CompiledFailure failure;
    for (std::size_t i = 0; i < pass.rows(); ++i) {
        for (std::size_t k = 0; k < columns.size(); ++k) fields[k] = at[k][i].text;
        scratch.arena.reset();
        keepResult(formula.runInPlace(fields, scratch, failure), failure, keep, cells[i]);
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

// How the formulas of an evaluation run over each pass.
enum class Road { Passes, RowAfterRow };

template <RowSource Source, class Runner, class AfterPass>
void evaluateOn(Road road, std::span<const CompiledFormula* const> formulas, const Source& source, std::size_t first,
                std::size_t count, std::span<CompiledColumn> out, unsigned threads, Runner&& runner,
                AfterPass&& afterPass) {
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
    // A source that holds UTF-16 hands its views straight to the formulas;
    // one that may hold bytes has them widened once a pass for all of them,
    // into memory that lives with the results.
    const bool wideViews = givesWideViews(source);
    std::shared_ptr<std::vector<TextArena>> widened;
    if (!wideViews) widened = widenedFieldsFor(out, formulas, slices);
    const std::vector<int> read = columnsReadBy(out, formulas);
    runner.run(slices, [&](std::size_t slice) {
        PassColumns pass(read, kRowsPerStep);
        PassScratch passScratch;
        CompiledScratch rowScratch;
        TextArena unused(1);
        TextArena& widenedHere = widened ? (*widened)[slice] : unused;
        const std::size_t end = first + std::min(count, (slice + 1) * perSlice);
        for (std::size_t begin = first + std::min(count, slice * perSlice); begin < end; begin += kRowsPerPass) {
            const std::size_t stop = std::min(end, begin + kRowsPerPass);
            for (std::size_t from = begin; from < stop; from += kRowsPerStep) {
                const std::size_t to = std::min(stop, from + kRowsPerStep);
                readPass(source, wideViews, from, to, pass, widenedHere);
                for (std::size_t c = 0; c < columns; ++c) {
                    if (!formulas[c]) continue;
                    CompiledColumn& column = out[c];
                    CompiledValue* const cells = column.cells.data() + (from - first);
                    if (road == Road::Passes)
                        column.keepAlive.front().runPass(pass, passScratch, column.arenas[slice], cells);
                    else
                        runRowAfterRow(column.keepAlive.front(), pass, rowScratch, column.arenas[slice], cells);
                }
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
/// time, to every formula in turn, each running a step at a time over the
/// pass (CompiledFormula::runPass), then calls afterPass(s, begin, end) with
/// the pass's results' places [begin, end) in the columns, on the same
/// thread while they are in its cache. The slices share nothing but the
/// source and the formulas, so a runner may run them on different threads at
/// once; the results are the same. A source whose column count differs from
/// a formula's gets the formula compiled for its own count.
template <RowSource Source, class Runner = InOrder, class AfterPass = NothingAfterPass>
void evaluateColumns(std::span<const CompiledFormula* const> formulas, const Source& source, std::size_t first,
                     std::size_t count, std::span<CompiledColumn> out, unsigned threads = 1,
                     Runner&& runner = InOrder{}, AfterPass&& afterPass = NothingAfterPass{}) {
    detail::evaluateOn(detail::Road::Passes, formulas, source, first, count, out, threads, runner, afterPass);
}

/// evaluateColumns with each formula run row after row (runInPlace) instead
/// of a step at a time: the road the pass road is compared with.
template <RowSource Source, class Runner = InOrder>
void evaluateColumnsRowAfterRow(std::span<const CompiledFormula* const> formulas, const Source& source,
                                std::size_t first, std::size_t count, std::span<CompiledColumn> out,
                                unsigned threads = 1, Runner&& runner = InOrder{}) {
    detail::evaluateOn(detail::Road::RowAfterRow, formulas, source, first, count, out, threads, runner,
                       NothingAfterPass{});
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
