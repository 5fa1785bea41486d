// The grid model; see GridModel.h for the numbering and the storage.
#include "grid/GridModel.h"

#include "grid/detail/GridColumnCells.h"
#include "grid/GridModelFastEntry.h"

#include "core/CurrencyAmount.h"
#include "textforms/DateText.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace brevantor::grid {

namespace {

// Holds a grid column by column and serves it to views through Qt's table model, counting columns
// and rows from 1 outside and from 0 in its vectors. A column shows a shared read-only source
// until something must change in it; detachSource then copies the texts in. Single cells are
// written by setCellText, and blocks by prepareFill, a fill loop and columnFilled in that order.
// While a bulk update is open, changes to cells only raise bulkChanged_, and the outermost
// endBulkUpdate sends one signal for the whole grid.
constexpr double kDefaultColumnWidth = 9;

// A, B, … Z, AA, AB, …: the caption of a column that has none of its own.
QString columnLetters(int col) {
    QString letters;
    // The letters have no zero, so 1 is taken off before each division. Column 28 gives 27 % 26 =
    // 1, B, then goes on with 27 / 26 = 1, A: "AB". Column 26 gives Z and ends, as 25 / 26 is 0. A
    // column below 1 gives "".
    for (; col > 0; col = (col - 1) / 26) letters.prepend(QChar(u'A' + (col - 1) % 26));
    return letters;
}

}  // namespace

// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB order:
// 0x336699 gives red 0x99, green 0x66, blue 0x33.
QColor gridColourToQColor(GridColour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The vectors by row may be shorter than the grid, so a reader must check the index against the
// size and take the default past the end: black, unlocked, unmarked. Their index is row - 1, while
// markTexts is keyed by the row itself; code that moves or drops rows must treat the two
// differently.
struct GridModel::Column {
    GridColumnCells cells;
    std::vector<GridColour> foreColours;  // by row - 1; only as far as a colour was set
    std::vector<bool> locks;              // by row - 1; only as far as a lock was set
    std::vector<bool> marks;              // by row - 1; only as far as a mark was set
    std::map<int, QString> markTexts;     // by row: the texts of marks set with one
    GridCellKind kind;
    QString caption;
    // Tells a caption set to "" from one never set; only the latter shows the column letters.
    bool hasCaption = false;
    double width = kDefaultColumnWidth;
    GridHAlign align = GridHAlign::Default;
    std::optional<GridColour> backColour;
    // -1 means the column has its own cells. source_ must stay alive as long as one column has a
    // position here.
    int sourceColumn = -1;  // position in source_ while the column shows it
};

namespace {

// Brings a value scaled by its column's decimals to ten-thousandths: 12.34 held with 2 decimals is
// 1234, and 1234 * 100 = 123400. The index must be 0 to 4, which the callers check before they
// look here.
constexpr std::int64_t kTenThousandthsPerUnit[] = {10000, 1000, 100, 10, 1};  // by decimals

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}
GridModel::~GridModel() = default;

// --- size ----------------------------------------------------------------

void GridModel::setMaxRows(int rows) {
    rows = std::max(rows, 0);
    if (rows == maxRows_) return;
    // Growing touches no column's storage; a column gets longer only when something is written to
    // it.
    if (rows > maxRows_) {
        beginInsertRows(QModelIndex(), maxRows_, rows - 1);
        maxRows_ = rows;
        endInsertRows();
        return;
    }
    // Qt needs the removal announced before the data shrinks and closed afterwards, so that views
    // and persistent indexes can follow. The last argument is the last row removed, counted from
    // 0: going from 10 rows to 7 removes 7 to 9.
    beginRemoveRows(QModelIndex(), rows, maxRows_ - 1);
    const auto kept = static_cast<std::size_t>(rows);
    for (auto& column : columns_) {
        column->cells.truncate(kept);
        if (column->foreColours.size() > kept) column->foreColours.resize(kept);
        if (column->locks.size() > kept) column->locks.resize(kept);
        if (column->marks.size() > kept) column->marks.resize(kept);
        // The keys are rows counted from 1, so upper_bound(rows) is the first dropped one: with 7
        // rows kept, the text of row 7 stays and that of row 8 goes.
        column->markTexts.erase(column->markTexts.upper_bound(rows), column->markTexts.end());
    }
    rowNotes_.erase(rowNotes_.upper_bound(rows), rowNotes_.end());
    sourceRows_ = std::min(sourceRows_, rows);  // dropped rows never come back from the source
    maxRows_ = rows;
    endRemoveRows();
    // Moved only after endRemoveRows, so that whoever hears activeCellChanged already sees the new
    // row count. A grid left without rows keeps row 1 as its active row, never row 0, which stands
    // for the captions.
    if (activeRow_ > maxRows_) setActiveCell(activeCol_, std::max(maxRows_, 1));
}

void GridModel::setMaxCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == maxCols()) return;
    if (cols > maxCols()) {
        beginInsertColumns(QModelIndex(), maxCols(), cols - 1);
        while (maxCols() < cols) columns_.push_back(std::make_unique<Column>());
        endInsertColumns();
        return;
    }
    beginRemoveColumns(QModelIndex(), cols, maxCols() - 1);
    // Takes the dropped columns' cells, locks, marks and captions with them; columns added later
    // start with the defaults.
    columns_.resize(static_cast<std::size_t>(cols));
    endRemoveColumns();
    // The source is shared, so it is let go as soon as no column left shows it. With no columns at
    // all none_of is true as well.
    if (std::none_of(columns_.begin(), columns_.end(), [](const auto& c) { return c->sourceColumn >= 0; }))
        source_.reset();
    if (activeCol_ > maxCols()) setActiveCell(std::max(maxCols(), 1), activeRow_);
}

// --- captions --------------------------------------------------------------

QString GridModel::caption(int col) const {
    if (col < 1 || col > maxCols()) return {};
    const Column& c = column(col);
    return c.hasCaption ? c.caption : columnLetters(col);
}

