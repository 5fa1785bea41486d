// The result computation on small statements: the fallbacks of blank and
// failing formulas, the conversions of each column, scheme selection, and a
// second run giving the same grid.
#include "core/RecordSet.h"
#include "core/RuntimeError.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>

using namespace brevantor;

namespace {

// Parses the text in memory as comma-separated fields, so a test needs no statement file on disk.
// The formulas address the fields from zero: F0 is the first field of a line.
statement::StatementTable csvTable(const std::string& text) {
    statement::StatementLayout layout;
    layout.fields = statement::FieldLayout::CsvDelimited;
    return statement::readStatementBytes(text, layout, "test.csv");
}

// The six target field names in the order a new scheme has them.
const std::array<QString, 6> kFields = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};

// Pairs formulas[i] with kFields[i], so the array follows the scheme order: 0 date, 1 settlement
// type, 2 settlement number, 3 summary, 4 debit, 5 credit. The grid's columns run differently,
// with the summary in column 2, so an index here can't be taken as a column number less one. An
// empty string makes that field's formula blank.
core::RecordSet schemeRows(const QString& scheme, const std::array<QString, 6>& formulas) {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    for (int i = 0; i < 6; ++i)
        rows.appendRow({core::Variant::int32(i + 1), core::Variant::text(scheme), core::Variant::text(kFields[i]),
                        core::Variant::text(formulas[static_cast<std::size_t>(i)])});
    return rows;
}

// The fields stand in grid column order, 1 to 6, because lineOf fills them by position; reordering
// them would silently swap the values.
struct Line {
    QString date, summary, settleType, settleCode, debit, credit;
};

Line lineOf(const grid::GridModel& grid, int row) {
    return {grid.cellText(1, row), grid.cellText(2, row), grid.cellText(3, row),
            grid.cellText(4, row), grid.cellText(5, row), grid.cellText(6, row)};
}

class ComputeResultsTest : public ::testing::Test {
protected:
    void SetUp() override { importrun::setupResultGrid(grid); }
    // The table is taken by mutable reference because computing moves its reading position:
    // afterwards it stands at its end.
    void compute(core::RecordSet& rows, const QString& scheme, statement::StatementTable& table) {
        importrun::ComputeResults(rows, scheme, table, grid);
    }
    // The framework builds a new fixture for each test, so a column kind changed in one test
    // doesn't reach the next.
    grid::GridModel grid;
};

}  // namespace

TEST_F(ComputeResultsTest, StandardSchemeOnBankRows) {
    // The quoted comma stays inside F2, which keeps the settlement text in F3 and the amount in
    // F4. For 支票-5 the dash is at position 3: Left takes 2 characters, giving 支票, and Mid takes
    // 4-3=1 character from position 4, giving 5.
    auto table = csvTable(
        "20030619,  货款  ,\"上海贸易,浦东\",支票-5,\"1,234.50\"\r\n"
        "20030601,工资,x,电汇-1203,-50\r\n");
    auto rows = schemeRows("工行", {"mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)", "Left(F3,Instr(1,F3,'-')-1)",
                                    "Mid(F3,Instr(1,F3,'-')+1,len(F3)-Instr(1,F3,'-'))", "trim(F1)",
                                    "IIF(cdbl(F4)>=0,F4,0)", "IIF(cdbl(F4)<0,0-cdbl(F4),0)"});
    compute(rows, "工行", table);
    ASSERT_EQ(grid.maxRows(), 2);
    const Line first = lineOf(grid, 1);
    EXPECT_EQ(first.date, "2003-6-19");
    EXPECT_EQ(first.summary, "货款");
    EXPECT_EQ(first.settleType, "支票");
    EXPECT_EQ(first.settleCode, "5");
    EXPECT_EQ(first.debit, "1234.50");  // grouping separators are accepted
    EXPECT_EQ(first.credit, "0.00");
    const Line second = lineOf(grid, 2);
    EXPECT_EQ(second.date, "2003-6-1");
    EXPECT_EQ(second.debit, "0.00");
    // F4 is -50, so the debit formula takes its zero branch and the credit formula gives
    // 0-(-50)=50.
    EXPECT_EQ(second.credit, "50.00");
    EXPECT_TRUE(table.atEnd());
    for (int col = 1; col <= 6; ++col) EXPECT_TRUE(grid.isLocked(col, 2));
}

