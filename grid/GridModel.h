// The spreadsheet grid of the dialogs as a table model: what the import
// dialog, the scheme manager and the formula editor fill, lock and read back.
// The computation and the posting work on this model, never on a widget.
//
// Numbering. The grid API counts as the grid control does: data rows
// 1 .. maxRows(), columns 1 .. maxCols(); row 0 holds the column captions and
// column 0 is the row-header column (only its width matters). The Qt model
// side is 0-based without the headers: Qt row r is grid row r + 1, Qt column
// c is grid column c + 1, and the captions are the horizontal header data.
//
// Storage is column-wise and compact, colours and locks are kept only once
// set, and a grid can show a read-only GridColumnSource without copying it.
// There is no object per cell. A text column keeps its texts in one UTF-16
// buffer; a date or number column keeps the value each cell shows, 4 or 8
// bytes a row, and makes a cell's text only when it is read
// (GridColumnCells).
//
// Cells show text in the form their column's kind shows (GridCellKind.h).
// Kinds, widths, alignment and background colour are set per column, which
// is how every grid of the dialogs uses them; text colour and locks per cell.
#pragma once

#include "grid/GridCellKind.h"
#include "grid/GridColumnSource.h"
#include "grid/GridTextColumn.h"

#include <QAbstractTableModel>
#include <QColor>

#include <atomic>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace brevantor::grid {

// A colour as the grid takes it: red + 256 * green + 65536 * blue, so
// 13103070 is red 222, green 239, blue 199; 0 is black.
using GridColour = std::uint32_t;
QColor gridColourToQColor(GridColour colour);

