// SetGridCellText and GetGridCellValue: argument orders, blank zero, the text
// form of each value, the conversions by cell kind and the refusals.
#include "core/RuntimeError.h"
#include "grid/GridCellServices.h"

#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace grid = brevantor::grid;
namespace core = brevantor::core;
using namespace brevantor::grid;
using namespace brevantor::core;

namespace {

// One row of each kind: 1 date, 2 text, 3 amount, 4 whole number.
class GridCellServicesTest : public ::testing::Test {
protected:
    // With four columns and three rows, column 5 and row 4 are the first ones outside, which the
    // tests of refused writes use. Changing these sizes changes what those tests check.
    GridCellServicesTest() {
        grid.setMaxCols(4);
        grid.setMaxRows(3);
        grid.setColumnKind(1, grid::GridCellKind::resultDate());
        grid.setColumnKind(2, grid::GridCellKind::resultText());
        grid.setColumnKind(3, grid::GridCellKind::resultAmount());
        grid.setColumnKind(4, grid::GridCellKind::wholeNumber());
    }
    // The member has the same name as the namespace alias. Both work side by side because a name
    // before :: is looked up among namespaces and types only, so grid::X means the namespace and
    // grid.x the member.
    grid::GridModel grid;
};

// One write into row 2 and its two results: what the cell shows and what is read back. They differ
// by kind, as an amount cell shows "1234.50" and reads back as the number 1234.5.
struct WriteCase {
    const char* name;
    int col;
    core::Variant value;
    bool blankZero;
    QString shown;  // the cell's text afterwards
    core::Variant read;   // GetGridCellValue afterwards
};

// The second base adds the parameter to the fixture, so each case runs on a freshly built grid and
// none sees the writes of another.
class SetGridCellTextCase : public GridCellServicesTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SetGridCellTextCase, WritesTheTextFormAndReadsBackByKind) {
    const WriteCase& c = GetParam();
    // The text column really holds this beforehand, so a case there that expects an empty text
    // proves that the write emptied the cell rather than skipped it.
    grid.setCellText(c.col, 2, u"previous");
    // The write takes the column before the row, and the read below takes the row before the
    // column. Row 2 is used throughout, so column 2 cases alone would not notice a swap. The 0 is
    // the text colour.
    grid::SetGridCellText(grid, c.col, 2, c.value, 0, c.blankZero);
    EXPECT_EQ(grid.cellText(c.col, 2), c.shown);
    EXPECT_EQ(grid::GetGridCellValue(grid, 2, c.col), c.read);
}

// An amount or whole-number cell without a value reads back as this. It must be defined before the
// table that copies it.
const core::Variant kZero16 = Variant::int16(0);

