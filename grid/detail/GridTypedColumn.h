// The values of one date or number column of the grid, kept as whole numbers
// rather than as their texts: a number column's value in units of its kind's
// last decimal place (cents at two decimals), a date column's day number.
// 4 or 8 bytes a row in one array, no allocation per cell; the text a cell
// shows is made from its value when it is read (gridValueText).
//
// An empty cell holds the type's smallest value, which no entry produces:
// scaled numbers stay within ±(2^63 - 1) and day numbers within ±3,000,000.
// Rows past the last written one are empty and cost nothing.
#pragma once

#include "core/LargeVector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace brevantor::grid {

template <class Value>
class GridTypedColumn {
public:
    static constexpr Value kEmpty = std::numeric_limits<Value>::min();

    // Rows are 0-based here; the grid model maps its rows onto them.
    std::optional<Value> value(std::size_t row) const {
        if (row >= values_.size() || values_[row] == kEmpty) return std::nullopt;
        return values_[row];
    }

    void setValue(std::size_t row, std::optional<Value> value) {
        if (row >= values_.size()) {
            if (!value) return;  // already empty
            values_.resize(row, kEmpty);
            values_.push_back(*value);
            return;
        }
        values_[row] = value.value_or(kEmpty);
    }

    // The values of rows [first, first + count) for writing in place, all at
    // once: the column grows to them in one step, rows past the written ones
    // empty. Valid until the column next grows or shrinks.
    Value* rowsForWriting(std::size_t first, std::size_t count) {
        const std::size_t end = first + count;
        if (end > values_.size()) values_.resize(end, kEmpty);
        return values_.data() + first;
    }

    // Removes rows [row, row + count); later rows move up.
    void eraseRows(std::size_t row, std::size_t count) { values_.erase(row, row + count); }
    // Drops every row from `rows` on.
    void truncate(std::size_t rows) {
        if (rows < values_.size()) values_.resize(rows);
    }
    void clear() { values_ = {}; }

    // Room for `rows` rows, growing by half at least, so that a column filled
    // block by block is copied only a few times.
    void reserveMore(std::size_t rows) {
        if (rows > values_.capacity()) values_.reserve(std::max(rows, values_.capacity() + values_.capacity() / 2));
    }
    // Room for `rows` rows (a value a row: nothing to learn from the rows
    // written so far).
    void reserveLikeWritten(std::size_t rows) { values_.reserve(rows); }
    // Gives back unused capacity (after a bulk fill), when a good part of it
    // lies idle: a squeeze after every block of a fill would copy the column
    // each time.
    void squeeze() {
        if (values_.capacity() - values_.size() > values_.size() / 8 + 16) values_.shrinkToFit();
    }

    std::size_t writtenRows() const { return values_.size(); }
    std::size_t reservedRows() const { return values_.capacity(); }
    std::size_t memoryBytes() const { return values_.capacity() * sizeof(Value); }

private:
    // Grows in place with room left uninitialised, as the text columns do.
    core::LargeVector<Value> values_;
};

}  // namespace brevantor::grid