enum class GridHAlign { Default, Left, Right, Center };  // Default: by the cell kind

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // --- size --------------------------------------------------------------
    int maxRows() const { return maxRows_; }
    int maxCols() const { return static_cast<int>(columns_.size()); }
    // Growing adds empty, unlocked rows or columns; shrinking drops what lies
    // beyond, texts, colours and locks included.
    void setMaxRows(int rows);
    void setMaxCols(int cols);

    // --- captions (row 0) --------------------------------------------------
    // Without a caption of its own a column shows its letter (A, B, … AA).
    QString caption(int col) const;
    void setCaption(int col, const QString& caption);

    // --- cells -------------------------------------------------------------
    // Row 0 is the caption. Outside the grid: "".
    QString cellText(int col, int row) const;
    // The same without a copy, for reading many cells: the view stays valid
    // until the column changes. A column shown from a source has no text of
    // its own, so its cell is copied into scratch and viewed there.
    QStringView cellTextView(int col, int row, QString& scratch) const;
    // Enters the text through the column's kind (row 0 sets the caption).
    GridEntryStatus setCellText(int col, int row, QStringView text);

    GridColour cellForeColour(int col, int row) const;
    void setCellForeColour(int col, int row, GridColour colour);

    // Enters texts[i] into (col, firstRow + i) through the column's kind, all
    // at once: the fast way to fill a column. Rows past maxRows() are not
    // written. Returns the first row whose entry was not Held, or 0.
    struct ColumnFill {
        int firstRejectedRow = 0;
        GridEntryStatus firstRejectedStatus = GridEntryStatus::Held;
    };
    ColumnFill setColumnTexts(int col, int firstRow, std::span<const QString> texts);
    // The same from views (no QString per cell): the bulk fill of the result
    // computation, whose texts live in its own buffers.
    ColumnFill setColumnTexts(int col, int firstRow, std::span<const QStringView> texts);
    // The same, where asShown[i] != 0 marks a text its writer made in the
    // very form the column shows for it, held (see shownAmountText): such a
    // text is written as it stands, without entering it again. asShown is
    // empty or as long as texts.
    ColumnFill setColumnTexts(int col, int firstRow, std::span<const QStringView> texts,
                              std::span<const std::uint8_t> asShown);

    // Enters amounts in ten-thousandths (empty: an empty entry) into
    // (col, firstRow + i) as setColumnTexts enters their currency texts
    // (core::currencyText), the same cells and the same refusals, without
    // making the texts: the result computation's fill of an amount column.
    ColumnFill setColumnAmounts(int col, int firstRow, std::span<const std::optional<std::int64_t>> tenThousandths);
    // Enters dates given as the day numbers their texts read as (days from
    // 1899-12-30 with the time as fraction; 0 the zero date, NaN a text that
    // is no date) into (col, firstRow + i) of a date column as setColumnTexts
    // enters those texts. Into a column of another kind go the days' date
    // texts.
    ColumnFill setColumnDays(int col, int firstRow, std::span<const double> dayNumbers);
    // Writes entries made for the column's own kind (enterGridAmount of a
    // number column, enterGridDay of a date column) into (col, firstRow + i):
    // what setColumnAmounts and setColumnDays write, with the entries made
    // beforehand, on whichever threads made them.
    ColumnFill setColumnEntries(int col, int firstRow, std::span<const GridValueEntry> entries);

    // The cells of rows firstRow .. firstRow + count - 1 of a date or number
    // column written straight into the values the column keeps, each row by
    // set(i, entry) as setColumnEntries writes entries[i], in any order and
    // from any threads (each row by one), then finishFill(). Open only
    // where the column keeps values and the rows lie in the grid: otherwise
    // open() is false and nothing changed; write the entries with
    // setColumnEntries then. The rows are empty until set; the column must
    // not change otherwise while the fill is open.
    class ValueFill {
    public:
        bool open() const { return numbers_ || days_; }
        void set(std::size_t i, const GridValueEntry& entry) const {
            if (numbers_)
                numbers_[i] = entry.value ? *entry.value : kEmptyNumber;
            else  // day numbers of dates stay within ±3,000,000
                days_[i] = entry.value ? static_cast<std::int32_t>(*entry.value) : kEmptyDay;
        }

    private:
        friend class GridModel;
        static constexpr std::int64_t kEmptyNumber = INT64_MIN;
        static constexpr std::int32_t kEmptyDay = INT32_MIN;
        std::int64_t* numbers_ = nullptr;
        std::int32_t* days_ = nullptr;
        int col_ = 0;
        int firstRow_ = 0;
        std::size_t count_ = 0;
    };
    ValueFill beginValueFill(int col, int firstRow, std::size_t count);
    void finishFill(const ValueFill& fill);

    // Reading the values of a date or number column without a text.
    // Whether the column keeps values (it is a date or number column, not
    // showing a source, that took no texts as they stand).
    bool holdsValues(int col) const;
    // The value a cell of such a column holds (see GridValueEntry: a number
    // in units of its kind's last decimal, a date's day number); empty for
    // an empty cell and outside such columns.
    std::optional<std::int64_t> cellValue(int col, int row) const;
    // cellValue of rows firstRow, firstRow + 1, … into out, the column looked
    // at once: the fast way to read every cell of such a column. False, with
    // out left as it was, outside such columns or where the rows lie outside
    // the grid.
    bool cellValues(int col, int firstRow, std::span<std::optional<std::int64_t>> out) const;
    // A number cell's value in ten-thousandths, for a column of at most four
    // decimals that keeps values; empty otherwise, for an empty cell, and
    // where the amount does not fit in 64 bits.
    std::optional<std::int64_t> cellAmountValue(int col, int row) const;
    // The same for rows firstRow, firstRow + 1, … into out, an empty cell as
    // 0: the fast way to sum a column. False, with out left as it was, where
    // any of them has no such value but an empty cell's (the column keeps
    // texts, the rows lie outside the grid, an amount does not fit).
    bool cellAmountValues(int col, int firstRow, std::span<std::int64_t> out) const;

    // Shows `source` read-only: maxCols() and maxRows() become its size,
    // every column is emptied and source column p shows as grid column p + 1.
    // Captions, kinds, widths and locks stay as set. Writing into such a
    // column (or deleting rows) first copies that column into the grid.
    void showSource(std::shared_ptr<const GridColumnSource> source);
    bool isSourced(int col) const;

    // Empties every data cell (texts and colours); size, captions, kinds,
    // widths and locks stay.
    void clear();

    // --- kinds, widths, alignment, background --------------------------------
    GridCellKind columnKind(int col) const;
    // Applies to later entries; texts already in the column are entered again
    // under the new kind (one that no longer fits leaves its cell empty).
    void setColumnKind(int col, const GridCellKind& kind);

    // Widths in the grid's character units; col 0 is the row-header column
    // (width 0 hides the row numbers).
    double columnWidth(int col) const;
    void setColumnWidth(int col, double units);

    GridHAlign columnAlignment(int col) const;
    void setColumnAlignment(int col, GridHAlign align);

    std::optional<GridColour> columnBackColour(int col) const;
    void setColumnBackColour(int col, std::optional<GridColour> colour);

    // --- row notes -----------------------------------------------------------
    // A note on a whole row: shown as the tooltip of its cells, with a
    // background of its own that goes before the column's. Notes move with
    // their rows when rows above are deleted; clear() and showSource() drop
    // them. Inside a bulk update they send no signal of their own. The text
    // is also the cells' accessible description, so that a screen reader
    // says what the colour shows. A kind of the caller's lets marks of
    // different meanings share the grid.
    struct RowNote {
        QString text;
        GridColour backColour = 0;
        int kind = 0;
    };
    const RowNote* rowNote(int row) const;
    void setRowNote(int row, RowNote note);
    void clearRowNote(int row);
    void clearRowNotes();
    // Only the notes of that kind.
    void clearRowNotes(int kind);
    std::size_t rowNoteCount() const { return rowNotes_.size(); }
    std::size_t rowNoteCount(int kind) const;
    // The first noted row after `row`, else the first noted row (the search
    // goes round); none without notes.
    std::optional<int> nextNotedRow(int row) const;

    // --- locks ---------------------------------------------------------------
    // A locked cell cannot be edited through the view. Rows added later start
    // unlocked, as do rows moved up into the grid's end by deleteRows.
    bool isLocked(int col, int row) const;
    void setLocked(int col, int row, bool locked);
    // Every cell of the block (clipped to the grid), e.g. the whole grid
    // with (1, 1, maxCols(), maxRows()).
    void setBlockLocked(int col1, int row1, int col2, int row2, bool locked);

    // --- marks ----------------------------------------------------------------
    // A mark its writer puts on a cell whose text alone does not say what the
    // cell stands for (an amount beyond the currency range, shown as "-1",
    // or one beyond the column's digits, left empty), with the text of what
    // it stands for when its writer gives one. Writing the cell again
    // (setCellText, setColumnTexts) drops it, as do clear() and shrinking;
    // deleteRows moves it with its row.
    bool isMarked(int col, int row) const;
    void setMarked(int col, int row, bool marked);
    void markWithText(int col, int row, QString text);
    // The text of a marked cell's mark; "" for a cell without a mark or
    // whose mark has no text.
    QString markText(int col, int row) const;

    // --- current cell and active cell ----------------------------------------
    // The current cell is where cell-wise operations point (the grid control's
    // Col and Row); the active cell is the one the user works on (its focus).
    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }
    void setCurrentCell(int col, int row);
    void setCurrentRow(int row) { setCurrentCell(currentCol_, row); }

    int activeCol() const { return activeCol_; }
    int activeRow() const { return activeRow_; }
    bool hasActiveRow() const { return activeRow_ >= 1 && activeRow_ <= maxRows_; }
    void setActiveCell(int col, int row);
    void setActiveRow(int row) { setActiveCell(activeCol_, row); }

    // --- row deletion --------------------------------------------------------
    // Deletes rows [row, row + count): the rows below move up and as many empty
    // rows appear at the end, so maxRows() does not change (as with the grid
    // control; the dialogs reduce maxRows() themselves afterwards).
    void deleteRows(int row, int count = 1);

    // Room in column `col` for `rows` rows with as many characters a row as
    // the rows written so far hold on average, and a little more: a column
    // filled block by block after its first block is then neither copied as
    // it grows nor left with slack worth squeezing out.
    void reserveColumnLikeWritten(int col, int rows);

    // --- bulk updates --------------------------------------------------------
    // Between begin and end, cell changes send no per-cell signals; the end
    // sends one dataChanged over the grid. Nests.
    void beginBulkUpdate();
    void endBulkUpdate();
    // Whether fills of different columns (setColumnTexts, setColumnEntries,
    // a ValueFill's rows and finishFill, markWithText) may run on different
    // threads at once, each column on one: inside a bulk update, in a grid
    // of which no column shows a source. Such a fill then changes nothing
    // but its own column. Nothing else may change the grid meanwhile.
    bool fillsColumnsApart() const { return bulkDepth_ > 0 && !source_; }

    // Bytes held for cells (texts, values, colours, locks), for the memory
    // budget.
    std::size_t cellMemoryBytes() const;

    // --- QAbstractTableModel -------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void activeCellChanged(int col, int row);
    void columnWidthChanged(int col);  // 0: the row-header column

