// Date and number columns keep values, not texts: every way into such a
// column (setCellText, setColumnTexts, setColumnAmounts, setColumnDays) must
// leave the cell showing exactly what the text road shows (TextRoadEntry.h),
// with the same status, and reading it back (GetGridCellValue, the amount)
// must give what reading that text gives. The operations on rows and kinds
// keep the values, their marks and their texts together.
#include "CellReadBack.h"
#include "TextRoadEntry.h"

#include "core/CurrencyAmount.h"
#include "core/RuntimeError.h"
#include "textforms/DateText.h"
#include "grid/GridCellServices.h"
#include "grid/GridModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace brevantor::grid {
namespace {

using testing::readBack;
using testing::textRoadEntry;

// Texts of every sort, entered into columns of every kind: numbers, dates,
// rounding edges, range edges, and texts that are neither.
const std::vector<QString>& entryTexts() {
    // Built on the first call and kept for the whole run, so the reference handed out stays good.
    // Tests that enter the list into a column put the text at index i into grid row i + 1.
    static const std::vector<QString> texts = [] {
        std::vector<QString> all;
        for (const char* text :
             {"", "0", "-0", "-0.00", "0.005", "0.015", "0.025", "-0.005", "0.0049999", "1234.5678", "1234.565",
              "1234.5650", "2.675", "0.125", "-0.125", "1.2345675", "-0.0000005", "1E-7", "999999999999.99",
              "-999999999999.99", "999999999999.994", "999999999999.995", "-999999999999.995", "1e20", "-1",
              "  12 ", "1e3", "1,234.5", ".5", "+5", "12.", "007.10", "12345678901.23456", "99999999999999.9999",
              "2147483647", "2147483647.5", "-2147483648.5", "2147483648", "123456789012345678", "1e400", "abc",
              "True", "2003-6-2", "2003-06-02", "2003/6/2", "2003.6.19", "2003年6月2日", "2003-6-2 13:05:00",
              " 2003-6-2 ", "2003-6-2 23:59:59", "1899-12-30", "1899-12-29 06:00", "13:05", "1989-12-31",
              "1990-1-1", "2100-12-31", "2101-1-1", "0100-1-1", "0099-12-31", "9999-12-31", "2003-2-29",
              "2004-2-29", "20030602", "37774"})
            all.push_back(QString::fromUtf8(text));
        return all;
    }();
    return texts;
}

// Each kind here must make its column hold values, since the test that walks the list asserts
// holdsValues for each one. A text kind would stop it there.
std::vector<GridCellKind> valueKinds() {
    return {GridCellKind::resultAmount(),
            GridCellKind::resultDate(),
            GridCellKind::number(0, -1e6, 1e6),
            GridCellKind::number(4, -1e9, 1e9),
            GridCellKind::number(6, -1e3, 1e3),
            GridCellKind::wholeNumber(),
            GridCellKind::date(QDate(), QDate(), u'/'),
            GridCellKind::date(QDate(), QDate(), u'-'),
            GridCellKind::date(QDate(), QDate(), u'年')};
}

// Labels a failure with type, decimals and separator. The bounds are left out, so two number kinds
// that differ only in their range print alike.
std::string kindName(const GridCellKind& kind) {
    return std::to_string(static_cast<int>(kind.type)) + "/" + std::to_string(kind.decimals) + "/" +
           QString(kind.dateSeparator).toStdString();
}

// Shows texts read-only: a column that keeps texts as they stand, read as
// the grid read every cell while it kept texts.
class TextsSource : public GridColumnSource {
public:
    // Takes the list by value and moves it in, so a caller can hand over its own list without a
    // second copy of the texts.
    explicit TextsSource(std::vector<QString> texts) : texts_(std::move(texts)) {}
    int columnCount() const override { return 1; }
    int rowCount() const override { return static_cast<int>(texts_.size()); }
    // Source rows count from 0 while grid rows count from 1: index 0 here shows in grid row 1. The
    // row is not checked against the list, so it must lie below rowCount().
    QString text(int, int row) const override { return texts_[static_cast<std::size_t>(row)]; }

private:
    std::vector<QString> texts_;
};

// One column of `kind` and `rows` rows.
void setUpColumn(GridModel& grid, const GridCellKind& kind, int rows) {
    // The size comes first, so that column 1 is there when its kind is set. Rows 1 to `rows` then
    // start out empty.
    grid.setMaxCols(1);
    grid.setMaxRows(rows);
    grid.setColumnKind(1, kind);
}

// The grid that shows the text road's texts of `texts` in a column of `kind`.
std::unique_ptr<GridModel> textRoadGrid(const GridCellKind& kind, const std::vector<QString>& texts) {
    // The texts go through textRoadEntry before the grid sees them, because a source's texts are
    // shown as they stand and not entered again. What the grid holds is therefore the finished
    // result to compare with, independent of the value columns under test.
    std::vector<QString> shown;
    for (const QString& text : texts) shown.push_back(textRoadEntry(kind, text).shown);
    auto grid = std::make_unique<GridModel>();
    // No row count is set, as the source brings its own. The kind is set before the source is
    // shown; a later setColumnKind is a request to enter shown texts again, which is not wanted
    // here.
    grid->setMaxCols(1);
    grid->setColumnKind(1, kind);
    grid->showSource(std::make_shared<TextsSource>(std::move(shown)));
    return grid;
}

// Three grids take the same texts by three ways in: cell by cell, as a span of strings and as a
// span of views. A fourth, `road`, shows what the text road makes of them. Every row is then
// compared across all of them, for each kind.
TEST(GridTypedColumn, EveryEnteredTextShowsAndReadsAsOnTheTextRoad) {
    const std::vector<QString>& texts = entryTexts();
    const int rows = static_cast<int>(texts.size());
    for (const GridCellKind& kind : valueKinds()) {
        GridModel byCell;
        setUpColumn(byCell, kind, rows);
        GridModel byColumn;
        setUpColumn(byColumn, kind, rows);
        GridModel byViews;
        setUpColumn(byViews, kind, rows);
        const std::unique_ptr<GridModel> road = textRoadGrid(kind, texts);
        // A column fill reports only its first refused row and that row's status, so both are kept
        // and checked against the first refusal found while going through the rows one by one.
        const GridModel::ColumnFill fill = byColumn.setColumnTexts(1, 1, std::span<const QString>(texts));
        const std::vector<QStringView> views(texts.begin(), texts.end());
        byViews.setColumnTexts(1, 1, std::span<const QStringView>(views));
        // Guards the point of the test: if the column fell back to keeping texts, the comparisons
        // below could pass without touching any stored value.
        ASSERT_TRUE(byCell.holdsValues(1)) << kindName(kind);
        // 0 stands for no refusal, which works because data rows start at 1. The fill's
        // firstRejectedRow uses the same convention.
        int firstRefused = 0;
        for (int row = 1; row <= rows; ++row) {
            const QString& text = texts[static_cast<std::size_t>(row - 1)];
            const GridEntry expected = textRoadEntry(kind, text);
            const std::string where = kindName(kind) + " \"" + text.toStdString() + "\"";
            EXPECT_EQ(byCell.setCellText(1, row, text), expected.status) << where;
            EXPECT_EQ(byCell.cellText(1, row), expected.shown) << where;
            // Declared outside the call so that it is still alive while the returned view is
            // compared; the view may refer to it.
            QString scratch;
            EXPECT_EQ(byCell.cellTextView(1, row, scratch), expected.shown) << where;
            EXPECT_EQ(byColumn.cellText(1, row), expected.shown) << where;
            EXPECT_EQ(byViews.cellText(1, row), expected.shown) << where;
            // Model indexes count rows and columns from 0, so grid cell (column 1, row) is index
            // (row - 1, 0).
            EXPECT_EQ(byCell.data(byCell.index(row - 1, 0)).toString(), expected.shown) << where;
            // readBack takes the row before the column, the reverse of cellText and setCellText.
            // Swapping them still compiles, since both are ints.
            EXPECT_EQ(readBack(byCell, row, 1), readBack(*road, row, 1)) << where;
            // Only the first refusal passes this test, because firstRefused is no longer 0
            // afterwards. Later refusals are checked by setCellText's own status above.
            if (firstRefused == 0 && expected.status != GridEntryStatus::Held) {
                firstRefused = row;
                EXPECT_EQ(fill.firstRejectedStatus, expected.status) << where;
            }
        }
        EXPECT_EQ(fill.firstRejectedRow, firstRefused) << kindName(kind);
    }
}

// Outside the data rows a value column reads as the texts there read: the
// caption in row 0, nothing past the last row.
TEST(GridTypedColumn, CaptionsAndRowsOutsideReadAsTheirTexts) {
    // One data row only, so row 0 is the caption and row 2 is already past the end.
    GridModel grid;
    setUpColumn(grid, GridCellKind::resultAmount(), 1);
    grid.setCaption(1, QStringLiteral("2003"));
    grid.setCellText(1, 1, u"5");
    // readBack gives a letter for the kind of value and then the value: "d" with the bits of a
    // double, "i" with an integer. Comparing bits rather than printed digits also tells 0.0 from
    // -0.0.
    EXPECT_EQ(readBack(grid, 0, 1), "d" + std::to_string(std::bit_cast<std::uint64_t>(2003.0)));
    EXPECT_EQ(readBack(grid, 2, 1), "i0");
    EXPECT_EQ(grid.cellText(1, 0), "2003");
}

TEST(GridTypedColumn, AmountsEnterAsTheirCurrencyTexts) {
    // Amounts count ten-thousandths: 49, 50 and 51 are 0.0049, 0.0050 and 0.0051, around the point
    // where two decimals round. 150 and 250 are the ties 0.015 and 0.025, and 9999999999999949 and
    // 9999999999999950 lie on either side of rounding 999999999999.99 up. The smallest entry is
    // min() + 1, whose negation still fits in 64 bits.
    std::vector<std::optional<std::int64_t>> amounts = {std::nullopt,
                                                        0,
                                                        1,
                                                        -1,
                                                        49,
                                                        50,
                                                        51,
                                                        150,
                                                        250,
                                                        -250,
                                                        -10000,
                                                        12345678,
                                                        9999999999999949,
                                                        9999999999999950,
                                                        -9999999999999950,
                                                        99999999999999,
                                                        -99999999999999,
                                                        100000000000000,
                                                        -100000000000000,
                                                        std::numeric_limits<std::int64_t>::max(),
                                                        std::numeric_limits<std::int64_t>::min() + 1};
    // A fixed seed gives the same amounts on each run, so a failure can be repeated.
    std::mt19937_64 rng(23);
    for (int i = 0; i < 4000; ++i) {
        // Draws the number of digits first, 1 to 18, so that small amounts turn up as often as
        // huge ones; a plain 64-bit draw would be nearly all huge. The largest limit, 10 to the
        // 18th, still fits in std::int64_t.
        std::int64_t limit = 1;
        for (int d = 1 + static_cast<int>(rng() % 18); d > 0; --d) limit *= 10;
        const auto amount = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit));
        amounts.push_back(rng() % 2 ? amount : -amount);
    }
    // The bounds of 5e9 are 50000000000000 in ten-thousandths, well inside the range of the random
    // amounts, so number columns meet values on both sides of their limits.
    std::vector<GridCellKind> kinds = {GridCellKind::resultAmount(), GridCellKind::wholeNumber()};
    for (int decimals = 0; decimals <= 6; ++decimals) kinds.push_back(GridCellKind::number(decimals, -5e9, 5e9));
    const int rows = static_cast<int>(amounts.size());
    for (const GridCellKind& kind : kinds) {
        GridModel grid;
        setUpColumn(grid, kind, rows);
        // The whole list goes in at once here; a missing amount is an empty cell, matched below by
        // an empty text on the road.
        grid.setColumnAmounts(1, 1, std::span<const std::optional<std::int64_t>>(amounts));
        std::vector<QString> texts;
        for (const auto& amount : amounts)
            texts.push_back(amount ? QString::fromStdU16String(core::currencyText(*amount)) : QString());
        const std::unique_ptr<GridModel> road = textRoadGrid(kind, texts);
        for (int row = 1; row <= rows; ++row) {
            const QString& text = texts[static_cast<std::size_t>(row - 1)];
            const std::string where = kindName(kind) + " " + text.toStdString();
            ASSERT_EQ(grid.cellText(1, row), textRoadEntry(kind, text).shown) << where;
            ASSERT_EQ(readBack(grid, row, 1), readBack(*road, row, 1)) << where;
            // One at a time, for each amount's own status.
            GridModel single;
            // A fresh grid with a single row makes the fill's report belong to this amount alone:
            // firstRejectedRow can only be 0 or 1, whatever row the amount has in the large grid.
            setUpColumn(single, kind, 1);
            const GridModel::ColumnFill fill = single.setColumnAmounts(1, 1, std::span(&amounts[row - 1], 1));
            const GridEntryStatus status = textRoadEntry(kind, text).status;
            ASSERT_EQ(fill.firstRejectedRow, status == GridEntryStatus::Held ? 0 : 1) << where;
            if (status != GridEntryStatus::Held) {
                ASSERT_EQ(fill.firstRejectedStatus, status) << where;
            }
        }
    }
}