void GridModel::setCaption(int col, const QString& caption) {
    if (col < 1 || col > maxCols()) return;
    Column& c = column(col);
    c.caption = caption;
    c.hasCaption = true;
    // Sent at once even during a bulk update, because the signal at its end covers cells and not
    // headers.
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

// --- cells -------------------------------------------------------------------

QString GridModel::cellText(int col, int row) const {
    if (row == 0) return caption(col);
    if (!isCell(col, row)) return {};
    const Column& c = column(col);
    // The grid can have been given more rows than the source has; those rows show "" instead of
    // asking the source past its end.
    if (c.sourceColumn >= 0) return row <= sourceRows_ ? source_->text(c.sourceColumn, row - 1) : QString();
    return c.cells.shownText(c.kind, static_cast<std::size_t>(row - 1));
}

// The view points either into scratch or into the column's own texts. It therefore lasts only
// until scratch is used again or the column changes, and scratch must outlive it. Captions,
// sourced columns, value columns and cells outside the grid go through scratch.
QStringView GridModel::cellTextView(int col, int row, QString& scratch) const {
    // A column of values has no text to view: the cell's text is made.
    if (row == 0 || !isCell(col, row) || column(col).sourceColumn >= 0 || column(col).cells.holdsValues()) {
        scratch = cellText(col, row);
        return scratch;
    }
    return column(col).cells.texts().text(static_cast<std::size_t>(row - 1));
}

GridEntryStatus GridModel::setCellText(int col, int row, QStringView text) {
    // Row 0 writes the caption, matching cellText. The column is checked here because setCaption
    // ignores a wrong one without saying so, and Held would then be reported for nothing.
    if (row == 0 && col >= 1 && col <= maxCols()) {
        setCaption(col, text.toString());
        return GridEntryStatus::Held;
    }
    if (!isCell(col, row)) return GridEntryStatus::OutsideGrid;
    Column& c = column(col);
    // Must come before the form is asked below: detaching turns the column into one of texts,
    // whatever its kind.
    detachSource(c);
    // A newly written cell loses its mark and the mark's text, also when the entry turns out to be
    // refused. The vector may end before this row, hence the size check.
    if (static_cast<std::size_t>(row - 1) < c.marks.size()) c.marks[static_cast<std::size_t>(row - 1)] = false;
    c.markTexts.erase(row);
    GridEntryStatus status = GridEntryStatus::Held;
    // A text longer than maxLength is cut and still reported as Held; a maxLength of 0 or less
    // sets no limit.
    if (c.kind.type == GridCellType::Text) {
        // Text cells take the text as it is: no copy on the way in.
        if (c.kind.maxLength > 0 && text.size() > c.kind.maxLength) text = text.first(c.kind.maxLength);
        c.cells.texts().setText(static_cast<std::size_t>(row - 1), text);
    } else if (c.cells.holdsValues()) {
        // What the entry holds is stored whatever its status, so a refusal does not keep the old
        // value. A caller that wants to keep it must try the text first, as setData does.
        const GridValueEntry entry = enterGridValue(c.kind, text);
        c.cells.setValue(static_cast<std::size_t>(row - 1), entry.value);
        status = entry.status;
    } else {
        // Reached by a number or date column whose texts came from a source: it stays in text form
        // until clear(), showSource() or a change of kind rebuilds its store.
        const GridEntry entry = enterGridText(c.kind, text);
        c.cells.texts().setText(static_cast<std::size_t>(row - 1), entry.shown);
        status = entry.status;
    }
    cellChanged(col, row);
    return status;
}

// The range test must stand first, since column(col) is only good for an existing column. A number
// or date column can still give false here, while it shows a source or after it was detached from
// one.
bool GridModel::holdsValues(int col) const {
    return col >= 1 && col <= maxCols() && column(col).sourceColumn < 0 && column(col).cells.holdsValues();
}

// nullopt stands both for an empty cell and for a column that keeps no values; holdsValues() tells
// the two apart.
std::optional<std::int64_t> GridModel::cellValue(int col, int row) const {
    if (!isCell(col, row) || !holdsValues(col)) return std::nullopt;
    return column(col).cells.value(static_cast<std::size_t>(row - 1));
}

bool GridModel::cellValues(int col, int firstRow, std::span<std::optional<std::int64_t>> out) const {
    if (out.empty()) return true;
    // Rows run without gaps, so checking the first and the last covers the block: 4 values from
    // row 3 end at row 6. An empty block was answered above, as it would have a last row before
    // its first.
    const int lastRow = firstRow + static_cast<int>(out.size()) - 1;
    // Refused before anything is written, so out is unchanged when this gives false.
    if (!isCell(col, firstRow) || !isCell(col, lastRow) || !holdsValues(col)) return false;
    const GridColumnCells& cells = column(col).cells;
    const auto first = static_cast<std::size_t>(firstRow - 1);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = cells.value(first + i);
    return true;
}

// The cell's amount in ten-thousandths, or nullopt when the cell is empty, the column holds no
// number values, its decimals are outside 0 to 4, or the product does not fit 64 bits.
std::optional<std::int64_t> GridModel::cellAmountValue(int col, int row) const {
    if (!isCell(col, row) || !holdsValues(col)) return std::nullopt;
    const Column& c = column(col);
    if (!c.kind.isNumber() || c.kind.decimals < 0 || c.kind.decimals > 4) return std::nullopt;
    const std::optional<std::int64_t> scaled = c.cells.value(static_cast<std::size_t>(row - 1));
    std::int64_t amount = 0;
    // The builtin returns true on overflow, so a product too large is reported as no amount and
    // never as a wrapped number.
    if (!scaled || __builtin_mul_overflow(*scaled, kTenThousandthsPerUnit[c.kind.decimals], &amount))
        return std::nullopt;
    return amount;
}

// Unlike cellAmountValue, an empty cell counts as 0 here, so a block can be summed as it is. The
// caller must look at the result: on an overflow part of out is already filled when false comes
// back.
bool GridModel::cellAmountValues(int col, int firstRow, std::span<std::int64_t> out) const {
    if (out.empty()) return true;
    const int lastRow = firstRow + static_cast<int>(out.size()) - 1;
    if (!isCell(col, firstRow) || !isCell(col, lastRow) || !holdsValues(col)) return false;
    const Column& c = column(col);
    if (!c.kind.isNumber() || c.kind.decimals < 0 || c.kind.decimals > 4) return false;
    const std::int64_t scale = kTenThousandthsPerUnit[c.kind.decimals];
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::optional<std::int64_t> scaled = c.cells.value(static_cast<std::size_t>(firstRow - 1) + i);
        if (!scaled) {
            out[i] = 0;
        } else if (__builtin_mul_overflow(*scaled, scale, &out[i])) {
            return false;
        }
    }
    return true;
}

