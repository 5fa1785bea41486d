// The grid model: numbering, captions, locks, row deletion, sizes, sourced
// columns and bulk updates, always under QAbstractItemModelTester.
#include "grid/GridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace grid = brevantor::grid;
namespace core = brevantor::core;
using namespace brevantor::grid;
using namespace brevantor::core;

namespace {

// The tester is declared after the grid because members are built in that order and destroyed in
// reverse, so it has a live model to watch all its life. In Fatal mode a broken model rule, such
// as a row change without its signals, ends the test program at once, whichever test is running.
class GridModelTest : public ::testing::Test {
protected:
    grid::GridModel grid;
    QAbstractItemModelTester tester{&grid, QAbstractItemModelTester::FailureReportingMode::Fatal};

    // rows x cols text grid whose cell (c, r) holds "c<c>r<r>".
    void fill(int cols, int rows) {
        // The sizes come first, since a write outside the grid is turned away.
        grid.setMaxCols(cols);
        grid.setMaxRows(rows);
        for (int c = 1; c <= cols; ++c)
            for (int r = 1; r <= rows; ++r) grid.setCellText(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    }
    // Reads down to the current row count, so a comparison with its result checks the number of
    // rows as well as their texts. Entry 0 is row 1.
    std::vector<QString> column(int col) {
        std::vector<QString> texts;
        for (int r = 1; r <= grid.maxRows(); ++r) texts.push_back(grid.cellText(col, r));
        return texts;
    }
};

// A source that makes its texts up on demand, so a test sees every read.
class CountingSource : public GridColumnSource {
public:
    // The source counts columns and rows from 0 while the grid counts from 1, so grid cell (1, 10)
    // shows "p0/9".
    CountingSource(int cols, int rows) : cols_(cols), rows_(rows) {}
    int columnCount() const override { return cols_; }
    int rowCount() const override { return rows_; }
    QString text(int column, int row) const override {
        ++reads;
        return QStringLiteral("p%1/%2").arg(column).arg(row);
    }
    // Mutable because text() is const and still has to count its calls.
    mutable int reads = 0;

private:
    int cols_, rows_;
};

TEST_F(GridModelTest, GridRowsAndColumnsAreQtIndexesPlusOne) {
    fill(3, 4);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 3);
    // Qt's index takes the row first and counts from 0, so index(3, 2) is column 3, row 4 of the
    // grid.
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), "c1r1");
    EXPECT_EQ(grid.data(grid.index(3, 2)).toString(), "c3r4");
    EXPECT_EQ(grid.headerData(3, Qt::Vertical).toString(), "4");
    EXPECT_EQ(grid.cellText(4, 1), "");  // outside
    EXPECT_EQ(grid.cellText(1, 5), "");
    // Outside the grid a read gives an empty text, while a write says so in its status; neither
    // enlarges the grid.
    EXPECT_EQ(grid.setCellText(1, 5, u"x"), grid::GridEntryStatus::OutsideGrid);
    EXPECT_EQ(grid.setCellText(0, 1, u"x"), grid::GridEntryStatus::OutsideGrid);
}

TEST_F(GridModelTest, RowZeroHoldsTheCaptionsShownAsHeader) {
    // 28 columns are needed to get past the single letters: index 25 is Z, 26 is AA and 27 is AB.
    grid.setMaxCols(28);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), "A");  // letters until captioned
    EXPECT_EQ(grid.headerData(27, Qt::Horizontal).toString(), "AB");
    // The spy starts after the columns were made, so it counts the captions only. Writing row 0
    // and calling setCaption are two ways to the same caption, and each sends one signal.
    QSignalSpy headerChanged(&grid, &QAbstractItemModel::headerDataChanged);
    EXPECT_EQ(grid.setCellText(2, 0, u"F1"), grid::GridEntryStatus::Held);
    grid.setCaption(1, QStringLiteral("日期"));
    EXPECT_EQ(headerChanged.count(), 2);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), "F1");
    EXPECT_EQ(grid.cellText(1, 0), QStringLiteral("日期"));
}