// Goes from day number to text and back to day number, and then enters the numbers. The texts go
// down the text road, the numbers into the value column, and both must show and read alike.
TEST(GridTypedColumn, DaysEnterAsTheirDateTexts) {
    // Date texts (their times included), and one that is no date.
    std::vector<QString> texts = {QStringLiteral("abc")};
    // 37774 is 2003-06-02, and its fractions are times on that day. 32873 is 1989-12-31 and 32872
    // the day before; 73415 is 2100-12-31 and 73416 the first day of 2101. 2958465 is 9999-12-31.
    for (const double day : {0.0, 1.0, -1.0, -1.25, 0.5, 37774.0, 37774.5, 37774.99999, 32873.0, 32872.0, 73415.0,
                             73416.0, textforms::kFirstDayNumber, 2958465.0, textforms::kLastDayNumber})
        texts.push_back(QString::fromStdU16String(textforms::dateText(day)));
    // The step has a fraction, so the samples fall on different times of day as well as on
    // different dates.
    for (double day = textforms::kFirstDayNumber; day < textforms::kLastDayNumber; day += 9973.37)
        texts.push_back(QString::fromStdU16String(textforms::dateText(day)));
    // The day numbers they read as; NaN for the one that is no date.
    std::vector<double> days;
    // Read back from the texts rather than taken from the loops above, so that each number is
    // exactly what its text says, even where writing the text dropped part of a fraction. "abc"
    // comes first, so row 1 holds the NaN.
    for (const QString& text : texts)
        days.push_back(textforms::readDate(text.toStdU16String()).value_or(std::numeric_limits<double>::quiet_NaN()));
    for (const GridCellKind& kind : {GridCellKind::resultDate(), GridCellKind::date(QDate(), QDate(), u'/')}) {
        const int rows = static_cast<int>(days.size());
        GridModel grid;
        setUpColumn(grid, kind, rows);
        grid.setColumnDays(1, 1, std::span<const double>(days));
        const std::unique_ptr<GridModel> road = textRoadGrid(kind, texts);
        for (int row = 1; row <= rows; ++row) {
            const QString& text = texts[static_cast<std::size_t>(row - 1)];
            const GridEntry expected = textRoadEntry(kind, text);
            const std::string where = kindName(kind) + " " + text.toStdString();
            ASSERT_EQ(grid.cellText(1, row), expected.shown) << where;
            ASSERT_EQ(readBack(grid, row, 1), readBack(*road, row, 1)) << where;
            // As with the amounts, one row to a grid, so that each day's own status can be seen
            // and not just the first refusal of the whole column.
            GridModel single;
            setUpColumn(single, kind, 1);
            const GridModel::ColumnFill fill = single.setColumnDays(1, 1, std::span(&days[row - 1], 1));
            ASSERT_EQ(fill.firstRejectedRow, expected.status == GridEntryStatus::Held ? 0 : 1) << where;
            if (expected.status != GridEntryStatus::Held) {
                ASSERT_EQ(fill.firstRejectedStatus, expected.status) << where;
            }
        }
    }
}