GridColour GridModel::cellForeColour(int col, int row) const {
    if (!isCell(col, row)) return 0;
    const Column& c = column(col);
    const auto index = static_cast<std::size_t>(row - 1);
    return index < c.foreColours.size() ? c.foreColours[index] : 0;
}

void GridModel::setCellForeColour(int col, int row, GridColour colour) {
    if (!isCell(col, row)) return;
    Column& c = column(col);
    const auto index = static_cast<std::size_t>(row - 1);
    if (index >= c.foreColours.size()) {
        if (colour == 0) return;  // black is what unset cells show
        c.foreColours.resize(index + 1, 0);
    }
    // Setting the colour a cell already has sends no signal, which spares the views a repaint.
    if (c.foreColours[index] == colour) return;
    c.foreColours[index] = colour;
    cellChanged(col, row);
}

// Writes a run of texts into one column and goes on past rows that fail; the result names only the
// first of them and why. Value columns go to fillValues. The others try to append the whole block
// at once and otherwise write row by row. asShown is either empty or has one flag per text; a flag
// that is not 0 promises that the text already has the form the cell would show. Only assertions
// check that promise, so a wrong flag in a release build stores the text unconverted.
template <class Text>
GridModel::ColumnFill GridModel::fillColumn(int col, int firstRow, std::span<const Text> texts,
                                           std::span<const std::uint8_t> asShown) {
    ColumnFill fill;
    auto reject = [&fill](int row, GridEntryStatus status) {
        // A firstRejectedRow of 0 means that nothing has been rejected yet, so later failures
        // leave the first one in place.
        if (fill.firstRejectedRow == 0) fill = {row, status};
    };
    if (texts.empty()) return fill;
    assert(asShown.empty() || asShown.size() == texts.size());
    if (col < 1 || col > maxCols()) {
        reject(firstRow, GridEntryStatus::OutsideGrid);
        return fill;
    }
    Column& c = column(col);
    // Has to run before holdsValues() is asked, because detaching a source changes the column to
    // texts.
    prepareFill(c, firstRow, texts.size());
    if (c.cells.holdsValues()) {
        return fillValues(col, firstRow, texts.size(), [&](std::size_t i) {
            const QStringView text(texts[i]);
            // The quick conversion is tried first; a text it does not take goes through
            // enterGridValue, which also supplies the status of a refusal.
            if (std::int64_t value = 0; enterGridValueFast(c.kind, text, value))
                return GridValueEntry{GridEntryStatus::Held, value};
            return enterGridValue(c.kind, text);
        });
    }
    std::size_t chars = 0;
    // Estimates the average length from at most the first 64 texts. If those have 640 characters,
    // a block of 1000 reserves 1000 * (640 / 64 + 1) = 11000. The + 1 makes up for the division
    // rounding down and leaves some room even when the sample is all empty.
    for (const Text& text : texts.first(std::min<std::size_t>(texts.size(), 64))) chars += text.size();
    // Room for the new rows' characters, grown geometrically: a column filled
    // block by block is copied only a few times. A column reserved ahead for
    // these rows (reserveColumnLikeWritten) keeps its room as it is.
    const std::size_t rowsAfter = static_cast<std::size_t>(std::max(firstRow - 1, 0)) + texts.size();
    if (c.cells.texts().reservedRows() < rowsAfter)
        c.cells.texts().reserveMore(rowsAfter, texts.size() * (chars / std::min<std::size_t>(texts.size(), 64) + 1));
    int written = 0;
    // Texts that go in as they stand (made in the form the column shows, or
    // plain text within its length), into rows that follow the written ones:
    // in one go.
    if constexpr (std::is_same_v<Text, QStringView>) {
        // Appending is all or nothing, so the entire block must lie in the grid: with 10 rows and
        // firstRow 5 at most 6 texts fit. The test of firstRow comes first because the subtraction
        // relies on it.
        const bool inRows = firstRow >= 1 && texts.size() <= static_cast<std::size_t>(maxRows_ - firstRow + 1);
        // One text that is too long, or one flag of 0, sends the whole block to the loop below,
        // which cuts or converts each text by itself.
        const bool asTheyStand =
            c.kind.type == GridCellType::Text
                ? c.kind.maxLength <= 0 || std::all_of(texts.begin(), texts.end(), [&](QStringView t) {
                      return t.size() <= c.kind.maxLength;
                  })
                : asShown.size() == texts.size() && std::find(asShown.begin(), asShown.end(), 0) == asShown.end();
        assert(c.kind.type == GridCellType::Text || !asTheyStand ||
               std::all_of(texts.begin(), texts.end(), [&](QStringView text) {
                   const GridEntry entry = enterGridText(c.kind, text);
                   return entry.status == GridEntryStatus::Held && entry.shown == text;
               }));
        // When appendRows declines, written stays 0 and the loop does the work instead.
        if (inRows && asTheyStand && c.cells.texts().appendRows(static_cast<std::size_t>(firstRow - 1), texts))
            written = static_cast<int>(texts.size());
    }
    FastEntryBuffer fastBuffer;
    // Starts at the end, and so does nothing, when the block has already been appended.
    for (std::size_t i = written > 0 ? texts.size() : 0; i < texts.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        // Rows outside the grid are skipped one at a time, so a block that overlaps the grid's
        // edge still fills the rows inside it.
        if (row < 1 || row > maxRows_) {
            reject(row, GridEntryStatus::OutsideGrid);
            continue;
        }
        const auto index = static_cast<std::size_t>(row - 1);
        if (!asShown.empty() && asShown[i]) {
            assert([&] {
                const GridEntry entry = enterGridText(c.kind, texts[i]);
                return entry.status == GridEntryStatus::Held && entry.shown == QStringView(texts[i]);
            }());
            c.cells.texts().put(index, QStringView(texts[i]));
        } else if (c.kind.type == GridCellType::Text) {
            QStringView text(texts[i]);
            if (c.kind.maxLength > 0 && text.size() > c.kind.maxLength) text = text.first(c.kind.maxLength);
            c.cells.texts().put(index, text);
        } else if (QStringView shown; enterGridTextFast(c.kind, QStringView(texts[i]), fastBuffer, shown)) {
            c.cells.texts().put(index, shown);
        } else {
            // The shown form is stored even when the status is not Held; the rejection is only
            // noted in the result.
            const GridEntry entry = enterGridText(c.kind, texts[i]);
            c.cells.texts().setText(index, entry.shown);
            if (entry.status != GridEntryStatus::Held) reject(row, entry.status);
        }
        ++written;
    }
    columnFilled(col, firstRow, texts.size(), written);
    return fill;
}

