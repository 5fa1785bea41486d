// The in-memory table of one loaded statement file: n text columns addressed
// by 0-based position, each value a text or null, rows in file order with a
// cursor. Compact: no cell is an object of its own. The values stay where
// they are in the one UTF-16 buffer of the decoded file, and a cell is only
// the extent of its value there (CellExtents); an empty extent is null.
#pragma once

#include "statement/CellExtents.h"
#include "statement/StatementText.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevantor::statement {

/// A row with more fields than the table's columns: the fields beyond the
/// last column are not read. Rows with fewer fields are not ragged (the
/// missing values are null).
struct RaggedRow {
    std::size_t row = 0;    ///< 0-based, as the table counts its rows
    long long fields = 0;   ///< the fields the line has
};

class StatementTable {
public:
    StatementTable() = default;
    /// Takes the parts the reader built: names.size() columns, cells holds
    /// rows x columns extents into text, row by row.
    StatementTable(std::vector<std::u16string> names, StatementText text, CellExtents cells);

    StatementTable(StatementTable&&) noexcept = default;
    StatementTable& operator=(StatementTable&&) noexcept = default;
    StatementTable(const StatementTable&) = delete;
    StatementTable& operator=(const StatementTable&) = delete;

    int columnCount() const { return static_cast<int>(names_.size()); }
    std::size_t rowCount() const { return rows_; }

    /// The column's name as "Schema.ini" declares it: the header text, or
    /// "F" + its 1-based position when the file has no header. Elsewhere a
    /// column is known as "F" + its 0-based position (see captionOf).
    const std::u16string& columnName(int column) const { return names_[static_cast<std::size_t>(column)]; }

    /// The value at a 0-based row and column; std::nullopt for a null (empty)
    /// value and for a row or column outside the table. A value stays valid
    /// as long as the table.
    std::optional<std::u16string_view> value(std::size_t row, int column) const {
        if (row >= rows_ || column < 0 || column >= columnCount()) return std::nullopt;
        const StatementCell cell = cells_.at(row, static_cast<std::size_t>(column));
        if (cell.begin == cell.end) return std::nullopt;  // an empty field is null
        return std::u16string_view(text_.data() + cell.begin, cell.end - cell.begin);
    }

    /// The values of `columns` in `row` into out[0 ...] (an empty view for a
    /// null), for reading many rows at a time: the row must lie in the table
    /// and every column in [0, columnCount()).
    void rowValues(std::size_t row, std::span<const int> columns, std::u16string_view* out) const {
        assert(row < rows_);
        assert(std::all_of(columns.begin(), columns.end(), [this](int c) { return c >= 0 && c < columnCount(); }));
        const char16_t* const text = text_.data();
        cells_.visitRow(row, columns, [out, text](std::size_t k, std::uint32_t begin, std::uint32_t end) {
            out[k] = std::u16string_view(text + begin, end - begin);
        });
    }

    // The cursor. A new table stands on its first row (or at the end when it
    // has none).
    void moveFirst() { current_ = 0; }
    void moveNext() {
        if (current_ < rows_) ++current_;
    }
    bool atEnd() const { return current_ >= rows_; }
    /// 1-based position of the current row; 0 at the end of the table.
    std::size_t position() const { return atEnd() ? 0 : current_ + 1; }
    /// 0-based index of the current row (rowCount() at the end).
    std::size_t currentRow() const { return current_; }
    /// The current row's value at a 0-based column; std::nullopt at the end.
    std::optional<std::u16string_view> currentValue(int column) const { return value(current_, column); }

    /// Gives up the decoded text (for a reader to fill again), leaving a
    /// table without rows or columns.
    StatementText takeText();

    /// The rows that had more fields than the columns, in row order.
    const std::vector<RaggedRow>& raggedRows() const { return ragged_; }
    void setRaggedRows(std::vector<RaggedRow> rows) { ragged_ = std::move(rows); }

    /// The caption of a column everywhere outside "Schema.ini": "F" + p.
    static std::u16string captionOf(int column);

private:
    std::vector<std::u16string> names_;
    StatementText text_;
    CellExtents cells_;
    std::vector<RaggedRow> ragged_;
    std::size_t rows_ = 0;
    std::size_t current_ = 0;
};

}  // namespace brevantor::statement