// One formula per case in the given column, over a one-row statement.
struct ColumnCase {
    const char* name;
    int column;
    QString formula;
    // This is CSV text, not a bare value, so an amount with a grouping comma has to be quoted to
    // remain one field.
    const char* row;
    QString expected;
};

// GoogleTest finds this overload through the namespace of ColumnCase, so it must stay beside the
// type; it makes messages show the case name instead of the object's raw bytes.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class ComputeColumnTest : public ComputeResultsTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ComputeColumnTest, GivesTheColumnText) {
    const ColumnCase& c = GetParam();
    std::array<QString, 6> formulas{};
    // Scheme rows are in server order; map the result column to its row.
    static const int rowOfColumn[7] = {0, 0, 3, 1, 2, 4, 5};
    // Only the column under test gets a formula; the other five stay blank. Column 2, the summary,
    // maps to index 3, for example. Entry 0 of the map is padding, since columns count from 1.
    formulas[static_cast<std::size_t>(rowOfColumn[c.column])] = c.formula;
    auto rows = schemeRows("s", formulas);
    auto table = csvTable(c.row);
    compute(rows, "s", table);
    ASSERT_EQ(grid.maxRows(), 1);
    EXPECT_EQ(grid.cellText(c.column, 1), c.expected);
}

// A blank formula and a failing one differ in an amount column: blank gives 0.00, failing gives an
// empty cell. 2.665 is a tie and goes to the even 2.66, while 0.0051 lies just above a tie and
// gives 0.01, which it wouldn't if its fourth decimal were dropped first. The case names become
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeColumnTest,
    ::testing::Values(
        ColumnCase{"blank_date_is_zero_date", 1, "", "x", ""},
        ColumnCase{"blank_of_spaces_is_blank", 5, "   ", "x", "0.00"},
        ColumnCase{"date_value", 1, "cdate('2003-6-19')", "x", "2003-6-19"},
        ColumnCase{"date_text", 1, "F0", "2003/06/30", "2003-6-30"},
        ColumnCase{"date_text_first_day", 1, "F0", "1990-01-01", "1990-1-1"},
        ColumnCase{"date_text_before_the_range", 1, "F0", "1989-12-31", ""},
        ColumnCase{"date_text_last_day", 1, "F0", "2100-12-31", "2100-12-31"},
        ColumnCase{"date_text_after_the_range", 1, "F0", "2101-01-01", ""},
        ColumnCase{"date_text_zero_date", 1, "F0", "1899-12-30", ""},
        ColumnCase{"date_text_leap_day", 1, "F0", "2004-02-29", "2004-2-29"},
        ColumnCase{"date_text_no_such_day", 1, "F0", "2003-02-29", ""},
        ColumnCase{"date_text_with_time", 1, "F0", "2003-06-19 10:30:00", "2003-6-19"},
        ColumnCase{"number_is_no_date", 1, "37791", "x", ""},
        ColumnCase{"failing_date", 1, "F0+1", "abc", ""},
        ColumnCase{"failed_summary_is_empty", 2, "F0 & (1 > 'a')", "x", ""},
        ColumnCase{"boolean_summary", 2, "1<2", "x", "True"},
        ColumnCase{"debit_not_numeric", 5, "F0", "abc", "0.00"},
        ColumnCase{"debit_grouped", 5, "F0", "\"1,234.50\"", "1234.50"},
        ColumnCase{"debit_true_is_minus_one", 5, "1=1", "x", "-1.00"},
        ColumnCase{"debit_false_is_zero", 5, "1=2", "x", "0.00"},
        ColumnCase{"credit_failing_is_empty", 6, "F0 + 1", "1", ""},
        ColumnCase{"credit_blank_is_zero", 6, "", "1", "0.00"},
        ColumnCase{"credit_date_not_numeric", 6, "cdate('2003-6-19')", "x", "0.00"},
        ColumnCase{"credit_beyond_currency", 6, "F0", "1E+16", "-1.00"},
        ColumnCase{"debit_ties_to_even", 5, "F0", "2.665", "2.66"},
        ColumnCase{"debit_at_the_range_edge", 5, "F0", "999999999999.99", "999999999999.99"},
        ColumnCase{"credit_at_the_lower_edge", 6, "F0", "-999999999999.99", "-999999999999.99"},
        ColumnCase{"debit_fourth_decimal", 5, "F0", "0.0051", "0.01"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ComputeResultsTest, LongSummaryKeepsItsFirst255Characters) {
    std::array<QString, 6> formulas{};
    formulas[3] = "F0";
    auto rows = schemeRows("s", formulas);
    // The 300 characters change letter right after the 255th, so a cut one place too late would
    // show a b.
    auto table = csvTable(std::string(255, 'a') + std::string(45, 'b') + "\n");
    compute(rows, "s", table);
    EXPECT_EQ(grid.cellText(2, 1), QString(255, u'a'));
}

TEST_F(ComputeResultsTest, OnlyTheSchemesOwnRowsWithExactNamesCount) {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    rows.appendRow({core::Variant::int32(1), core::Variant::text("ABC"), core::Variant::text("摘要"), core::Variant::text("'upper'")});
    rows.appendRow({core::Variant::int32(2), core::Variant::text("abc"), core::Variant::text("摘要"), core::Variant::text("'lower'")});
    rows.appendRow({core::Variant::int32(3), core::Variant::text("abc"), core::Variant::text("结算号 "), core::Variant::text("'blank'")});
    auto table = csvTable("x\n");
    compute(rows, "abc", table);
    EXPECT_EQ(grid.cellText(2, 1), "lower");
    EXPECT_EQ(grid.cellText(4, 1), "");      // "结算号 " is no target field
    EXPECT_EQ(grid.cellText(5, 1), "0.00");  // a missing field is blank
}

TEST_F(ComputeResultsTest, SecondRunRestoresDeletedLines) {
    std::array<QString, 6> formulas{};
    formulas[3] = "F0";
    auto rows = schemeRows("s", formulas);
    auto table = csvTable("a\nb\nc\n");
    compute(rows, "s", table);
    grid.deleteRows(2);
    grid.setMaxRows(2);
    // The same table is passed again after the first run has read it through, so computing must
    // start from its first line and size the grid anew to get three rows back.
    compute(rows, "s", table);
    ASSERT_EQ(grid.maxRows(), 3);
    EXPECT_EQ(grid.cellText(2, 2), "b");
    EXPECT_EQ(grid.cellText(2, 3), "c");
}

// A failure the grid raises (a text column given a number kind that cannot
// hold the value) ends the run where it is, as if the cells were written
// one after another: the lines before it stay, the cells after it are blank.
TEST_F(ComputeResultsTest, AFailureOfTheGridLeavesTheCellsAfterItBlank) {
    // This must follow the grid setup in SetUp, which gives the columns their usual kinds.
    grid.setColumnKind(4, grid::GridCellKind::resultAmount());
    std::array<QString, 6> formulas{};
    formulas[0] = "'2003-06-0'&F1";  // date
    formulas[2] = "F0";              // settlement number, column 4
    formulas[3] = "'x'";             // summary
    formulas[4] = "F1";              // debit
    auto rows = schemeRows("s", formulas);
    auto table = csvTable("1,1\n1E+13,2\n2,3\n");
    try {
        compute(rows, "s", table);
        ADD_FAILURE() << "no failure";
    } catch (const core::RuntimeError& failure) {
        EXPECT_STREQ(failure.what(), "第 2 行第 4 列的数值 1E+13 超出范围，不能写入！");
    }
    // The row count already covers all three lines although the run stopped in the second.
    ASSERT_EQ(grid.maxRows(), 3);
    const auto shown = [&](int row) {
        const Line l = lineOf(grid, row);
        return QStringList{l.date, l.summary, l.settleType, l.settleCode, l.debit, l.credit}.join('|');
    };
    EXPECT_EQ(shown(1), "2003-6-1|x||1.00|1.00|0.00");
    // Columns 1 and 2 were written before column 4 failed. The debit would have been 2.00 and the
    // blank credit 0.00, so their empty cells show that nothing after the failure was written.
    EXPECT_EQ(shown(2), "2003-6-2|x||||");
    EXPECT_EQ(shown(3), "|||||");
}
