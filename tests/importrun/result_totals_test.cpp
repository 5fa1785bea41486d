// The totals of the result grid: exact sums in ten-thousandths, whatever the
// amounts' size, and the totals line with two decimals.
#include "grid/GridModel.h"
#include "importrun/ResultGrid.h"
#include "importrun/ResultTotals.h"

#include <gtest/gtest.h>

using namespace brevantor;

namespace {

// Sets the grid up anew and writes one row per pair, debit first. An empty list leaves it with no
// rows.
void fill(grid::GridModel& grid, const std::vector<std::pair<QString, QString>>& amounts) {
    importrun::setupResultGrid(grid);
    grid.setMaxRows(static_cast<int>(amounts.size()));
    int row = 1;
    for (const auto& [debit, credit] : amounts) {
        grid.setCellText(importrun::kDebitColumn, row, debit);
        grid.setCellText(importrun::kCreditColumn, row, credit);
        ++row;
    }
}

}  // namespace

TEST(ResultTotals, SumsExactlyAndShowsTwoDecimals) {
    struct Case {
        std::vector<std::pair<QString, QString>> amounts;
        // Counted in ten-thousandths, so 500 stands for 0.05.
        importrun::AmountSum debit, credit;
        QString line;
    };
    // Empty and non-numeric text add nothing to the sums, but their rows are still counted. In the
    // third case -1 + 0.10 = -0.90, which is -9000. The last debit sum lies above 2^53, where a
    // double no longer holds every whole number.
    const Case cases[] = {
        {{}, 0, 0, "共 0 行    借方合计：0.00    贷方合计：0.00"},
        {{{"1234.5", "0"}, {"0", "0.05"}, {"", "abc"}}, 12345000, 500, "共 3 行    借方合计：1234.50    贷方合计：0.05"},
        {{{"-1", "0"}, {"0.10", "-0.2"}}, -9000, -2000, "共 2 行    借方合计：-0.90    贷方合计：-0.20"},
        // The largest amounts a cell holds.
        {{{"999999999999.99", "0"}, {"999999999999.98", "0"}},
         19999999999999700,
         0,
         "共 2 行    借方合计：1999999999999.97    贷方合计：0.00"},
    };
    for (const Case& c : cases) {
        grid::GridModel grid;
        fill(grid, c.amounts);
        const importrun::ResultTotals totals = importrun::totalResultLines(grid);
        EXPECT_EQ(totals.rows, static_cast<int>(c.amounts.size()));
        // The expected line is added to the output to tell which case failed.
        EXPECT_EQ(totals.debit, c.debit) << c.line.toStdString();
        EXPECT_EQ(totals.credit, c.credit) << c.line.toStdString();
        EXPECT_EQ(importrun::totalsLineText(totals), c.line);
    }
}

// A thousand lines at the largest amount pass 64 bits; the sums stay exact.
TEST(ResultTotals, SumsBeyondSixtyFourBits) {
    grid::GridModel grid;
    // Each sum is 999999999999990 * 10000, about 10^19 in size, while a signed 64-bit integer ends
    // near 9.22 * 10^18. The credits test the negative side.
    fill(grid, std::vector<std::pair<QString, QString>>(1000, {"999999999999.99", "-999999999999.99"}));
    const importrun::ResultTotals totals = importrun::totalResultLines(grid);
    EXPECT_EQ(importrun::sumText(totals.debit), "999999999999990");
    EXPECT_EQ(importrun::sumText(totals.credit), "-999999999999990");
    EXPECT_EQ(importrun::totalsLineText(totals),
              "共 1000 行    借方合计：999999999999990.00    贷方合计：-999999999999990.00");
}

// Summed a stretch of rows at a time or cell by cell, the totals are the
// sums of the cells: over several stretches, with a last short one, with
// empty cells, and with a column that keeps texts (cells read one by one).
TEST(ResultTotals, StretchesSumAsTheCellsDo) {
    const QString amounts[] = {"0.01", "", "-12.34", "999999999999.99", "0", "5"};
    for (const bool creditKeepsTexts : {false, true}) {
        grid::GridModel grid;
        importrun::setupResultGrid(grid);
        const int rows = 4096 * 2 + 17;
        grid.setMaxRows(rows);
        importrun::AmountSum debit = 0, credit = 0;
        QString scratch;
        for (int row = 1; row <= rows; ++row) {
            grid.setCellText(importrun::kDebitColumn, row, amounts[row % 6]);
            grid.setCellText(importrun::kCreditColumn, row, amounts[(row * 5) % 6]);
        }
        if (creditKeepsTexts) grid.setColumnKind(importrun::kCreditColumn, grid::GridCellKind{});
        for (int row = 1; row <= rows; ++row) {
            debit += importrun::cellAmount(grid, importrun::kDebitColumn, row, scratch);
            credit += importrun::cellAmount(grid, importrun::kCreditColumn, row, scratch);
        }
        EXPECT_EQ(grid.holdsValues(importrun::kCreditColumn), !creditKeepsTexts);
        const importrun::ResultTotals totals = importrun::totalResultLines(grid);
        EXPECT_EQ(totals.rows, rows);
        EXPECT_EQ(totals.debit, debit);
        EXPECT_EQ(totals.credit, credit) << creditKeepsTexts;
        EXPECT_NE(credit, 0);
    }
}

TEST(ResultTotals, SumTextHasNoTrailingZeros) {
    // The sign survives a whole part of zero, as in -0.01, small fractions keep their leading
    // zeros, as in 0.0001, and a whole number loses its decimal point, as in 12.
    const std::pair<importrun::AmountSum, QString> cases[] = {
        {0, "0"}, {12345000, "1234.5"}, {-100, "-0.01"}, {120000, "12"}, {1, "0.0001"}, {-12345678, "-1234.5678"}};
    for (const auto& [sum, text] : cases) EXPECT_EQ(importrun::sumText(sum), text);
}