TEST_F(GridModelTest, BlockLockCoversTheGridAndGrownRowsStartUnlocked) {
    fill(3, 3);
    grid.setBlockLocked(1, 1, grid.maxCols(), grid.maxRows(), true);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) EXPECT_TRUE(grid.isLocked(c, r)) << c << "," << r;
    EXPECT_FALSE(grid.flags(grid.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // The lock stops edits that come through setData, which is how a view writes; the text stays
    // and the call returns false.
    EXPECT_FALSE(grid.setData(grid.index(0, 0), "edited"));
    EXPECT_EQ(grid.cellText(1, 1), "c1r1");

    // A single cell can be freed out of a locked block, and its neighbour in the same column stays
    // locked.
    grid.setLocked(2, 2, false);
    EXPECT_FALSE(grid.isLocked(2, 2));
    EXPECT_TRUE(grid.isLocked(2, 1));
    EXPECT_TRUE(grid.setData(grid.index(1, 1), "edited"));
    EXPECT_EQ(grid.cellText(2, 2), "edited");

    grid.setMaxRows(5);
    EXPECT_FALSE(grid.isLocked(1, 4));
    // Row 3 was locked and filled before, so finding it unlocked and empty shows that shrinking
    // really drops a row's state and does not just hide it.
    grid.setMaxRows(2);
    grid.setMaxRows(3);  // a row dropped and grown again comes back unlocked and empty
    EXPECT_FALSE(grid.isLocked(1, 3));
    EXPECT_EQ(grid.cellText(1, 3), "");
}

TEST_F(GridModelTest, BlockLockIsClippedToTheGrid) {
    fill(2, 2);
    // Column and row 0 to 9 are cut down to the cells that exist, 1 to 2 each way, so callers may
    // pass a block larger than the grid.
    grid.setBlockLocked(0, 0, 9, 9, true);
    EXPECT_TRUE(grid.isLocked(1, 1));
    EXPECT_TRUE(grid.isLocked(2, 2));
    EXPECT_FALSE(grid.isLocked(3, 3));
    grid.setBlockLocked(1, 1, 2, 0, true);  // empty after clipping: nothing happens
}

TEST_F(GridModelTest, DeletedRowsMoveTheRowsBelowUpAndKeepTheRowCount) {
    fill(2, 5);
    grid.setCellForeColour(1, 4, 255);
    grid.setLocked(2, 5, true);
    // Row 2 goes, rows 3 to 5 move up by one, and an empty row fills the end, so the count stays
    // at five. A caller that wants fewer rows must lower the count itself.
    grid.deleteRows(2);
    EXPECT_EQ(grid.maxRows(), 5);
    EXPECT_EQ(column(1), (std::vector<QString>{"c1r1", "c1r3", "c1r4", "c1r5", ""}));
    EXPECT_EQ(column(2), (std::vector<QString>{"c2r1", "c2r3", "c2r4", "c2r5", ""}));
    EXPECT_EQ(grid.cellForeColour(1, 3), 255u);  // colour and lock move with their rows
    // The colour left row 4 for row 3, and row 4 now has what row 5 had, which was no colour.
    EXPECT_EQ(grid.cellForeColour(1, 4), 0u);
    EXPECT_TRUE(grid.isLocked(2, 4));
    EXPECT_FALSE(grid.isLocked(2, 5));

    // What the import dialog does: delete the active row, one row fewer.
    grid.setActiveCell(1, 4);
    // The active row is 4, which holds "c1r5" after the first deletion. The deletion leaves two
    // empty rows at the end, and lowering the count then takes one of them away; in the other
    // order the last row would be lost before the deletion.
    grid.deleteRows(grid.activeRow());
    grid.setMaxRows(grid.maxRows() - 1);
    EXPECT_EQ(column(1), (std::vector<QString>{"c1r1", "c1r3", "c1r4", ""}));

    grid.deleteRows(3, 99);  // clipped at the end
    EXPECT_EQ(column(1), (std::vector<QString>{"c1r1", "c1r3", "", ""}));
    // Row 0 is the caption row and row 5 lies past the four rows left, so both calls change
    // nothing.
    grid.deleteRows(0);
    grid.deleteRows(5);
    EXPECT_EQ(grid.maxRows(), 4);
}

TEST_F(GridModelTest, ActiveRowFollowsAShrinkingGrid) {
    fill(2, 5);
    QSignalSpy active(&grid, &grid::GridModel::activeCellChanged);
    grid.setActiveCell(2, 5);
    EXPECT_TRUE(grid.hasActiveRow());
    // The active row 5 is gone, so the active cell moves to the last row left. That move counts as
    // the second signal, after the one from setActiveCell.
    grid.setMaxRows(3);
    EXPECT_EQ(grid.activeRow(), 3);
    EXPECT_EQ(active.count(), 2);
    // With no rows there is nothing to move to, so callers must ask hasActiveRow before they use
    // activeRow.
    grid.setMaxRows(0);
    EXPECT_FALSE(grid.hasActiveRow());
}

TEST_F(GridModelTest, CurrentCellIsApartFromTheActiveCell) {
    fill(2, 2);
    grid.setActiveCell(2, 2);
    // Moving the current cell does not touch the active one. They are two separate positions, and
    // setCurrentRow below changes the row of the current cell and keeps its column.
    grid.setCurrentCell(1, 1);
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_EQ(grid.activeRow(), 2);
    grid.setCurrentRow(2);
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentRow(), 2);
}