// Leaves the column's own cells ready for a fill of `count` rows from
// firstRow: copied from a source, their marks dropped.
void GridModel::prepareFill(Column& c, int firstRow, std::size_t count) {
    detachSource(c);
    // Marks exist only up to the last one set, so both ends are kept within the vector, and a fill
    // that starts past its end has none to drop.
    if (const auto first = static_cast<std::size_t>(std::max(firstRow - 1, 0)); first < c.marks.size())
        std::fill(c.marks.begin() + static_cast<std::ptrdiff_t>(first),
                  c.marks.begin() + static_cast<std::ptrdiff_t>(std::min(c.marks.size(), first + count)), false);
    // Drops the keys from firstRow up to but not including firstRow + count: 3 rows from row 5
    // lose the texts of 5, 6 and 7. count is capped so that it fits an int.
    if (!c.markTexts.empty())
        c.markTexts.erase(c.markTexts.lower_bound(firstRow),
                          c.markTexts.lower_bound(firstRow + static_cast<int>(std::min<std::size_t>(count, INT32_MAX))));
}

// Ends every block write: gives back spare room, then reports the change. It must also run when no
// row was written, because the room was reserved before the rows were checked.
void GridModel::columnFilled(int col, int firstRow, std::size_t count, int written) {
    if (bulkDepth_ == 0) column(col).cells.squeeze();  // a bulk update squeezes once at its end
    if (written <= 0) return;
    if (bulkDepth_ > 0) {
        // The relaxed store makes only the flag itself fit for several threads. It orders nothing
        // else, so threads that fill cells need another way to hand them over before endBulkUpdate
        // reads them.
        bulkChanged_.store(true, std::memory_order_relaxed);
        return;
    }
    // Cuts the reported rows to the grid. At least one row was written, so the range cannot be
    // empty, and index() gets positions it accepts.
    const int top = std::max(firstRow, 1);
    const int bottom = std::min(firstRow + static_cast<int>(count) - 1, maxRows_);
    emit dataChanged(index(top - 1, col - 1), index(bottom - 1, col - 1));
}

// Writes entryOf(i) into (col, firstRow + i) for i < count, into a column
// prepared by prepareFill.
template <class EntryOf>
GridModel::ColumnFill GridModel::fillValues(int col, int firstRow, std::size_t count, EntryOf entryOf) {
    ColumnFill fill;
    Column& c = column(col);
    const std::size_t rowsAfter = static_cast<std::size_t>(std::max(firstRow - 1, 0)) + count;
    // Reserved once for the highest row of the block, so the loop does not have to grow the store
    // step by step.
    c.cells.reserveMoreValues(rowsAfter);
    int written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int row = firstRow + static_cast<int>(i);
        if (row < 1 || row > maxRows_) {
            if (fill.firstRejectedRow == 0) fill = {row, GridEntryStatus::OutsideGrid};
            continue;
        }
        const GridValueEntry entry = entryOf(i);
        // setEntry suits both forms, so a number or date column that was detached from a source
        // gets the value's text here. A refused entry is stored as it came, and its row is
        // reported.
        c.cells.setEntry(c.kind, static_cast<std::size_t>(row - 1), entry);
        if (entry.status != GridEntryStatus::Held && fill.firstRejectedRow == 0) fill = {row, entry.status};
        ++written;
    }
    columnFilled(col, firstRow, count, written);
    return fill;
}

// Takes amounts in ten-thousandths, 12.34 being 123400, with nullopt for an empty cell.
// enterGridAmount fits each one to the column's kind; a column that is not a number column gets
// currency texts through fillColumn instead, which applies that column's own rules.
GridModel::ColumnFill GridModel::setColumnAmounts(int col, int firstRow,
                                                  std::span<const std::optional<std::int64_t>> tenThousandths) {
    if (tenThousandths.empty()) return {};
    if (col < 1 || col > maxCols()) return {firstRow, GridEntryStatus::OutsideGrid};
    if (!column(col).kind.isNumber()) {
        // Not a number column: the amounts' currency texts go in as texts.
        std::vector<QString> texts;
        texts.reserve(tenThousandths.size());
        for (const auto& amount : tenThousandths)
            texts.push_back(amount ? QString::fromStdU16String(core::currencyText(*amount)) : QString());
        return fillColumn(col, firstRow, std::span<const QString>(texts));
    }
    Column& c = column(col);
    // Called before fillValues because that expects a column already detached and its old marks
    // gone.
    prepareFill(c, firstRow, tenThousandths.size());
    return fillValues(col, firstRow, tenThousandths.size(), [&](std::size_t i) {
        return tenThousandths[i] ? enterGridAmount(c.kind, *tenThousandths[i]) : GridValueEntry{};
    });
}

