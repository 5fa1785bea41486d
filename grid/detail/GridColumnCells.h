// The cells of one grid column, in the form its kind keeps them: a text
// column's texts in one buffer (GridTextColumn), a date or number column's
// values (GridTypedColumn), whose texts are made from them when read
// (gridValueText), 4 or 8 bytes a row. A date or number column that takes
// texts as they stand (a source's, which its kind need not show) keeps texts
// until it is emptied again.
//
// Colours, locks, marks and the column's kind belong to the grid model's
// column; the kind is passed in where the cells need it.
#pragma once

#include "grid/GridCellKind.h"
#include "grid/GridTextColumn.h"
#include "grid/detail/GridTypedColumn.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace brevantor::grid {

class GridColumnCells {
public:
    // Rows are 0-based here, as in the storage.

    // Empties every cell; the cells are then kept as `kind` keeps them.
    void clear(const GridCellKind& kind);
    // Empties every cell; texts are then kept as they stand, whatever the
    // kind.
    void clearToTexts();

    // Whether the cells are kept as values (a date or number kind).
    bool holdsValues() const { return form_ != Form::Texts; }
    // A value kept (see GridValueEntry); empty for an empty cell.
    std::optional<std::int64_t> value(std::size_t row) const {
        switch (form_) {
        case Form::Numbers: return numbers_.value(row);
        case Form::Days:
            if (const std::optional<std::int32_t> day = days_.value(row)) return *day;
            return std::nullopt;
        case Form::Texts: break;
        }
        return std::nullopt;
    }
    void setValue(std::size_t row, std::optional<std::int64_t> value);
    // A cell entered as `entry` under `kind`: its value, or where texts are
    // kept the text that value shows.
    void setEntry(const GridCellKind& kind, std::size_t row, const GridValueEntry& entry);
    // The values of rows [first, first + count) for writing in place
    // (GridTypedColumn::rowsForWriting) where values are kept: numbers or
    // day numbers, the other null; both null where texts are kept.
    struct ValueRows {
        std::int64_t* numbers = nullptr;
        std::int32_t* days = nullptr;
    };
    ValueRows valueRowsForWriting(std::size_t first, std::size_t count);
    // The text a cell shows under `kind`.
    QString shownText(const GridCellKind& kind, std::size_t row) const;

    // The texts, where they are kept.
    GridTextColumn& texts() { return texts_; }
    const GridTextColumn& texts() const { return texts_; }

    std::size_t writtenRows() const;
    void eraseRows(std::size_t row, std::size_t count);
    void truncate(std::size_t rows);
    // Room for `rows` values, growing by half at least (values only: texts
    // are reserved with their characters).
    void reserveMoreValues(std::size_t rows);
    // Room for `rows` rows like those written so far.
    void reserveLikeWritten(std::size_t rows);
    void squeeze();
    std::size_t memoryBytes() const;

private:
    enum class Form : std::uint8_t { Texts, Numbers, Days };
    static Form formOf(const GridCellKind& kind);

    Form form_ = Form::Texts;
    GridTextColumn texts_;                   // Form::Texts
    GridTypedColumn<std::int64_t> numbers_;  // Form::Numbers: in units of the kind's last decimal
    GridTypedColumn<std::int32_t> days_;     // Form::Days: day numbers
};

}  // namespace brevantor::grid