// The text of a date cell is the calendar's date of its day, for every day
// of the years cells hold and across the whole range of day numbers.
TEST(GridTypedColumn, EveryDayShowsItsCalendarDate) {
    std::vector<double> days;
    for (double day = 0; day <= 109574; ++day) days.push_back(day);  // 1899-12-30 .. 2199-12-31
    // The wide range is sampled every 997 days. It reaches years before 1 and after 9999, where
    // the year has a sign or a fifth digit.
    for (double day = -2999999; day <= 3000000; day += 997) days.push_back(day);
    for (const GridCellKind& kind :
         {GridCellKind::date(QDate(), QDate(), u'-'), GridCellKind::date(QDate(), QDate(), u'.')}) {
        for (const double day : days) {
            // The day's text through QDate, as the text road writes it.
            const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
            const QString sep(kind.dateSeparator);
            // Day 0 is expected as an empty cell, not as 1899-12-30. The year is padded to four
            // digits while month and day are not, so 37774 gives 2003-6-2 with the separator '-'.
            // Padding does not shorten a longer year.
            const QString expected = day == 0 ? QString()
                                              : QString::number(date.year()).rightJustified(4, u'0') + sep +
                                                    QString::number(date.month()) + sep + QString::number(date.day());
            // An entry without a value, whether empty or refused, counts as an empty text here. A
            // day refused by mistake thus fails against its expected date.
            const GridValueEntry entry = enterGridDay(kind, day);
            ASSERT_EQ(entry.value ? gridValueText(kind, *entry.value) : QString(), expected) << day;
        }
    }
}

