// RecordTable: the small in-memory table the formula language works on (token
// table, argument and replacement tables, name tables). Named, typed fields;
// rows appended and deleted; a cursor over the visible rows, which a filter
// expression restricts and a sort expression orders; clones that share the
// rows but keep their own filter, sort and position.
//
// Rows live in one store shared by a table and its clones. A row appended,
// written or deleted through one cursor is seen through all of them: values
// at once, deletions at once (a deleted row is skipped), appended rows the
// next time a cursor moves or counts (they join its visible rows at the end
// when they match its filter). Filters on 32-bit integer fields use a sorted
// index, so selecting one token by 序号 does not scan the table.
#pragma once

#include "formula/FilterExpression.h"
#include "formula/FormulaValue.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace brevantor::formula {

enum class FieldKind {
    Int32,  // 32-bit signed integer
    Text,   // text of at most maxLength characters
    Value,  // a FormulaValue, kept with its kind
};

/// What a field of a row holds; std::monostate is null.
using Cell = std::variant<std::monostate, std::int32_t, std::u16string, FormulaValue>;

/// What is written into a field; converted to the field's kind: an Int32
/// field takes the whole number (texts and values are read as numbers and
/// rounded half to even), a Text field the text form, a Value field the
/// value (a whole number as a Double, a text as a String).
using FieldInput = std::variant<std::int32_t, std::u16string, FormulaValue>;

class RecordTable {
public:
    RecordTable();

    /// Declares a field; fields come before the first row.
    void declareField(std::u16string name, FieldKind kind, int maxLength = 255);
    int fieldCount() const;
    const std::u16string& fieldName(int position) const;
    /// The position of a field, or -1.
    int fieldIndex(std::u16string_view name) const;

    /// Appends a row with the given fields (the others null); it becomes the
    /// current row. Nothing is added when a value does not fit its field.
    void appendRow(std::initializer_list<std::pair<std::u16string_view, FieldInput>> values);

    /// Reads a field of the current row (RecordTableError at BOF, EOF or on a
    /// deleted row).
    const Cell& read(int position) const;
    const Cell& read(std::u16string_view name) const { return read(requireField(name)); }
    std::int32_t readInt(int position) const;
    /// The text form of a field (null gives "").
    std::u16string readText(int position) const;
    FormulaValue readValue(int position) const;

    /// Writes one field of the current row; takes effect at once.
    void write(int position, FieldInput value);
    void write(std::u16string_view name, FieldInput value) { write(requireField(name), std::move(value)); }

    /// Deletes the current row; the cursor stays on it until it moves.
    void deleteCurrent();

    /// Restricts the visible rows to those matching the expression ("" shows
    /// all); the current row becomes the first visible row. Keeps the sort.
    void setFilter(std::u16string_view expression);
    /// Orders the visible rows ("" gives the store's order); the current row
    /// becomes the first visible row. Equal keys keep the store's order.
    void setSort(std::u16string_view expression);

    /// The number of visible rows.
    int count();
    /// The number of rows of the table, whatever this cursor shows.
    int rowCount() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    /// Before the first visible row (also when none is visible).
    bool bof();
    /// After the last visible row (also when none is visible).
    bool eof();

    /// A second cursor on the same rows, with no filter or sort, standing on
    /// the first row.
    RecordTable clone() const;

private:
    struct Store;
    int requireField(std::u16string_view name) const;
    std::uint32_t currentRow() const;
    void ensureView() const;
    void rebuildView() const;
    bool matches(std::uint32_t row) const;
    void sortView() const;
    std::ptrdiff_t firstLive(std::ptrdiff_t from) const;
    std::size_t liveVisible() const;

    std::shared_ptr<Store> store_;
    FilterExpression filter_;
    std::vector<int> filterFields_;  // field position of each condition, in order
    std::vector<SortKey> sort_;
    std::vector<std::pair<int, bool>> sortFields_;  // (position, descending)
    // The visible rows are worked out lazily (a clone costs nothing until it
    // is used), hence mutable.
    mutable std::vector<std::uint32_t> view_;  // visible rows, in order
    mutable bool viewBuilt_ = false;
    mutable std::size_t seenRows_ = 0;  // store rows considered when the view was last brought up to date
    mutable std::ptrdiff_t pos_ = 0;    // index into view_; -1 is BOF, view_.size() is EOF
    mutable std::size_t liveInView_ = 0;  // live rows in view_, valid while epoch_ is the store's
    mutable std::uint64_t epoch_ = 0;     // the store's deletion count when liveInView_ was taken
};

}  // namespace brevantor::formula