TEST_F(GridModelTest, ClearEmptiesCellsButKeepsTheRest) {
    fill(2, 2);
    grid.setCaption(1, "F0");
    grid.setColumnWidth(1, 12);
    grid.setLocked(1, 1, true);
    grid.setCellForeColour(1, 1, 13103070);
    // Texts and text colours go; the size, captions, widths and locks stay. A locked cell is
    // emptied as well, so the lock does not hold against clear().
    grid.clear();
    EXPECT_EQ(grid.cellText(1, 1), "");
    EXPECT_EQ(grid.cellForeColour(1, 1), 0u);
    EXPECT_EQ(grid.maxRows(), 2);
    EXPECT_EQ(grid.caption(1), "F0");
    EXPECT_EQ(grid.columnWidth(1), 12);
    EXPECT_TRUE(grid.isLocked(1, 1));
}

TEST_F(GridModelTest, ColoursAreGridColourNumbers) {
    fill(2, 2);
    // The colour number has red in its lowest byte, then green, then blue: 222 + 239 * 256 + 199 *
    // 65536 is 13103070. Reading it as the usual RGB order would swap red and blue.
    grid.setCellForeColour(2, 1, 13103070);
    EXPECT_EQ(grid.data(grid.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(222, 239, 199));
    EXPECT_FALSE(grid.data(grid.index(0, 0), Qt::ForegroundRole).isValid());  // black: the palette's text
    // The same byte order holds for column colours: 250 + 244 * 256 + 239 * 65536 is 15725818.
    grid.setColumnBackColour(1, 15725818);
    EXPECT_EQ(grid.data(grid.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(250, 244, 239));
}

TEST_F(GridModelTest, AlignmentDefaultsByKindAndCanBeSet) {
    grid.setMaxCols(2);
    grid.setMaxRows(1);
    grid.setColumnKind(2, grid::GridCellKind::resultAmount());
    // The role gives horizontal and vertical alignment in one number, so the mask leaves only the
    // horizontal part to compare.
    auto align = [&](int col) { return grid.data(grid.index(0, col - 1), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask; };
    EXPECT_EQ(align(1), Qt::AlignLeft);
    EXPECT_EQ(align(2), Qt::AlignRight);
    // An alignment that was set wins over the one that comes with the kind.
    grid.setColumnAlignment(2, grid::GridHAlign::Left);
    EXPECT_EQ(align(2), Qt::AlignLeft);
}

TEST_F(GridModelTest, ColumnKindEntersExistingTextsAgain) {
    fill(1, 3);
    grid.setCellText(1, 1, u"12.345");
    grid.setCellText(1, 2, u"abc");
    // Changing the kind enters each text anew: 12.345 is 1234.5 hundredths and goes to the even
    // 1234, shown as "12.34". Texts that are no amount are emptied, so the kind should be set
    // before a column is filled if its texts matter.
    grid.setColumnKind(1, grid::GridCellKind::resultAmount());
    EXPECT_EQ(column(1), (std::vector<QString>{"12.34", "", ""}));
}

TEST_F(GridModelTest, ViewEditsMustFitTheKind) {
    grid.setMaxCols(1);
    grid.setMaxRows(1);
    grid.setColumnKind(1, grid::GridCellKind::resultAmount());
    grid.setCellText(1, 1, u"5");
    // A refused edit from a view keeps the old value, unlike a refused text in setColumnTexts,
    // which leaves the cell empty.
    EXPECT_FALSE(grid.setData(grid.index(0, 0), "abc"));
    EXPECT_EQ(grid.cellText(1, 1), "5.00");
    // 7.125 is 712.5 hundredths and goes to the even 712, so a view's edit is rounded as any other
    // entry is.
    EXPECT_TRUE(grid.setData(grid.index(0, 0), "7.125"));
    EXPECT_EQ(grid.cellText(1, 1), "7.12");
}

TEST_F(GridModelTest, ColumnFillEntersEveryTextAndReportsTheFirstRejected) {
    grid.setMaxCols(2);
    grid.setMaxRows(4);
    grid.setColumnKind(2, grid::GridCellKind::resultAmount());
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    // Two texts are refused for different reasons, 1E+13 as out of range in row 2 and x as no
    // number in row 3. Only the first is reported, and the fill goes on to the last text.
    const std::vector<QString> amounts{"1", "1E+13", "x", "2.5"};
    const grid::GridModel::ColumnFill fill = grid.setColumnTexts(2, 1, amounts);
    EXPECT_EQ(fill.firstRejectedRow, 2);
    EXPECT_EQ(fill.firstRejectedStatus, grid::GridEntryStatus::OutOfRange);
    EXPECT_EQ(column(2), (std::vector<QString>{"1.00", "", "", "2.50"}));
    // The whole column sends one signal rather than one for each row.
    EXPECT_EQ(changed.count(), 1);

    const std::vector<QString> texts{"a", "b", "c"};
    // Starting at row 3 of 4, the first two texts fit and the third would fall in row 5, which is
    // reported as the rejected row. The texts before it are kept.
    const grid::GridModel::ColumnFill past = grid.setColumnTexts(1, 3, texts);
    EXPECT_EQ(past.firstRejectedRow, 5);
    EXPECT_EQ(past.firstRejectedStatus, grid::GridEntryStatus::OutsideGrid);
    EXPECT_EQ(column(1), (std::vector<QString>{"", "", "a", "b"}));
}

TEST_F(GridModelTest, BulkUpdateSendsOneSignal) {
    grid.setMaxCols(3);
    grid.setMaxRows(100);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    {
        // The signals are held back for as long as this object lives, so the inner braces matter:
        // the single signal comes when it is destroyed, after 100 writes and a block lock.
        grid::GridBulkUpdate bulk(grid);
        for (int r = 1; r <= 100; ++r) grid.setCellText(2, r, QString::number(r));
        grid.setBlockLocked(1, 1, 3, 100, true);
        EXPECT_EQ(changed.count(), 0);
    }
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.cellText(2, 100), "100");
}

// Inside a bulk update, columns filled each on its own thread at once hold
// what they hold filled one after another, and the update's end still sends
// its one signal; outside one, or with a source shown, they may not be.
TEST_F(GridModelTest, ColumnsFilledOnThreadsAtOnceInABulkUpdate) {
    constexpr int kCols = 4;
    constexpr int kRows = 5000;
    grid.setMaxCols(kCols);
    grid.setMaxRows(kRows);
    grid.setColumnKind(2, grid::GridCellKind::resultAmount());
    std::vector<std::vector<QString>> texts(kCols);
    // The texts differ by column and row, so values landing in the wrong column or row would show.
    // In column 2, row 5 gets "10.5", which the amount kind shows as "10.50".
    for (int c = 0; c < kCols; ++c)
        for (int r = 1; r <= kRows; ++r) texts[c].push_back(QStringLiteral("%1.%2").arg(r * (c + 1)).arg(r % 100));
    // Outside a bulk update the answer is no, so callers must ask inside the update and before
    // they start any thread.
    EXPECT_FALSE(grid.fillsColumnsApart());
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    {
        grid::GridBulkUpdate bulk(grid);
        ASSERT_TRUE(grid.fillsColumnsApart());
        std::vector<std::thread> threads;
        // The column number is captured by value because the loop changes it while threads are
        // starting. Each thread writes a column of its own and only reads the shared texts.
        for (int c = 1; c <= kCols; ++c)
            threads.emplace_back([&, c] { grid.setColumnTexts(c, 1, texts[c - 1]); });
        // All threads must have ended before the bulk update does, since its end sends the signal
        // from this thread and the views then read the cells.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(changed.count(), 0);
    }
    EXPECT_EQ(changed.count(), 1);
    // A second grid filled by one thread, without a bulk update, is the measure for the first.
    grid::GridModel oneByOne;
    oneByOne.setMaxCols(kCols);
    oneByOne.setMaxRows(kRows);
    oneByOne.setColumnKind(2, grid::GridCellKind::resultAmount());
    for (int c = 1; c <= kCols; ++c) oneByOne.setColumnTexts(c, 1, texts[c - 1]);
    for (int c = 1; c <= kCols; ++c)
        for (int r = 1; r <= kRows; ++r) ASSERT_EQ(grid.cellText(c, r), oneByOne.cellText(c, r)) << c << "/" << r;

    // With a source shown, even an open bulk update does not allow filling columns at once.
    grid.showSource(std::make_shared<CountingSource>(kCols, 3));
    grid::GridBulkUpdate bulk(grid);
    EXPECT_FALSE(grid.fillsColumnsApart());
}

TEST_F(GridModelTest, RewritingCellsKeepsEveryOtherCell) {
    // Longer texts move to the buffer's end, shorter ones stay in place, and
    // the buffer compacts itself; no neighbour may be disturbed by any of it.
    grid.setMaxCols(1);
    grid.setMaxRows(200);
    // Lengths run from 0 to 39. From one round to the next a text grows by 13 or, where that would
    // reach 40, shrinks by 27, so every round has both growing and shrinking cells, and over the
    // rounds cells turn empty and fill again.
    for (int round = 0; round < 30; ++round)
        for (int r = 1; r <= 200; ++r)
            grid.setCellText(1, r, QString(static_cast<qsizetype>((r * 7 + round * 13) % 40), QChar(u'a' + r % 26)));
    // Only the last round, number 29, can be left: row 1 has (7 + 377) % 40, which is 24 letters
    // b. The letter changes from row to row, so a text taken from a neighbour would not match.
    for (int r = 1; r <= 200; ++r)
        ASSERT_EQ(grid.cellText(1, r), QString(static_cast<qsizetype>((r * 7 + 29 * 13) % 40), QChar(u'a' + r % 26)));
}

TEST_F(GridModelTest, SourcedGridShowsTheSourceWithoutCopying) {
    // The test keeps its own pointer to the source, so it can read and reset the counter while the
    // grid uses it.
    auto source = std::make_shared<CountingSource>(3, 1000000);
    grid.showSource(source);
    EXPECT_EQ(grid.maxCols(), 3);
    EXPECT_EQ(grid.maxRows(), 1000000);
    EXPECT_LT(source->reads, 10);  // what the model tester looks at, no more
    EXPECT_LT(grid.cellMemoryBytes(), 4096u);
    // Grid column 2 and row 1000000 are column 1 and row 999999 of the source.
    EXPECT_EQ(grid.cellText(2, 1000000), "p1/999999");
    EXPECT_TRUE(grid.isSourced(2));

    // Shrinking cuts the source's rows off for good. Growing again gives empty rows, although the
    // source still has texts for them.
    grid.setMaxRows(10);
    grid.setMaxRows(20);  // rows dropped stay dropped
    EXPECT_EQ(grid.cellText(1, 10), "p0/9");
    EXPECT_EQ(grid.cellText(1, 11), "");

    source->reads = 0;
    // A write makes the grid take its own copy of that column, since the source cannot be written;
    // the other columns go on reading from the source.
    EXPECT_EQ(grid.setCellText(3, 2, u"own"), grid::GridEntryStatus::Held);  // copies column 3 only
    EXPECT_GE(source->reads, 10);  // the ten rows left, not the million
    // The bound leaves room for a few extra reads by the model tester, but not for copying a
    // second column of ten rows.
    EXPECT_LT(source->reads, 20);
    EXPECT_FALSE(grid.isSourced(3));
    EXPECT_TRUE(grid.isSourced(1));
    EXPECT_EQ(grid.cellText(3, 1), "p2/0");
    EXPECT_EQ(grid.cellText(3, 2), "own");

    // Deleting a row moves the rows below it, which the source cannot do, so every column becomes
    // the grid's own. The rest of the texts are kept: source row 1 now stands in grid row 1.
    grid.deleteRows(1);
    EXPECT_EQ(grid.cellText(1, 1), "p0/1");
    EXPECT_EQ(grid.cellText(3, 1), "own");
    EXPECT_FALSE(grid.isSourced(1));
}

TEST_F(GridModelTest, ShowingAnotherSourceReplacesEverything) {
    fill(4, 4);
    // The size is taken from the source, smaller than the grid was, and none of the old cells show
    // through.
    grid.showSource(std::make_shared<CountingSource>(2, 3));
    EXPECT_EQ(grid.maxCols(), 2);
    EXPECT_EQ(grid.maxRows(), 3);
    EXPECT_EQ(grid.cellText(1, 1), "p0/0");
    // A null source is allowed and leaves a grid with no columns and no rows.
    grid.showSource(nullptr);
    EXPECT_EQ(grid.maxCols(), 0);
    EXPECT_EQ(grid.maxRows(), 0);
}

TEST_F(GridModelTest, WidthsAreKeptInCharacterUnits) {
    grid.setMaxCols(2);
    QSignalSpy widths(&grid, &grid::GridModel::columnWidthChanged);
    grid.setColumnWidth(1, 8.62);
    // Column 0 has a width too, and 0 is a valid one, so this call sends a signal as well. The
    // call for column 5 is ignored, which leaves two.
    grid.setColumnWidth(0, 0);
    grid.setColumnWidth(5, 3);  // no such column
    EXPECT_DOUBLE_EQ(grid.columnWidth(1), 8.62);
    EXPECT_DOUBLE_EQ(grid.columnWidth(0), 0);
    EXPECT_EQ(widths.count(), 2);
}

}  // namespace

namespace {

// A row's note is its cells' tooltip and background; it moves with its row,
// goes with a deleted or dropped row, and clear() drops every note.
TEST_F(GridModelTest, RowNotesMoveWithTheirRows) {
    fill(2, 6);
    // The column gets white so that a note's colour can be told from the column's: row 4 shows the
    // note's yellow, and row 3, without a note, the column's white.
    grid.setColumnBackColour(1, 0xFFFFFF);
    grid.setRowNote(2, {"second", 0x00FFFF});
    grid.setRowNote(4, {"fourth", 0x00FFFF});
    grid.setRowNote(6, {"sixth", 0x00FFFF});
    grid.setRowNote(7, {"beyond", 0});  // outside the grid: ignored
    EXPECT_EQ(grid.rowNoteCount(), 3u);
    EXPECT_EQ(grid.data(grid.index(3, 1), Qt::ToolTipRole).toString(), "fourth");
    // Red is the lowest byte here as well, so 0x00FFFF is red and green, which is yellow.
    EXPECT_EQ(grid.data(grid.index(3, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(grid.data(grid.index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_FALSE(grid.data(grid.index(2, 0), Qt::ToolTipRole).isValid());

    grid.deleteRows(2);  // the second goes, the fourth becomes the third
    EXPECT_EQ(grid.rowNote(2), nullptr);
    // Asserted rather than expected, because the next line reads through the pointer.
    ASSERT_NE(grid.rowNote(3), nullptr);
    EXPECT_EQ(grid.rowNote(3)->text, "fourth");
    // Only the note on row 3 is left. Notes are kept by row, so a deletion shifts them before the
    // smaller row count cuts off what lies past it.
    grid.setMaxRows(4);  // the sixth, now the fifth, is dropped
    EXPECT_EQ(grid.rowNoteCount(), 1u);
    grid.clearRowNote(3);
    EXPECT_EQ(grid.rowNoteCount(), 0u);
    grid.setRowNote(1, {"first", 0});
    grid.clear();
    EXPECT_EQ(grid.rowNoteCount(), 0u);
}

// Notes of two kinds: each kind counted and cleared on its own, the text read
// out as the cell's accessible description, and the next noted row found
// going round the grid.
TEST_F(GridModelTest, RowNotesOfKindsAndTheNextNotedRow) {
    fill(2, 6);
    EXPECT_EQ(grid.nextNotedRow(0), std::nullopt);
    // The third value is the kind, by which notes can be counted and cleared apart from each
    // other.
    grid.setRowNote(2, {"posted", 0x00FFFF, 1});
    grid.setRowNote(5, {"failed", 0xFFE0C0, 2});
    grid.setRowNote(6, {"posted too", 0x00FFFF, 1});
    EXPECT_EQ(grid.rowNoteCount(1), 2u);
    EXPECT_EQ(grid.rowNoteCount(2), 1u);
    EXPECT_EQ(grid.data(grid.index(4, 1), Qt::AccessibleDescriptionRole).toString(), "failed");
    EXPECT_FALSE(grid.data(grid.index(3, 1), Qt::AccessibleDescriptionRole).isValid());
    // Each pair is the row to start after and the row found. The start itself is passed over, so 2
    // leads to 5; past the last note the search goes on from the top, so 6 leads to 2, and so does
    // 9, which is no row of the grid.
    const std::pair<int, int> steps[] = {{0, 2}, {2, 5}, {3, 5}, {5, 6}, {6, 2}, {9, 2}};
    for (const auto& [from, next] : steps) EXPECT_EQ(grid.nextNotedRow(from), next) << "after " << from;
    grid.clearRowNotes(1);
    EXPECT_EQ(grid.rowNoteCount(), 1u);
    ASSERT_NE(grid.rowNote(5), nullptr);
    // After kind 1 is cleared, row 5 is the only noted row, and the search goes all the way round
    // back to it rather than finding nothing.
    EXPECT_EQ(grid.nextNotedRow(5), 5);
}

}  // namespace