// The text of row r lands at index r - 1; the caption in row 0 is left out. The list has maxRows()
// entries, so empty rows at the end show up in comparisons too.
std::vector<QString> columnTexts(const GridModel& grid, int col) {
    std::vector<QString> texts;
    for (int row = 1; row <= grid.maxRows(); ++row) texts.push_back(grid.cellText(col, row));
    return texts;
}

// Rows come out in ascending order, which the comparisons with written lists rely on.
std::vector<int> markedRows(const GridModel& grid, int col) {
    std::vector<int> rows;
    for (int row = 1; row <= grid.maxRows(); ++row)
        if (grid.isMarked(col, row)) rows.push_back(row);
    return rows;
}

std::vector<QString> strings(std::initializer_list<const char*> texts) {
    std::vector<QString> all;
    for (const char* text : texts) all.push_back(QString::fromUtf8(text));
    return all;
}

// One grid is carried through all the steps, so each expectation builds on the one before it.
// Moving a step changes the rows that later ones refer to.
TEST(GridTypedColumn, RowsMoveWithTheirValuesAndMarks) {
    GridModel grid;
        setUpColumn(grid, GridCellKind::resultAmount(), 6);
    // The list is a temporary that the span only views. It lives until the end of this statement,
    // which is long enough for the call but not for keeping the span.
    grid.setColumnTexts(1, 1, std::span<const QString>(strings({"1", "2.5", "", "-1", "5.125", "6"})));
    grid.setMarked(1, 4, true);
    grid.setMarked(1, 6, true);

    // Rows 2 and 3 go, so row 4 with -1 becomes row 2 and row 6 with 6 becomes row 4, their marks
    // with them. The grid keeps its six rows; two empty ones fill the end. 5.125 is a tie and
    // shows as 5.12.
    grid.deleteRows(2, 2);
    EXPECT_EQ(columnTexts(grid, 1), strings({"1.00", "-1.00", "5.12", "6.00", "", ""}));
    EXPECT_EQ(markedRows(grid, 1), (std::vector<int>{2, 4}));

    // Shrinking to three rows cuts off 6.00 and its mark. Growing again must give empty, unmarked
    // rows and not bring back what was there before.
    grid.setMaxRows(3);
    grid.setMaxRows(5);
    EXPECT_EQ(columnTexts(grid, 1), strings({"1.00", "-1.00", "5.12", "", ""}));
    EXPECT_EQ(markedRows(grid, 1), (std::vector<int>{2}));

    grid.setCellText(1, 2, u"7");  // writing a cell drops its mark
    EXPECT_EQ(markedRows(grid, 1), std::vector<int>{});
    // Row 4 has not been written since the grid grew. Writing row 5 beyond it must leave it empty
    // rather than give it a zero.
    grid.setCellText(1, 5, u"8");
    EXPECT_EQ(columnTexts(grid, 1), strings({"1.00", "7.00", "5.12", "", "8.00"}));

    // Clearing empties the cells but keeps the five rows and the column's kind, so it still holds
    // values afterwards.
    grid.clear();
    EXPECT_EQ(columnTexts(grid, 1), strings({"", "", "", "", ""}));
    EXPECT_TRUE(grid.holdsValues(1));
}