GridModel::ColumnFill GridModel::setColumnDays(int col, int firstRow, std::span<const double> dayNumbers) {
    if (dayNumbers.empty()) return {};
    if (col < 1 || col > maxCols()) return {firstRow, GridEntryStatus::OutsideGrid};
    if (column(col).kind.type != GridCellType::Date) {
        // Not a date column: the days' date texts go in as texts.
        std::vector<QString> texts;
        texts.reserve(dayNumbers.size());
        // The range is checked before dateText is called; a day outside it becomes an empty text
        // and is not counted as a rejection.
        for (const double day : dayNumbers)
            texts.push_back(textforms::isDayNumberInRange(day) ? QString::fromStdU16String(textforms::dateText(day))
                                                             : QString());
        return fillColumn(col, firstRow, std::span<const QString>(texts));
    }
    Column& c = column(col);
    prepareFill(c, firstRow, dayNumbers.size());
    // Here the check of each day is left to enterGridDay, whose status reaches the caller through
    // the first rejected row.
    return fillValues(col, firstRow, dayNumbers.size(),
                      [&](std::size_t i) { return enterGridDay(c.kind, dayNumbers[i]); });
}

// Stores ready-made entries without converting them, so their values must already be in the
// column's own scale: 12.34 in a column with 2 decimals has to arrive as 1234. The assertion
// checks only that the column is for numbers or dates, not the scale.
GridModel::ColumnFill GridModel::setColumnEntries(int col, int firstRow, std::span<const GridValueEntry> entries) {
    if (entries.empty()) return {};
    if (col < 1 || col > maxCols()) return {firstRow, GridEntryStatus::OutsideGrid};
    Column& c = column(col);
    assert(c.kind.isNumber() || c.kind.type == GridCellType::Date);
    prepareFill(c, firstRow, entries.size());
    return fillValues(col, firstRow, entries.size(), [&](std::size_t i) { return entries[i]; });
}

// Hands out the column's own storage for the caller to write to directly. Every refusal gives a
// fill that is not open, before anything has changed. An open one must be followed by finishFill,
// or the views are not told and the spare room is kept.
GridModel::ValueFill GridModel::beginValueFill(int col, int firstRow, std::size_t count) {
    // The caller marks empty cells with these constants in raw storage, so they must equal the
    // markers the store itself reads as empty.
    static_assert(ValueFill::kEmptyNumber == GridTypedColumn<std::int64_t>::kEmpty &&
                  ValueFill::kEmptyDay == GridTypedColumn<std::int32_t>::kEmpty);
    ValueFill fill;
    // The whole block must lie in the grid, as raw writes cannot be rejected row by row: with 100
    // rows and firstRow 91, a count of 10 is accepted and 11 is not.
    if (col < 1 || col > maxCols() || firstRow < 1 || count == 0 ||
        count > static_cast<std::size_t>(std::max(maxRows_ - firstRow + 1, 0)))
        return fill;
    Column& c = column(col);
    // A sourced column is refused because detaching it would leave texts and no values to point
    // to.
    if (c.sourceColumn >= 0 || !c.cells.holdsValues()) return fill;
    prepareFill(c, firstRow, count);
    // The pointers lead into the store, so nothing else may write to or resize this column until
    // the fill is finished.
    const GridColumnCells::ValueRows rows = c.cells.valueRowsForWriting(static_cast<std::size_t>(firstRow - 1), count);
    fill.numbers_ = rows.numbers;
    fill.days_ = rows.days;
    fill.col_ = col;
    fill.firstRow_ = firstRow;
    fill.count_ = count;
    return fill;
}

void GridModel::finishFill(const ValueFill& fill) {
    // Counts all rows as written, since there is no record of what the caller did with the
    // pointers; each row must therefore have been given a value or the empty marker.
    if (fill.open()) columnFilled(fill.col_, fill.firstRow_, fill.count_, static_cast<int>(fill.count_));
}

GridModel::ColumnFill GridModel::setColumnTexts(int col, int firstRow, std::span<const QString> texts) {
    return fillColumn(col, firstRow, texts);
}

GridModel::ColumnFill GridModel::setColumnTexts(int col, int firstRow, std::span<const QStringView> texts) {
    return fillColumn(col, firstRow, texts);
}

GridModel::ColumnFill GridModel::setColumnTexts(int col, int firstRow, std::span<const QStringView> texts,
                                                std::span<const std::uint8_t> asShown) {
    return fillColumn(col, firstRow, texts, asShown);
}

void GridModel::reserveColumnLikeWritten(int col, int rows) {
    if (col < 1 || col > maxCols() || rows <= 0) return;
    Column& c = column(col);
    if (c.sourceColumn >= 0) return;  // its texts live in the source
    c.cells.reserveLikeWritten(static_cast<std::size_t>(rows));
}

// Replaces the grid's content and size with the source's, without copying a cell. Columns that
// remain keep their kind, caption, width, alignment, background and the locks of the rows that
// still exist, while cells, text colours, marks and notes go. A null source leaves a grid of no
// columns and no rows.
void GridModel::showSource(std::shared_ptr<const GridColumnSource> source) {
    beginResetModel();
    const int cols = source ? std::max(source->columnCount(), 0) : 0;
    const int rows = source ? std::max(source->rowCount(), 0) : 0;
    columns_.resize(static_cast<std::size_t>(cols));
    for (auto& column : columns_) {
        // Growing the vector adds null pointers, which have to become columns before the lines
        // below use them.
        if (!column) column = std::make_unique<Column>();
        column->cells.clear(column->kind);
        column->foreColours.clear();
        column->marks.clear();
        column->markTexts.clear();
        if (column->locks.size() > static_cast<std::size_t>(rows)) column->locks.resize(static_cast<std::size_t>(rows));
    }
    rowNotes_.clear();
    for (int p = 0; p < cols; ++p) columns_[static_cast<std::size_t>(p)]->sourceColumn = p;
    // A source without columns is not kept, although its row count still becomes the grid's.
    source_ = cols > 0 ? std::move(source) : nullptr;
    maxRows_ = rows;
    sourceRows_ = rows;
    endResetModel();
    // Both corrections wait for endResetModel, so that listeners find the new size in place.
    if (activeRow_ > maxRows_) setActiveCell(activeCol_, std::max(maxRows_, 1));
    if (activeCol_ > maxCols()) setActiveCell(std::max(maxCols(), 1), activeRow_);
}

bool GridModel::isSourced(int col) const { return col >= 1 && col <= maxCols() && column(col).sourceColumn >= 0; }