// A currency is given in ten-thousandths, so 12345000 is 1234.5 and -500000 is -50. A date is a
// count of days with the time as its fraction: 37791 is 2003-6-19 and 37791.5 is noon of that day.
// Values pass through their text form on the way into a cell, which is why True in an amount cell
// is no number and leaves it empty, and why the number 37791 in a date cell is no date. An
// unreadable date and one out of range both read back as the zero date.
const WriteCase kWriteCases[] = {
    // blank zero: a numeric value equal to 0 leaves the cell empty
    {"blank_zero_text_cell", 2, core::Variant::int32(0), true, "", core::Variant::text("")},
    {"blank_zero_off_writes_0", 2, core::Variant::int32(0), false, "0", core::Variant::text("0")},
    {"blank_zero_amount_cell", 3, core::Variant::real(0), true, "", kZero16},
    {"blank_zero_numeric_text", 2, core::Variant::text(" 0.00 "), true, "", core::Variant::text("")},
    {"blank_zero_false_is_zero", 2, core::Variant::boolean(false), true, "", core::Variant::text("")},
    {"blank_zero_currency", 3, core::Variant::currency({0}), true, "", kZero16},
    {"blank_zero_keeps_non_zero", 2, core::Variant::real(-0.25), true, "-0.25", core::Variant::text("-0.25")},
    {"blank_zero_keeps_text", 2, core::Variant::text("abc"), true, "abc", core::Variant::text("abc")},
    {"blank_zero_date_is_not_numeric", 2, core::Variant::date({0}), true, "1899-12-30", core::Variant::text("1899-12-30")},
    // text forms
    {"true_text", 2, core::Variant::boolean(true), false, "True", core::Variant::text("True")},
    {"double_15_digits", 2, core::Variant::real(1.0 / 3.0), false, "0.333333333333333", core::Variant::text("0.333333333333333")},
    {"currency_no_trailing_zeros", 2, core::Variant::currency({12345000}), false, "1234.5", core::Variant::text("1234.5")},
    {"date_with_time", 2, core::Variant::date({37791.5}), false, "2003-6-19 12:00:00", core::Variant::text("2003-6-19 12:00:00")},
    {"null_is_empty", 2, core::Variant(), false, "", core::Variant::text("")},
    // amount cells: what they show is what reads back
    {"amount_double", 3, core::Variant::real(1234.5), false, "1234.50", core::Variant::real(1234.5)},
    {"amount_rounded_on_entry", 3, core::Variant::text("2.675"), false, "2.68", core::Variant::real(2.68)},
    {"amount_from_currency", 3, core::Variant::currency({-500000}), false, "-50.00", core::Variant::real(-50)},
    {"amount_not_numeric", 3, core::Variant::text("abc"), false, "", kZero16},
    {"amount_empty", 3, core::Variant::text(""), false, "", kZero16},
    {"amount_true_text_is_no_number", 3, core::Variant::boolean(true), false, "", kZero16},
    {"amount_text_minus_one", 3, core::Variant::text("-1"), false, "-1.00", core::Variant::real(-1)},
    // whole-number cells round halves to even
    {"whole_half_down", 4, core::Variant::real(2.5), false, "2", core::Variant::int32(2)},
    {"whole_half_up", 4, core::Variant::text("3.5"), false, "4", core::Variant::int32(4)},
    {"whole_not_numeric", 4, core::Variant::text("x"), false, "", kZero16},
    // date cells
    {"date_text", 1, core::Variant::text("2003-6-19"), false, "2003-6-19", core::Variant::date({37791})},
    {"date_value", 1, core::Variant::date({37791.75}), false, "2003-6-19", core::Variant::date({37791})},
    {"date_unreadable_is_zero_date", 1, core::Variant::text("abc"), false, "", core::Variant::date({0})},
    {"date_zero_date", 1, core::Variant::date({0}), false, "", core::Variant::date({0})},
    {"date_outside_range_is_zero_date", 1, core::Variant::text("2150-1-1"), false, "", core::Variant::date({0})},
    {"date_number_is_no_date", 1, core::Variant::real(37791), false, "", core::Variant::date({0})},
};