// Setting a kind enters every cell's shown text again under the new kind,
// from values into texts and back.
TEST(GridTypedColumn, ANewKindEntersTheShownTextsAgain) {
    struct Start {
        GridCellKind kind;
        std::vector<QString> texts;
        std::vector<GridCellKind> kinds;  // set one after another
        std::vector<QString> end;
    };
    // In the first case 2003 reaches text(3) as "2003" and keeps three characters, so it ends as
    // 200.00; 1.2346 loses its decimals in number(0) and ends as 1.00. In the second, the number
    // kind takes no date text, so the dates are gone for good. The third leaves that step out and
    // the dates come back as 2003-6-2, without their time. 1989-12-31 is empty from the start, as
    // resultDate does not take it.
    const Start starts[] = {
        {GridCellKind::number(4, -1e9, 1e9),
         strings({"1.23456", "-0.00005", "abc", "", "2003"}),
         {GridCellKind::resultAmount(), GridCellKind::number(0, -1e9, 1e9), GridCellKind::text(3),
          GridCellKind::number(4, -1e9, 1e9), GridCellKind::text(), GridCellKind::resultAmount()},
         strings({"1.00", "0.00", "", "", "200.00"})},
        {GridCellKind::resultDate(),
         strings({"2003-06-02", "2003/6/2 13:05", "1989-12-31", ""}),
         {GridCellKind::text(), GridCellKind::date(QDate(), QDate(), u'/'), GridCellKind::number(0, -1e9, 1e9),
          GridCellKind::text(), GridCellKind::resultDate()},
         strings({"", "", "", ""})},
        {GridCellKind::resultDate(),
         strings({"2003-06-02", "2003/6/2 13:05", "1989-12-31", ""}),
         {GridCellKind::text(), GridCellKind::date(QDate(), QDate(), u'/'), GridCellKind::text(),
          GridCellKind::resultDate()},
         strings({"2003-6-2", "2003-6-2", "", ""})},
    };
    for (const Start& start : starts) {
        GridModel grid;
        setUpColumn(grid, start.kind, static_cast<int>(start.texts.size()));
        grid.setColumnTexts(1, 1, std::span<const QString>(start.texts));
        for (const GridCellKind& kind : start.kinds) {
            // Taken before the kind changes, because the expected text comes from what the cell
            // showed last and not from the text first entered. Losses add up from one kind to the
            // next.
            const std::vector<QString> before = columnTexts(grid, 1);
            grid.setColumnKind(1, kind);
            EXPECT_EQ(grid.holdsValues(1), kind.type != GridCellType::Text) << kindName(kind);
            for (int row = 1; row <= grid.maxRows(); ++row)
                EXPECT_EQ(grid.cellText(1, row), textRoadEntry(kind, before[static_cast<std::size_t>(row - 1)]).shown)
                    << kindName(kind) << " row " << row;
        }
        EXPECT_EQ(columnTexts(grid, 1), start.end);
    }
}