// Copies the source's texts of the column into the grid, so the column can
// change without touching the source.
void GridModel::detachSource(Column& c) {
    if (c.sourceColumn < 0) return;
    // Takes the smaller count: the grid may have gained rows the source does not have, or lost
    // some it still has.
    const int rows = std::min(sourceRows_, maxRows_);
    // The source's texts go in as they stand, whatever the kind: as texts.
    c.cells.clearToTexts();
    c.cells.texts().reserve(static_cast<std::size_t>(rows), 8);
    for (int r = 0; r < rows; ++r)
        c.cells.texts().setText(static_cast<std::size_t>(r), source_->text(c.sourceColumn, r));
    c.cells.texts().squeeze();
    // Reset only after the copy, which needs the position, but before the test below, which would
    // otherwise still count this column as showing the source.
    c.sourceColumn = -1;
    if (std::none_of(columns_.begin(), columns_.end(), [](const auto& other) { return other->sourceColumn >= 0; }))
        source_.reset();
}

// Empties the cells and drops colours, marks and notes, but keeps the grid's size, locks, kinds,
// captions and widths. Sourced columns are cut loose without copying their texts, and each column
// goes back to the form its kind asks for.
void GridModel::clear() {
    rowNotes_.clear();
    for (auto& column : columns_) {
        column->cells.clear(column->kind);
        column->foreColours.clear();
        column->marks.clear();
        column->markTexts.clear();
        column->sourceColumn = -1;
    }
    source_.reset();
    sourceRows_ = 0;
    if (maxRows_ > 0 && maxCols() > 0) {
        if (bulkDepth_ > 0)
            bulkChanged_.store(true, std::memory_order_relaxed);
        else
            emit dataChanged(index(0, 0), index(maxRows_ - 1, maxCols() - 1));
    }
}

// --- kinds, widths, alignment, background ---------------------------------------

GridCellKind GridModel::columnKind(int col) const {
    return col >= 1 && col <= maxCols() ? column(col).kind : GridCellKind();
}

void GridModel::setColumnKind(int col, const GridCellKind& kind) {
    if (col < 1 || col > maxCols()) return;
    Column& c = column(col);
    // The same kind again changes nothing, so a detached number column keeps its text form.
    if (c.kind == kind) return;
    // Detached first, so that the loop below finds the source's texts in the column's own cells.
    if (c.sourceColumn >= 0) detachSource(c);
    // The texts the cells show under the old kind, entered under the new one
    // into the form the new kind keeps.
    std::vector<QString> shown(c.cells.writtenRows());
    // All texts are made before the kind changes, because stored values can be read only with the
    // kind they were entered under, and clear() then empties the store.
    for (std::size_t r = 0; r < shown.size(); ++r) shown[r] = c.cells.shownText(c.kind, r);
    c.kind = kind;
    c.cells.clear(c.kind);
    for (std::size_t r = 0; r < shown.size(); ++r) {
        // Each text is entered afresh under the new kind, as if typed. The statuses are not passed
        // on, so a caller who must know whether all texts fit has to check them beforehand.
        if (c.cells.holdsValues())
            c.cells.setValue(r, enterGridValue(kind, shown[r]).value);
        else
            c.cells.texts().setText(r, enterGridText(kind, shown[r]).shown);
    }
    if (maxRows_ > 0) {
        if (bulkDepth_ > 0)
            bulkChanged_.store(true, std::memory_order_relaxed);
        else
            emit dataChanged(index(0, col - 1), index(maxRows_ - 1, col - 1));
    }
}

double GridModel::columnWidth(int col) const {
    if (col == 0) return rowHeaderWidth_;
    return col >= 1 && col <= maxCols() ? column(col).width : 0;
}

// Column 0 is the row header. A negative width becomes 0, an unknown column sends no signal, and
// the signal goes out at once even in a bulk update.
void GridModel::setColumnWidth(int col, double units) {
    units = std::max(units, 0.0);
    if (col == 0) {
        rowHeaderWidth_ = units;
    } else if (col >= 1 && col <= maxCols()) {
        column(col).width = units;
    } else {
        return;
    }
    emit columnWidthChanged(col);
}

GridHAlign GridModel::columnAlignment(int col) const {
    return col >= 1 && col <= maxCols() ? column(col).align : GridHAlign::Default;
}

void GridModel::setColumnAlignment(int col, GridHAlign align) {
    if (col < 1 || col > maxCols()) return;
    column(col).align = align;
    // Naming the role lets views leave the texts alone. In a bulk update only the flag is raised,
    // and the final signal covers all roles.
    if (maxRows_ > 0 && bulkDepth_ == 0) emit dataChanged(index(0, col - 1), index(maxRows_ - 1, col - 1), {Qt::TextAlignmentRole});
    if (bulkDepth_ > 0) bulkChanged_.store(true, std::memory_order_relaxed);
}

std::optional<GridColour> GridModel::columnBackColour(int col) const {
    return col >= 1 && col <= maxCols() ? column(col).backColour : std::nullopt;
}

// nullopt takes the column's colour away, so data() again leaves the background to the view.
void GridModel::setColumnBackColour(int col, std::optional<GridColour> colour) {
    if (col < 1 || col > maxCols()) return;
    column(col).backColour = colour;
    if (maxRows_ > 0 && bulkDepth_ == 0) emit dataChanged(index(0, col - 1), index(maxRows_ - 1, col - 1), {Qt::BackgroundRole});
    if (bulkDepth_ > 0) bulkChanged_.store(true, std::memory_order_relaxed);
}

// --- locks ---------------------------------------------------------------------

bool GridModel::isLocked(int col, int row) const {
    if (!isCell(col, row)) return false;
    const Column& c = column(col);
    const auto index = static_cast<std::size_t>(row - 1);
    return index < c.locks.size() && c.locks[index];
}

void GridModel::setLocked(int col, int row, bool locked) { setBlockLocked(col, row, col, row, locked); }

