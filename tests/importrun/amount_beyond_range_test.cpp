// Amounts no cell holds: one beyond the currency range shows "-1", as a real
// amount of -1 would, one beyond the column's twelve digits shows nothing;
// either way the grid remembers which it was with the value's own text, the
// computation goes on, and the line checks refuse the line with the
// amount's reason and that text instead of posting -1 or nothing.
#include "core/RecordSet.h"
#include "textforms/DateText.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "importrun/LineChecks.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

using namespace brevantor;
using Check = importrun::LineRefusal::Check;

namespace {

class AmountBeyondRange : public ::testing::Test {
protected:
    void SetUp() override { importrun::setupResultGrid(grid); }

    // Lines dated 2003-06-10 whose debit is column 0 and credit column 1.
    void compute(const std::string& csv) {
        core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
        const char* const fields[][2] = {{"日期", "'2003-06-10'"}, {"摘要", "'x'"}, {"借方金额", "F0"},
                                         {"贷方金额", "F1"}};
        int id = 0;
        for (const auto& [field, formula] : fields)
            rows.appendRow({core::Variant::int32(++id), core::Variant::text("s"), core::Variant::text(field),
                            core::Variant::text(formula)});
        statement::StatementLayout layout;
        layout.fields = statement::FieldLayout::CsvDelimited;
        statement::StatementTable table = statement::readStatementBytes(csv, layout, "test.csv");
        importrun::ComputeResults(rows, "s", table, grid);
    }
    std::optional<importrun::LineRefusal> check() {
        core::RecordSet types(QStringList{"FItemID", "FName"});
        const importrun::PeriodRange june{textforms::dayNumberOf(2003, 6, 1), textforms::dayNumberOf(2003, 6, 30),
                                          "2003年6期"};
        return importrun::checkResultLines(grid, types, june).refusal;
    }

    grid::GridModel grid;
};

TEST_F(AmountBeyondRange, IsShownAsMinusOneAndRefusedWithItsReason) {
    const struct {
        const char* csv;  // a good line first, then the one checked
        int field;
        const char* reason;
        const char* value;
    } cases[] = {
        {"1,0\n1000000000000000,0\n", importrun::kDebitColumn, "借方金额超出范围！", "1000000000000000"},
        {"1,0\n0,-1E+20\n", importrun::kCreditColumn, "贷方金额超出范围！", "-1E+20"},
        {"1,0\n0,\"99999999999999999999999999.99\"\n", importrun::kCreditColumn, "贷方金额超出范围！",
         "99999999999999999999999999.99"},
        {"1,0\n1E+300,5\n", importrun::kDebitColumn, "借方金额超出范围！", "1E+300"},  // before the both-amounts check
    };
    for (const auto& c : cases) {
        compute(c.csv);
        ASSERT_EQ(grid.maxRows(), 2) << c.csv;
        EXPECT_EQ(grid.cellText(c.field, 2), "-1.00") << c.csv;
        EXPECT_TRUE(grid.isMarked(c.field, 2)) << c.csv;
        const auto refusal = check();
        ASSERT_TRUE(refusal) << c.csv;
        EXPECT_EQ(refusal->line, 2) << c.csv;
        EXPECT_EQ(refusal->check, Check::AmountOutOfRange) << c.csv;
        EXPECT_EQ(refusal->field, c.field) << c.csv;
        EXPECT_EQ(refusal->reason, c.reason) << c.csv;
        EXPECT_EQ(refusal->value, c.value) << c.csv;
    }
}

TEST_F(AmountBeyondRange, BeyondTheColumnsDigitsIsLeftEmptyAndRefusedWithTheValuesText) {
    const struct {
        const char* csv;  // a good line, the one checked, a good line
        int field;
        const char* reason;
        const char* value;
    } cases[] = {
        {"1,0\n1234567890123.00,0\n2,0\n", importrun::kDebitColumn, "借方金额超出范围！", "1234567890123.00"},
        {"1,0\n\"1,234,567,890,123.00\",0\n2,0\n", importrun::kDebitColumn, "借方金额超出范围！",
         "1,234,567,890,123.00"},
        {"1,0\n0,-1000000000000\n2,0\n", importrun::kCreditColumn, "贷方金额超出范围！", "-1000000000000"},
        {"1,0\n0,\"¥1234567890123\"\n2,0\n", importrun::kCreditColumn, "贷方金额超出范围！", "¥1234567890123"},
        {"1,0\n1E+12,5\n2,0\n", importrun::kDebitColumn, "借方金额超出范围！", "1E+12"},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(compute(c.csv)) << c.csv;
        ASSERT_EQ(grid.maxRows(), 3) << c.csv;
        EXPECT_EQ(grid.cellText(c.field, 2), "") << c.csv;
        EXPECT_TRUE(grid.isMarked(c.field, 2)) << c.csv;
        EXPECT_EQ(grid.cellText(importrun::kDebitColumn, 3), "2.00") << c.csv;  // the run went on
        const auto refusal = check();
        ASSERT_TRUE(refusal) << c.csv;
        EXPECT_EQ(refusal->line, 2) << c.csv;
        EXPECT_EQ(refusal->check, Check::AmountOutOfRange) << c.csv;
        EXPECT_EQ(refusal->field, c.field) << c.csv;
        EXPECT_EQ(refusal->reason, c.reason) << c.csv;
        EXPECT_EQ(refusal->value, c.value) << c.csv;
    }
    // The column's own bounds are amounts it holds.
    compute("999999999999.99,0\n0,-999999999999.99\n");
    EXPECT_EQ(grid.cellText(importrun::kDebitColumn, 1), "999999999999.99");
    EXPECT_FALSE(grid.isMarked(importrun::kDebitColumn, 1));
    EXPECT_FALSE(grid.isMarked(importrun::kCreditColumn, 2));
}

TEST_F(AmountBeyondRange, ARealMinusOneIsNotMarkedAndPosts) {
    // Covers -1 as debit, as credit and in quotes. These cells hold the same amount that an
    // out-of-range one shows, so only the mark tells them apart.
    compute("-1,0\n0,-1\n\"-1\",0\n");
    for (int row = 1; row <= 3; ++row)
        for (int col : {importrun::kDebitColumn, importrun::kCreditColumn}) EXPECT_FALSE(grid.isMarked(col, row));
    EXPECT_FALSE(check());
}

TEST_F(AmountBeyondRange, TheMarkFollowsItsLineAndGoesWithARecomputation) {
    compute("1,0\n2,0\n1000000000000000,0\n");
    grid.deleteRows(1);
    grid.setMaxRows(2);
    auto refusal = check();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->line, 2);  // the former line 3
    EXPECT_EQ(refusal->value, "1000000000000000");
    compute("1,0\n2,0\n3,0\n");
    EXPECT_FALSE(check());
}

}  // namespace