// A number column that took a source's texts keeps them as they stand,
// even those its kind would not show, until it is emptied.
TEST(GridTypedColumn, ASourcesTextsStayAsTheyStand) {
    GridModel grid;
    grid.setMaxCols(1);
    grid.setColumnKind(1, GridCellKind::resultAmount());
    grid.showSource(std::make_shared<TextsSource>(strings({"abc", "12.5", ""})));
    // Writing one cell does not turn the column into values. The new text is still formatted by
    // the kind, 7 to 7.00, while its neighbour "abc" stays although the kind would refuse it.
    EXPECT_EQ(grid.setCellText(1, 3, u"7"), GridEntryStatus::Held);
    EXPECT_FALSE(grid.holdsValues(1));
    EXPECT_EQ(columnTexts(grid, 1), strings({"abc", "12.5", "7.00"}));
    EXPECT_EQ(readBack(grid, 1, 1), "i0");
    EXPECT_EQ(readBack(grid, 2, 1), "d" + std::to_string(std::bit_cast<std::uint64_t>(12.5)));
    // Empty although the cell shows 7.00: the amount comes only from stored values, and this
    // column still keeps texts. Callers must be ready to fall back on the text.
    EXPECT_FALSE(grid.cellAmountValue(1, 3).has_value());  // read from the text then

    const std::optional<std::int64_t> amount = 123456;
    // Fills row 2 alone through a span of one. The amount is written into the column as text, so
    // the rows around it stay as they were.
    grid.setColumnAmounts(1, 2, std::span(&amount, 1));
    EXPECT_EQ(columnTexts(grid, 1), strings({"abc", "12.35", "7.00"}));  // 12.3456 rounded to two decimals

    // With the source's texts gone nothing is left to keep as it stands, and the column returns to
    // holding values.
    grid.clear();
    EXPECT_TRUE(grid.holdsValues(1));
}