private:
    struct Column;
    bool isCell(int col, int row) const { return col >= 1 && col <= maxCols() && row >= 1 && row <= maxRows_; }
    Column& column(int col) { return *columns_[static_cast<std::size_t>(col - 1)]; }
    const Column& column(int col) const { return *columns_[static_cast<std::size_t>(col - 1)]; }
    void detachSource(Column& column);
    void cellChanged(int col, int row);
    void rowChanged(int row);
    template <class Text>
    ColumnFill fillColumn(int col, int firstRow, std::span<const Text> texts, std::span<const std::uint8_t> asShown = {});
    template <class EntryOf>
    ColumnFill fillValues(int col, int firstRow, std::size_t count, EntryOf entryOf);
    void prepareFill(Column& column, int firstRow, std::size_t count);
    void columnFilled(int col, int firstRow, std::size_t count, int written);

    std::vector<std::unique_ptr<Column>> columns_;
    std::map<int, RowNote> rowNotes_;  // by row
    std::shared_ptr<const GridColumnSource> source_;
    int sourceRows_ = 0;  // grid rows 1 .. sourceRows_ of sourced columns come from source_
    int maxRows_ = 0;
    double rowHeaderWidth_ = 4;
    int currentCol_ = 1;
    int currentRow_ = 1;
    int activeCol_ = 1;
    int activeRow_ = 1;
    int bulkDepth_ = 0;
    // Set by fills of different columns that may run on different threads
    // at once (fillsColumnsApart), read when the bulk update ends.
    std::atomic<bool> bulkChanged_{false};
};

// Keeps a GridModel in a bulk update for its lifetime.
class GridBulkUpdate {
public:
    explicit GridBulkUpdate(GridModel& model) : model_(model) { model_.beginBulkUpdate(); }
    ~GridBulkUpdate() { model_.endBulkUpdate(); }
    GridBulkUpdate(const GridBulkUpdate&) = delete;
    GridBulkUpdate& operator=(const GridBulkUpdate&) = delete;

private:
    GridModel& model_;
};

}  // namespace brevantor::grid