// The corners may come in any order and may reach past the grid; the block is sorted and cut to
// it, and one with nothing left inside does nothing.
void GridModel::setBlockLocked(int col1, int row1, int col2, int row2, bool locked) {
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    col1 = std::max(col1, 1);
    row1 = std::max(row1, 1);
    col2 = std::min(col2, maxCols());
    row2 = std::min(row2, maxRows_);
    if (col1 > col2 || row1 > row2) return;
    for (int col = col1; col <= col2; ++col) {
        std::vector<bool>& locks = column(col).locks;
        auto last = static_cast<std::size_t>(row2);
        // Only locking lengthens the vector, as rows past its end count as unlocked anyway.
        // Unlocking rows 3 to 10 with 5 entries stops at 5 and clears indexes 2 to 4.
        if (locked && locks.size() < last) locks.resize(last, false);
        last = std::min(last, locks.size());
        const auto first = static_cast<std::size_t>(row1 - 1);
        if (first < last)  // word by word, not bit by bit
            std::fill(locks.begin() + static_cast<std::ptrdiff_t>(first), locks.begin() + static_cast<std::ptrdiff_t>(last), locked);
    }
    if (bulkDepth_ > 0)
        bulkChanged_.store(true, std::memory_order_relaxed);
    else
        emit dataChanged(index(row1 - 1, col1 - 1), index(row2 - 1, col2 - 1));
}

// --- marks ---------------------------------------------------------------------

bool GridModel::isMarked(int col, int row) const {
    if (!isCell(col, row)) return false;
    const std::vector<bool>& marks = column(col).marks;
    const auto index = static_cast<std::size_t>(row - 1);
    return index < marks.size() && marks[index];
}

QString GridModel::markText(int col, int row) const {
    if (!isMarked(col, row)) return {};
    const std::map<int, QString>& texts = column(col).markTexts;
    const auto found = texts.find(row);
    return found == texts.end() ? QString() : found->second;
}

void GridModel::markWithText(int col, int row, QString text) {
    // Must come before the text is stored, since setMarked erases the text of the row.
    setMarked(col, row, true);
    if (isCell(col, row)) column(col).markTexts[row] = std::move(text);
}

// Drops the mark's text in either case, so a plain mark never inherits an older one. data() serves
// no role for marks, and no signal is sent; a view that paints them has to be refreshed by the
// caller.
void GridModel::setMarked(int col, int row, bool marked) {
    if (!isCell(col, row)) return;
    column(col).markTexts.erase(row);
    std::vector<bool>& marks = column(col).marks;
    const auto index = static_cast<std::size_t>(row - 1);
    if (index >= marks.size()) {
        if (!marked) return;
        marks.resize(index + 1, false);
    }
    marks[index] = marked;
}

// --- current and active cell -------------------------------------------------------

void GridModel::setCurrentCell(int col, int row) {
    // Taken without a range check or a signal; the active cell, which does signal, is kept apart
    // from this one.
    currentCol_ = col;
    currentRow_ = row;
}

void GridModel::setActiveCell(int col, int row) {
    if (col == activeCol_ && row == activeRow_) return;
    // Both are stored before the signal, so a listener that reads the active cell gets the new
    // one. Calling again with the same cell sends nothing, which also ends a loop between a view
    // and the model.
    activeCol_ = col;
    activeRow_ = row;
    emit activeCellChanged(col, row);
}

// --- row notes ----------------------------------------------------------------------

const GridModel::RowNote* GridModel::rowNote(int row) const {
    // The pointer leads into the map: it holds until this note is cleared or rows are deleted, and
    // setRowNote on the same row changes what it points to.
    const auto found = rowNotes_.find(row);
    return found == rowNotes_.end() ? nullptr : &found->second;
}

void GridModel::rowChanged(int row) {
    if (bulkDepth_ > 0) {
        bulkChanged_.store(true, std::memory_order_relaxed);
        return;
    }
    // Reports the whole row, since data() shows a note's colour and text in every column of it.
    if (maxCols() > 0) emit dataChanged(index(row - 1, 0), index(row - 1, maxCols() - 1));
}

void GridModel::setRowNote(int row, RowNote note) {
    if (row < 1 || row > maxRows_) return;
    rowNotes_[row] = std::move(note);
    rowChanged(row);
}

void GridModel::clearRowNote(int row) {
    // Clearing a row without a note sends no signal.
    if (rowNotes_.erase(row)) rowChanged(row);
}

void GridModel::clearRowNotes(int kind) {
    // Holds a bulk update open to the end of the method, so that many cleared notes reach the
    // views as one signal.
    GridBulkUpdate bulk(*this);
    for (auto it = rowNotes_.begin(); it != rowNotes_.end();) {
        if (it->second.kind != kind) {
            ++it;
            continue;
        }
        // Reads the row before erase makes the iterator invalid; erase then returns the next note
        // to look at.
        rowChanged(it->first);
        it = rowNotes_.erase(it);
    }
}

std::size_t GridModel::rowNoteCount(int kind) const {
    return static_cast<std::size_t>(
        std::count_if(rowNotes_.begin(), rowNotes_.end(), [kind](const auto& noted) { return noted.second.kind == kind; }));
}

std::optional<int> GridModel::nextNotedRow(int row) const {
    if (rowNotes_.empty()) return std::nullopt;
    // Looks strictly below the given row and wraps to the first note. With notes on rows 3 and 8,
    // row 3 leads to 8 and row 8 back to 3; a single note leads back to itself.
    const auto next = rowNotes_.upper_bound(row);
    return next != rowNotes_.end() ? next->first : rowNotes_.begin()->first;
}

void GridModel::clearRowNotes() {
    // Leaves before the bulk update, so clearing nothing does no work and sends no signal.
    if (rowNotes_.empty()) return;
    GridBulkUpdate bulk(*this);
    for (const auto& [row, note] : rowNotes_) rowChanged(row);
    rowNotes_.clear();
}

// --- row deletion --------------------------------------------------------------------