TEST(GridTypedColumn, AmountValuesAreInTenThousandths) {
    struct Case {
        GridCellKind kind;
        const char* text;
        std::optional<std::int64_t> tenThousandths;
    };
    // The amount is that of the rounded cell, not of the text entered: -1234.565 is a tie that
    // becomes -1234.56, hence -12345600, and 0.00015 becomes 0.0002, hence 2. A column with six
    // decimals gives none, even for 1.5, which would fit.
    const Case cases[] = {
        {GridCellKind::resultAmount(), "-1234.565", -12345600},
        {GridCellKind::resultAmount(), "999999999999.99", 9999999999999900},
        {GridCellKind::resultAmount(), "", std::nullopt},
        {GridCellKind::resultAmount(), "abc", std::nullopt},
        {GridCellKind::number(0, -1e9, 1e9), "12.5", 120000},
        {GridCellKind::number(4, -1e9, 1e9), "0.00015", 2},
        {GridCellKind::wholeNumber(), "-7", -70000},
        {GridCellKind::number(6, -1e3, 1e3), "1.5", std::nullopt},  // finer than ten-thousandths
        {GridCellKind::resultText(), "12.50", std::nullopt},
        {GridCellKind::resultDate(), "2003-6-2", std::nullopt},
    };
    for (const Case& c : cases) {
        GridModel grid;
        setUpColumn(grid, c.kind, 1);
        grid.setCellText(1, 1, QString::fromUtf8(c.text));
        EXPECT_EQ(grid.cellAmountValue(1, 1), c.tenThousandths) << kindName(c.kind) << " " << c.text;
    }
    GridModel dates;
        setUpColumn(dates, GridCellKind::resultDate(), 1);
    dates.setCellText(1, 1, u"2003-06-02");
    // cellValue gives the number as the column stores it, here the day number; cellAmountValue has
    // nothing to give for a date, as the case above shows.
    EXPECT_EQ(dates.cellValue(1, 1), std::optional<std::int64_t>(37774));
}

TEST(GridTypedColumn, AValueColumnTakesItsWidthARow) {
    constexpr int kRows = 1000000;
    GridModel grid;
    grid.setMaxCols(2);
    grid.setMaxRows(kRows);
    grid.setColumnKind(1, GridCellKind::resultDate());
    grid.setColumnKind(2, GridCellKind::resultAmount());
    // Measured after rows and kinds are set, so that the difference below counts only what the
    // filled cells take.
    const std::size_t empty = grid.cellMemoryBytes();
    std::vector<double> days(kRows);
    std::vector<std::optional<std::int64_t>> amounts(kRows);
    for (int i = 0; i < kRows; ++i) {
        // Runs through the 30 days of June 2003 from 37773. The last row has i = 999999, which
        // leaves 9, so day 37782 or 2003-6-10.
        days[static_cast<std::size_t>(i)] = 37773 + i % 30;
        // The factor is 64 bits wide on purpose: 12345 * 999999 is 12344987655, too large for a
        // 32-bit int.
        amounts[static_cast<std::size_t>(i)] = std::int64_t{12345} * i;
    }
    {
        // The inner scope ends the bulk update before memory is measured and cells are read.
        GridBulkUpdate bulk(grid);
        grid.setColumnDays(1, 1, std::span<const double>(days));
        grid.setColumnAmounts(2, 1, std::span<const std::optional<std::int64_t>>(amounts));
    }
    // Four bytes for a day and eight for an amount make 12000000 bytes for a million rows. The
    // allowance of one eighth raises the limit to 13500000.
    EXPECT_LE(grid.cellMemoryBytes() - empty, std::size_t{kRows} * (4 + 8) * 9 / 8);
    EXPECT_EQ(grid.cellText(1, kRows), "2003-6-10");
    EXPECT_EQ(grid.cellText(2, kRows), "1234498.77");  // 1234498.7655 rounded
}

