// Reading and writing single grid cells as the dialogs do: a value goes in as
// its text form, and comes back out converted by the cell's kind.
//
// Mind the argument orders, which the callers rely on: SetGridCellText takes
// the column before the row, GetGridCellValue the row before the column.
#pragma once

#include "core/RuntimeError.h"
#include "core/Variant.h"
#include "grid/GridModel.h"

#include <optional>
#include <span>

namespace brevantor::grid {

// Makes (col, row) the grid's current cell (it stays current) and writes the
// value's text form into it with the given text colour. With blankZero a
// numeric value equal to 0 writes "". The column's kind decides what the
// cell holds (GridCellKind.h).
//
// Throws RuntimeError when the cell is not in the grid, or when a number
// cell refuses a value outside its range: nothing is changed silently.
void SetGridCellText(GridModel& grid, int col, int row, const core::Variant& value, GridColour colour, bool blankZero);

// The value of cell (col, row), typed by the cell's kind:
//   date          the date its text reads as, else the zero date
//   number        the number (double) when the text is numeric, else the
//                 whole number 0 (a 16-bit 0)
//   whole number  the number rounded half to even to a 32-bit whole number
//                 when the text is numeric, else the 16-bit 0
//   text          the text unchanged
// The grid's current cell is left as it was.
core::Variant GetGridCellValue(GridModel& grid, int row, int col);

// GetGridCellValue's value without building the Variant or copying a text,
// for reading every line of a large grid: the type the Variant would have
// and its number (a date's day number, a whole number as a double) or its
// text. The text is a view that stays valid until the column changes or
// `scratch` is used again. Throws as GetGridCellValue does; the current cell
// is not touched.
struct GridCellValueView {
    core::Variant::Type type = core::Variant::Type::Null;
    double number = 0;  // Double, Date, Int16, Int32
    QStringView text;   // Text
};
GridCellValueView gridCellValueView(const GridModel& grid, int row, int col, QString& scratch);

// Reads cells of one column as gridCellValueView does, with what the column
// is (its kind, whether it keeps values) taken once: for reading many cells
// of a column that keeps its kind meanwhile, such as every line before a
// posting.
// A cell's value as a number, for reading a date or number column in blocks:
// the type and number read() gives (a cell of a text column: Text and 0).
struct GridCellNumber {
    core::Variant::Type type = core::Variant::Type::Null;
    double number = 0;
};

class GridColumnReader {
public:
    GridColumnReader(const GridModel& grid, int col);
    GridCellValueView read(int row, QString& scratch) const;
    // read() of rows firstRow, firstRow + 1, … into out, the values of a
    // column that keeps them taken in one go. scratch as read() uses it.
    void readNumbers(int firstRow, std::span<GridCellNumber> out, QString& scratch) const;

private:
    // The value of row's cell, given what the column holds for it (when
    // held: whether it keeps values at that row, and the value).
    GridCellValueView valueOf(int row, bool held, std::optional<std::int64_t> cell, QString& scratch) const;

    const GridModel& grid_;
    int col_;
    GridCellKind kind_;
    bool holdsValues_;
};

// The text form of a value: a text as itself, a whole number in decimal, a
// double as the system's number text (at most 15 significant digits), a
// currency amount without trailing zeros ("1234.5"), a truth value as "True"
// or "False", a date in the short date form with the time unless midnight.
// Null gives "".
QString gridTextForm(const core::Variant& value);

// The failure of a number cell that refused a value outside its range: an
// amount is never silently dropped or changed.
core::RuntimeError numberOutOfRangeError(int col, int row, const QString& text);

}  // namespace brevantor::grid