void GridModel::deleteRows(int row, int count) {
    if (row < 1 || row > maxRows_ || count < 1) return;
    // Cut to the rows that exist: deleting 5 from row 9 of 10 deletes 2.
    count = std::min(count, maxRows_ - row + 1);
    const auto first = static_cast<std::size_t>(row - 1);
    const auto n = static_cast<std::size_t>(count);
    auto eraseFrom = [first, n](auto& vector) {
        // A vector that ends before the first deleted row has nothing to move.
        if (first >= vector.size()) return;
        vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(first),
                     vector.begin() + static_cast<std::ptrdiff_t>(std::min(vector.size(), first + n)));
    };
    beginRemoveRows(QModelIndex(), row - 1, row + count - 2);
    for (auto& column : columns_) {
        // The source is read-only and cannot lose rows, so each column that shows it is copied
        // first. For a large source this is the costly part of a deletion.
        detachSource(*column);
        column->cells.eraseRows(first, n);
        eraseFrom(column->foreColours);
        eraseFrom(column->locks);
        eraseFrom(column->marks);
        // Texts of deleted rows' marks go; those below move up with their rows.
        std::map<int, QString> texts;
        // Rebuilt because the keys are rows: deleting rows 3 and 4 drops their texts and moves the
        // text of row 6 to row 4.
        for (auto& [marked, text] : column->markTexts) {
            if (marked < row) texts.emplace(marked, std::move(text));
            else if (marked >= row + count) texts.emplace(marked - count, std::move(text));
        }
        column->markTexts = std::move(texts);
    }
    // Notes of deleted rows go; those below move up with their rows.
    std::map<int, RowNote> notes;
    for (auto& [noted, note] : rowNotes_) {
        if (noted < row) notes.emplace(noted, std::move(note));
        else if (noted >= row + count) notes.emplace(noted - count, std::move(note));
    }
    rowNotes_ = std::move(notes);
    // The count really goes down here, between begin and end, and up again below. Qt needs each
    // step to match its announcement, so the two cannot be merged into one unannounced change.
    maxRows_ -= count;
    endRemoveRows();
    // The grid keeps its row count: empty rows take the place at the end.
    beginInsertRows(QModelIndex(), maxRows_, maxRows_ + count - 1);
    maxRows_ += count;
    endInsertRows();
}

// --- bulk updates --------------------------------------------------------------------

void GridModel::beginBulkUpdate() { ++bulkDepth_; }

void GridModel::endBulkUpdate() {
    // Updates nest, and only the outermost end goes on. A call without a matching begin is ignored
    // and cannot take the depth below 0.
    if (bulkDepth_ == 0 || --bulkDepth_ > 0) return;
    for (auto& column : columns_) column->cells.squeeze();
    // Reads and resets the flag in one step, so the next bulk update starts without an old change.
    // The columns are squeezed before this, because fills leave their spare room until now.
    if (!bulkChanged_.exchange(false, std::memory_order_relaxed)) return;
    if (maxRows_ > 0 && maxCols() > 0) emit dataChanged(index(0, 0), index(maxRows_ - 1, maxCols() - 1));
}

void GridModel::cellChanged(int col, int row) {
    if (bulkDepth_ > 0) {
        bulkChanged_.store(true, std::memory_order_relaxed);
        return;
    }
    const QModelIndex cell = index(row - 1, col - 1);
    emit dataChanged(cell, cell);
}

// Counts reserved room, not just used room, and the bit vectors at 8 rows to a byte. Captions,
// mark texts and row notes are not included.
std::size_t GridModel::cellMemoryBytes() const {
    std::size_t bytes = columns_.capacity() * sizeof(void*);
    for (const auto& column : columns_)
        bytes += sizeof(Column) + column->cells.memoryBytes() + column->foreColours.capacity() * sizeof(GridColour) +
                 column->locks.capacity() / 8 + column->marks.capacity() / 8;
    return bytes;
}

// --- QAbstractTableModel ----------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxRows_; }

// A table's cells have no children, so a valid parent has to give 0, here and in rowCount;
// otherwise tree-like views would look for cells inside cells.
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxCols(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes of other models and those outside the grid, so that column(col) below can be
    // used without another check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(col, row);
    case Qt::ForegroundRole: {
        const GridColour colour = cellForeColour(col, row);
        // Black is also the value of a cell without a colour, so it gives no answer and the view
        // uses its own text colour.
        return colour == 0 ? QVariant() : QVariant(gridColourToQColor(colour));
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const RowNote* note = rowNote(row);
        return note ? QVariant(note->text) : QVariant();
    }
    case Qt::BackgroundRole: {
        // A note's colour takes precedence over the column's background across the entire row.
        if (const RowNote* note = rowNote(row)) return QVariant(gridColourToQColor(note->backColour));
        const std::optional<GridColour> colour = column(col).backColour;
        return colour ? QVariant(gridColourToQColor(*colour)) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const Column& c = column(col);
        Qt::Alignment horizontal = Qt::AlignLeft;
        switch (c.align) {
        // Without an alignment of its own a column follows its kind: numbers to the right, texts
        // and dates to the left.
        case GridHAlign::Default: horizontal = c.kind.isNumber() ? Qt::AlignRight : Qt::AlignLeft; break;
        case GridHAlign::Left: horizontal = Qt::AlignLeft; break;
        case GridHAlign::Right: horizontal = Qt::AlignRight; break;
        case GridHAlign::Center: horizontal = Qt::AlignHCenter; break;
        }
        return QVariant(static_cast<int>(horizontal | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) return section < maxCols() ? QVariant(caption(section + 1)) : QVariant();
    return section < maxRows_ ? QVariant(QString::number(section + 1)) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // An unlocked cell is editable; setData checks the lock again, as it can be called without
    // asking the flags.
    if (!isLocked(index.column() + 1, index.row() + 1)) flags |= Qt::ItemIsEditable;
    return flags;
}

// An edit through the view: refused unless the cell is unlocked and the text
// fits the column's kind; a refused edit leaves the cell as it was.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (isLocked(col, row)) return false;
    const QString text = value.toString();
    // Tries the text before writing, because setCellText would store the outcome even of a refused
    // entry and drop the cell's mark.
    if (enterGridText(column(col).kind, text).status != GridEntryStatus::Held) return false;
    return setCellText(col, row, text) == GridEntryStatus::Held;
}

}  // namespace brevantor::grid