// A fill straight into a column's values leaves every cell as the same
// entries written by setColumnEntries leave it, the rows around the fill
// included, and drops the marks of the rows it fills; rows past the written
// ones that no entry reaches stay empty.
TEST(GridTypedColumn, AValueFillLeavesWhatTheEntriesLeave) {
    struct Case {
        const char* name;
        GridCellKind kind;
        int writtenBefore;  // rows 1 .. writtenBefore hold entries first
        int firstRow;
        int count;
    };
    const Case cases[] = {
        {"amounts from the top", GridCellKind::resultAmount(), 0, 1, 40},
        {"amounts over written rows", GridCellKind::resultAmount(), 40, 11, 20},
        {"amounts past the written rows", GridCellKind::resultAmount(), 20, 11, 30},
        {"amounts after a gap", GridCellKind::resultAmount(), 5, 21, 20},
        {"days from the top", GridCellKind::resultDate(), 0, 1, 40},
        {"days past the written rows", GridCellKind::resultDate(), 20, 11, 30},
        {"whole numbers over written rows", GridCellKind::wholeNumber(), 40, 1, 39},
    };
    // No fill reaches past row 40, so rows 41 to 50 must stay empty in both grids. In the case
    // with a gap, rows 6 to 20 must too.
    constexpr int kRows = 50;
    for (const Case& c : cases) {
        const bool days = c.kind.type == GridCellType::Date;
        // Entries as the result computation makes them: values, empty cells
        // and refused ones.
        const auto entryAt = [&](int i, int salt) {
            // Entries 3, 10, 17 and so on are empty. Over written rows they have to clear what was
            // there: with the fill starting at row 11, entry 3 falls on row 14, which held an
            // amount.
            if (i % 7 == 3) return GridValueEntry{};
            if (!days && i % 11 == 5) return enterGridAmount(c.kind, 100000000000000000);  // beyond any cell
            // The salt is 3 for the rows written beforehand and 1 for the fill, so that an old
            // value left in place would differ from the new one.
            return days ? enterGridDay(c.kind, 37774.0 + i * salt) : enterGridAmount(c.kind, (i - 20) * 12345 * salt);
        };
        std::vector<GridValueEntry> before, entries;
        for (int i = 0; i < c.writtenBefore; ++i) before.push_back(entryAt(i, 3));
        for (int i = 0; i < c.count; ++i) entries.push_back(entryAt(i, 1));
        GridModel byEntries, byFill;
        // Both grids get the same start, marks included, so any later difference comes from the
        // way of filling alone.
        for (GridModel* grid : {&byEntries, &byFill}) {
            setUpColumn(*grid, c.kind, kRows);
            if (!before.empty()) grid->setColumnEntries(1, 1, before);
            grid->markWithText(1, c.firstRow, QStringLiteral("marked"));
        }
        byEntries.setColumnEntries(1, c.firstRow, entries);
        // The fill is opened, set entry by entry and then finished. Index 0 is the first row of
        // the fill, not row 1 of the grid.
        const GridModel::ValueFill fill = byFill.beginValueFill(1, c.firstRow, static_cast<std::size_t>(c.count));
        ASSERT_TRUE(fill.open()) << c.name;
        // The decrement sits in the condition because i is unsigned: the loop ends after index 0
        // instead of wrapping round, and does nothing for an empty list.
        for (std::size_t i = entries.size(); i-- > 0;) fill.set(i, entries[i]);  // in any order
        byFill.finishFill(fill);
        // Covers all the rows and not just the filled ones, so damage before or after the fill
        // would show. The text, the value read back and the stored number are each compared.
        for (int row = 1; row <= kRows; ++row) {
            EXPECT_EQ(byFill.cellText(1, row), byEntries.cellText(1, row)) << c.name << ", row " << row;
            EXPECT_EQ(readBack(byFill, row, 1), readBack(byEntries, row, 1)) << c.name << ", row " << row;
            EXPECT_EQ(byFill.cellValue(1, row), byEntries.cellValue(1, row)) << c.name << ", row " << row;
        }
        EXPECT_FALSE(byFill.isMarked(1, c.firstRow)) << c.name;
    }
}

// Where the column keeps no values of its own, or the rows leave the grid,
// the fill does not open and nothing changes.
TEST(GridTypedColumn, AValueFillOpensOnlyOnValuesInTheGrid) {
    struct Case {
        const char* name;
        GridCellKind kind;
        bool fromSource;
        int firstRow;
        std::size_t count;
    };
    // The grid has four rows. Starting at row 3 with three rows would reach row 5, so the whole
    // fill is turned down, not cut short. Row 0 is the caption, and a count of 0 does not open
    // either.
    const Case cases[] = {
        {"a text column", GridCellKind::text(), false, 1, 3},
        {"a column showing a source", GridCellKind::resultAmount(), true, 1, 3},
        {"row 0", GridCellKind::resultAmount(), false, 0, 3},
        {"past the last row", GridCellKind::resultDate(), false, 3, 3},
        {"no rows", GridCellKind::resultAmount(), false, 1, 0},
    };
    for (const Case& c : cases) {
        GridModel grid;
        setUpColumn(grid, c.kind, 4);
        if (c.fromSource)
            grid.showSource(std::make_shared<TextsSource>(strings({"1", "2", "3", "4"})));
        else
            grid.setCellText(1, 3, u"7");
        // Taken before the attempt. The 7 in row 3, or the source's four texts, give the
        // comparison something to lose.
        const std::vector<QString> shown = columnTexts(grid, 1);
        const GridModel::ValueFill fill = grid.beginValueFill(1, c.firstRow, c.count);
        EXPECT_FALSE(fill.open()) << c.name;
        // Finishing a fill that did not open must be harmless, so a caller may call it without
        // asking open() first.
        grid.finishFill(fill);
        EXPECT_EQ(columnTexts(grid, 1), shown) << c.name;
    }
}

}  // namespace
}  // namespace brevantor::grid