// The names from the table end the test names, so two rows with the same name would clash.
INSTANTIATE_TEST_SUITE_P(Values, SetGridCellTextCase, ::testing::ValuesIn(kWriteCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Column 2 and row 3 differ on purpose: with equal numbers a swapped argument order would pass
// unseen. Swapped, the read lands on column 3, row 2, which was never written.
TEST_F(GridCellServicesTest, ColumnBeforeRowOnWriteRowBeforeColumnOnRead) {
    grid::SetGridCellText(grid, 2, 3, core::Variant::text("x"), 0, false);
    EXPECT_EQ(grid.cellText(2, 3), "x");
    EXPECT_EQ(grid::GetGridCellValue(grid, 3, 2), core::Variant::text("x"));
    EXPECT_EQ(grid::GetGridCellValue(grid, 2, 3), core::Variant::int16(0));  // the empty amount cell (3, 2)
}

// Type and value are checked apart, because a caller that branches on the type gets Int16 from an
// empty amount cell and a real number from a filled one.
TEST_F(GridCellServicesTest, EmptyAmountCellIsTheWholeNumberZero) {
    const core::Variant value = GetGridCellValue(grid, 1, 3);
    EXPECT_EQ(value.type(), core::Variant::Type::Int16);
    EXPECT_EQ(value.asInt16(), 0);
}

TEST_F(GridCellServicesTest, WriteSetsColourAndLeavesTheCellCurrent) {
    // The cell written becomes the current cell, so code that depends on the current cell must set
    // it again after a write.
    grid::SetGridCellText(grid, 2, 3, core::Variant::text("x"), 13103070, false);
    EXPECT_EQ(grid.cellForeColour(2, 3), 13103070u);
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentRow(), 3);
    // Colour 0 is written like any other and replaces the earlier one; it does not mean that the
    // colour is left alone.
    grid::SetGridCellText(grid, 2, 3, core::Variant::text("y"), 0, false);
    EXPECT_EQ(grid.cellForeColour(2, 3), 0u);
}

TEST_F(GridCellServicesTest, ReadLeavesTheCurrentCellAsItWas) {
    // The current cell is put away from the cell read, in both column and row, so that a read
    // which moved it would show.
    grid.setCurrentCell(4, 1);
    grid::GetGridCellValue(grid, 3, 2);
    EXPECT_EQ(grid.currentCol(), 4);
    EXPECT_EQ(grid.currentRow(), 1);
}

TEST_F(GridCellServicesTest, AmountBeyondTheCellRangeIsRefusedNotChanged) {
    // Neither clamped nor silently lost: the write fails, the cell is empty.
    grid.setCellText(3, 1, u"5");
    // The error is caught by hand because its number and its message are both checked, which
    // EXPECT_THROW alone does not do.
    try {
        // The currency counts ten-thousandths, so this is 10000000000000, ten times the range of
        // an amount cell. The product is 1e17, which still fits 64 bits, so the refusal comes from
        // the cell and not from an overflow here.
        grid::SetGridCellText(grid, 3, 1, core::Variant::currency({10000000000000LL * 10000}), 0, false);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 6);
        // The message names the row before the column, the reverse of the order in the call, and
        // writes the value out in full without an exponent.
        EXPECT_EQ(error.description(), "第 1 行第 3 列的数值 10000000000000 超出范围，不能写入！");
    }
    // The 5 held before is gone too: a refused write does not bring the old value back.
    EXPECT_EQ(grid.cellText(3, 1), "");
    // The largest amount is still taken, and it reads back as the same number, with no hundredth
    // lost.
    EXPECT_NO_THROW(grid::SetGridCellText(grid, 3, 1, core::Variant::real(999999999999.99), 0, false));
    EXPECT_EQ(grid::GetGridCellValue(grid, 1, 3), core::Variant::real(999999999999.99));
}

TEST_F(GridCellServicesTest, WriteOutsideTheGridFails) {
    // Column 5 and then row 4 lie just outside, one for each direction.
    EXPECT_THROW(grid::SetGridCellText(grid, 5, 1, core::Variant::text("x"), 0, false), core::RuntimeError);
    EXPECT_THROW(grid::SetGridCellText(grid, 1, 4, core::Variant::text("x"), 0, false), core::RuntimeError);
    // A read outside the grid does not fail as a write does; it gives an empty text, here for row
    // 1, column 5.
    EXPECT_EQ(grid::GetGridCellValue(grid, 1, 5), core::Variant::text(""));
}

TEST_F(GridCellServicesTest, RowZeroIsTheCaption) {
    // Row 0 goes through the same two functions as the cells, so a caption can be written and read
    // without a call of its own.
    grid::SetGridCellText(grid, 2, 0, core::Variant::text("摘要"), 0, false);
    EXPECT_EQ(grid.caption(2), QStringLiteral("摘要"));
    EXPECT_EQ(grid::GetGridCellValue(grid, 0, 2), core::Variant::text(QStringLiteral("摘要")));
}

