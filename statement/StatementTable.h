// The in-memory table of one loaded statement file: n text columns addressed
// by 0-based position, each value a text or null, rows in file order with a
// cursor. Compact: no cell is an object of its own. The values stay where
// they are in the one buffer of the file's text, and a cell is only the
// extent of its value there (CellExtents); an empty extent is null.
//
// The buffer is in one of two forms. A delimited file of valid UTF-8 read
// whole keeps its own bytes (half the room of UTF-16 for the ASCII that most
// of a bank file is), its extents counting bytes; the evaluation widens the
// values its formulas read. The runs of the command line, and every other
// file (GB18030, UTF-16, UTF-8 with bytes replaced, fixed-width layouts,
// workbooks, a separator beyond ASCII), are held decoded as UTF-16, its
// extents counting units. Both forms give the same values.
#pragma once

#include "formula/FieldText.h"
#include "statement/CellExtents.h"
#include "statement/RaggedRow.h"
#include "statement/RowWidths.h"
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

/// A table's buffers given back for a reader to fill again.
struct TableBuffers {
    StatementText text;
    StatementBytes bytes;
};

class StatementTable {
public:
    StatementTable() = default;
    /// Takes the parts the reader built: names.size() columns, cells holds
    /// rows x columns extents into text, row by row.
    StatementTable(std::vector<std::u16string> names, StatementText text, CellExtents cells);
    /// The same over a UTF-8 file's bytes, valid UTF-8; ascii says that every
    /// byte is below 0x80.
    StatementTable(std::vector<std::u16string> names, StatementBytes bytes, bool ascii, CellExtents cells);

    StatementTable(StatementTable&&) noexcept = default;
    StatementTable& operator=(StatementTable&&) noexcept = default;
    StatementTable(const StatementTable&) = delete;
    StatementTable& operator=(const StatementTable&) = delete;

    int columnCount() const { return static_cast<int>(names_.size()); }
    std::size_t rowCount() const { return rows_; }

    /// Whether the values are the file's own UTF-8 bytes (else UTF-16), and
    /// whether those bytes are all ASCII.
    bool holdsBytes() const { return holdsBytes_; }
    bool allAscii() const { return holdsBytes_ && ascii_; }

    /// The column's name as "Schema.ini" declares it: the header text, or
    /// "F" + its 1-based position when the file has no header. Elsewhere a
    /// column is known as "F" + its 0-based position (see captionOf).
    const std::u16string& columnName(int column) const { return names_[static_cast<std::size_t>(column)]; }

    /// The value at a 0-based row and column as the evaluation reads it, a
    /// view into the table; the empty text for a null value and for a row or
    /// column outside the table.
    formula::FieldText fieldText(std::size_t row, int column) const {
        if (row >= rows_ || column < 0 || column >= columnCount()) return {};
        const StatementCell cell = cells_.at(row, static_cast<std::size_t>(column));
        return fieldAt(cell.begin, cell.end);
    }

    /// The fields of `columns` in `row` into out[0 ...] (the empty text for a
    /// null), for reading many rows at a time: the row must lie in the table
    /// and every column in [0, columnCount()). A byte table hands out ASCII
    /// fields when it is all ASCII, else UTF-8 ones, without looking at them:
    /// the evaluation widens each value anyway.
    void rowFields(std::size_t row, std::span<const int> columns, formula::FieldText* out) const {
        assert(row < rows_);
        assert(std::all_of(columns.begin(), columns.end(), [this](int c) { return c >= 0 && c < columnCount(); }));
        using Form = formula::FieldText::Form;
        if (holdsBytes_) {
            const char* const bytes = bytes_.data();
            if (ascii_) {
                cells_.visitRow(row, columns, [out, bytes](std::size_t k, std::uint32_t begin, std::uint32_t end) {
                    out[k] = {bytes + begin, end - begin, Form::Ascii};
                });
            } else {
                cells_.visitRow(row, columns, [out, bytes](std::size_t k, std::uint32_t begin, std::uint32_t end) {
                    out[k] = {bytes + begin, end - begin, Form::Utf8};
                });
            }
            return;
        }
        const char16_t* const text = text_.data();
        cells_.visitRow(row, columns, [out, text](std::size_t k, std::uint32_t begin, std::uint32_t end) {
            out[k] = {text + begin, end - begin, Form::Wide};
        });
    }

    /// rowFields of a table in the UTF-16 form (!holdsBytes()), as views:
    /// the evaluation reads such a table's fields straight, formula by
    /// formula, with nothing to widen.
    void rowValues(std::size_t row, std::span<const int> columns, std::u16string_view* out) const {
        assert(!holdsBytes_ && row < rows_);
        assert(std::all_of(columns.begin(), columns.end(), [this](int c) { return c >= 0 && c < columnCount(); }));
        const char16_t* const text = text_.data();
        cells_.visitRow(row, columns, [out, text](std::size_t k, std::uint32_t begin, std::uint32_t end) {
            out[k] = std::u16string_view(text + begin, end - begin);
        });
    }

    /// The value at a 0-based row and column, decoded; std::nullopt for a
    /// null (empty) value and for a row or column outside the table.
    std::optional<std::u16string> value(std::size_t row, int column) const;

    /// Appends the value at a 0-based row and column to out as UTF-8 (a
    /// UTF-16 value as textforms::toUtf8 writes it); false, appending nothing,
    /// for a null value or a place outside the table.
    bool appendUtf8(std::size_t row, int column, std::string& out) const;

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
    std::optional<std::u16string> currentValue(int column) const { return value(current_, column); }

    /// A table of the same columns holding only `rows` (0-based, ascending,
    /// each below rowCount()), in that order, in the same form: their values
    /// copied, the rest of the text left behind. It has no row widths of its
    /// own (they stay this table's) and stands on its first row.
    StatementTable selectRows(std::span<const std::size_t> rows) const;

    /// Gives up the buffers (for a reader to fill again), leaving a table
    /// without rows or columns.
    TableBuffers takeBuffers();

    /// The field count of every row, and the header's.
    const RowWidths& rowWidths() const { return widths_; }
    /// The width the rows are expected to have (RowWidths::expectedWidth).
    long long expectedWidth() const { return expected_; }
    /// The rows wider than expected, in row order.
    const std::vector<RaggedRow>& raggedRows() const { return ragged_; }
    /// Takes the rows' field counts from the reader, one per row.
    void setRowWidths(RowWidths widths);

    /// The caption of a column everywhere outside "Schema.ini": "F" + p.
    static std::u16string captionOf(int column);

private:
    formula::FieldText fieldAt(std::uint32_t begin, std::uint32_t end) const {
        if (!holdsBytes_) return formula::FieldText::ofWide({text_.data() + begin, end - begin});
        const std::string_view bytes(bytes_.data() + begin, end - begin);
        return ascii_ ? formula::FieldText::ofAscii(bytes) : formula::FieldText::ofUtf8(bytes);
    }

    std::vector<std::u16string> names_;
    StatementText text_;    // the UTF-16 form
    StatementBytes bytes_;  // the byte form
    bool holdsBytes_ = false;
    bool ascii_ = false;
    CellExtents cells_;
    RowWidths widths_;
    long long expected_ = 0;
    std::vector<RaggedRow> ragged_;
    std::size_t rows_ = 0;
    std::size_t current_ = 0;
};

}  // namespace brevantor::statement