// Reading a column in blocks gives what reading each cell gives: held
// values, empty cells, texts that are no value of the kind, rows across the
// blocks the values are taken in, the caption row and rows past the grid.
TEST(GridColumnReaderTest, ReadNumbersIsReadOfEachRow) {
    // Each list mixes good values, empty texts and texts that are not of the kind, so value and
    // empty cells alternate within a block.
    const struct {
        const char* name;
        GridCellKind kind;
        std::vector<const char16_t*> texts;  // written over the rows in turn
    } cases[] = {
        {"date", GridCellKind::resultDate(), {u"2003-06-10", u"", u"2003-6-30", u"abc", u"1899-12-30", u"2100-12-31"}},
        {"amount", GridCellKind::resultAmount(), {u"12.5", u"", u"-0.01", u"999999999999.99", u"x", u"-3"}},
        {"whole number", GridCellKind::wholeNumber(), {u"3", u"2.5", u"", u"-7", u"y"}},
        {"text", GridCellKind::resultText(), {u"a", u"", u"12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid;
        grid.setMaxCols(1);
        grid.setMaxRows(2600);
        grid.setColumnKind(1, c.kind);
        // Row 1 takes the second text, since the row number itself is the index; the first text
        // comes in with the row equal to the list's length.
        for (int row = 1; row <= grid.maxRows(); ++row)
            grid.setCellText(1, row, c.texts[static_cast<std::size_t>(row) % c.texts.size()]);
        const GridColumnReader reader(grid, 1);
        // The three ranges are the whole grid, seven rows from 1030 to 1036, and rows 0 to 2601,
        // which take in the caption row before the first cell and one row past the last.
        for (const auto& [first, count] : {std::pair{1, 2600}, std::pair{1030, 7}, std::pair{0, 2602}}) {
            std::vector<GridCellNumber> block(static_cast<std::size_t>(count));
            QString scratch;
            reader.readNumbers(first, block, scratch);
            for (int i = 0; i < count; ++i) {
                const GridCellValueView one = reader.read(first + i, scratch);
                ASSERT_EQ(block[static_cast<std::size_t>(i)].type, one.type) << "row " << first + i;
                // For a text only the type is compared, as the number says nothing about it.
                if (one.type != core::Variant::Type::Text) {
                    ASSERT_EQ(block[static_cast<std::size_t>(i)].number, one.number) << "row " << first + i;
                }
            }
        }
    }
}

// The size of the vector sets how many rows are read: four values from row 2 cover rows 2 to 5.
TEST(GridModelValuesTest, CellValuesIsCellValueOfEachRowOrNothing) {
    GridModel grid;
    grid.setMaxCols(2);
    grid.setMaxRows(5);
    grid.setColumnKind(1, GridCellKind::resultAmount());
    grid.setColumnKind(2, GridCellKind::resultText());
    const char16_t* texts[] = {u"1.25", u"", u"-7", u"0", u"x"};
    for (int row = 1; row <= 5; ++row) grid.setCellText(1, row, texts[row - 1]);
    // Filled with 99 first, which none of the cells holds, so an entry that the call skipped would
    // show.
    std::vector<std::optional<std::int64_t>> values(4, 99);
    ASSERT_TRUE(grid.cellValues(1, 2, values));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], grid.cellValue(1, 2 + i));
    // Row 2 is empty and gives no value, which is apart from the 0 of row 4. Row 3 holds -7 and
    // gives -700, since amounts are counted in hundredths.
    EXPECT_EQ(values[0], std::nullopt);
    EXPECT_EQ(values[1], -700);

    const std::vector<std::optional<std::int64_t>> untouched(3, 99);
    // Each pair is refused for its own reason: rows 4 to 6 run past row 5, row 0 is the caption,
    // column 2 holds texts, and column 3 does not exist.
    for (const auto& [col, first] : {std::pair{1, 4}, std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 1}}) {
        std::vector<std::optional<std::int64_t>> out = untouched;
        EXPECT_FALSE(grid.cellValues(col, first, out)) << col << "," << first;
        // A refusal must leave the whole output as it was, even where the first rows asked for do
        // exist, as with rows 4 and 5.
        EXPECT_EQ(out, untouched);
    }
}

}  // namespace
