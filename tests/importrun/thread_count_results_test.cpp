// The result grid does not depend on how many ranges a block is cut into:
// a generated statement computed with 1, 2, 3, 7 and 16 ranges on the
// process's pool gives the same text and mark in every cell, and with
// numbers its columns cannot hold, the same refusal (the first in line
// order), the same lines before it and blank cells after it; also with the
// columns written on the pool's threads at once.
#include "core/RecordSet.h"
#include "core/RuntimeError.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "importrun/detail/ResultComputation.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>

using namespace brevantor;

namespace {

const std::array<QString, 6> kFields = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};

// The standard scheme over date, summary, account, counterparty, currency,
// settlement and amount columns, with the summary left blank.
const std::array<QString, 6> kFormulas = {"mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)", "Left(F5,Instr(1,F5,'-')-1)",
                                          "Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))", "",
                                          "IIF(cdbl(F6)>=0,F6,0)", "IIF(cdbl(F6)<0,0-cdbl(F6),0)"};

// The same with the E+13 amounts of the debit also in the summary and those
// of the credit in the settlement number, columns the refusal test gives an
// amount's kind, which cannot hold them.
const std::array<QString, 6> kRefusingFormulas = {
    kFormulas[0], kFormulas[1], "IIF(instr(1,F6,'E+13')=3,F6,'')", "IIF(instr(1,F6,'E+13')=2,F6,'')",
    kFormulas[4], kFormulas[5]};

core::RecordSet schemeRows(const std::array<QString, 6>& formulas = kFormulas) {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    for (int i = 0; i < 6; ++i)
        rows.appendRow({core::Variant::int32(i + 1), core::Variant::text("s"), core::Variant::text(kFields[i]),
                        core::Variant::text(formulas[static_cast<std::size_t>(i)])});
    return rows;
}

// Enough lines for 16 ranges of formula::kMinRowsPerThread and a rest.
constexpr int kLines = 16 * 4096 + 1234;

// A generated bank statement: settlements with and without their "-",
// amounts that fail, repeat, are quoted, blank, negative or beyond the
// currency range (shown as -1 and marked), and given lines whose amount no
// column can hold.
std::string statementText(const std::map<int, const char*>& amountOfLine) {
    std::mt19937 random(11);
    static const char* const kAmounts[] = {"1234.50",   "-50", "0", "\"1,234.50\"", "abc", "", "-0.005",
                                           "99999.999", "0",   "1000000000000000",   "-1E+20"};
    std::string text;
    for (int line = 1; line <= kLines; ++line) {
        const auto given = amountOfLine.find(line);
        text += "2003" + std::to_string(10 + line % 3) + std::to_string(10 + line % 19) + ", 货款" +
                std::to_string(line % 17) + " ,6222" + std::to_string(line) + ",\"华联,朝阳店\",CNY," +
                (line % 11 ? "支票-" + std::to_string(line % 1000) : std::string("现金")) + "," +
                (given != amountOfLine.end() ? given->second : kAmounts[random() % std::size(kAmounts)]) + "\n";
    }
    return text;
}

statement::StatementTable tableOf(const std::string& text) {
    statement::StatementLayout layout;
    layout.fields = statement::FieldLayout::CsvDelimited;
    return statement::readStatementBytes(text, layout, "s.csv");
}

// The lines of `table` in one block cut into `ranges` ranges; the refusal's
// text, or "" when none. In a bulk update (`inBulk`) the grid lets the
// columns be written on the pool's threads at once.
std::string computeInRanges(const statement::StatementTable& table, unsigned ranges, grid::GridModel& grid,
                            bool refusing = false, bool inBulk = false) {
    importrun::setupResultGrid(grid);
    if (refusing)
        for (int col : {importrun::kSummaryColumn, importrun::kSettleCodeColumn})
            grid.setColumnKind(col, grid::GridCellKind::resultAmount());
    core::RecordSet rows = schemeRows(refusing ? kRefusingFormulas : kFormulas);
    importrun::ResultComputation computation(rows, "s", table.columnCount(), grid);
    grid.setMaxRows(static_cast<int>(table.rowCount()));
    std::optional<grid::GridBulkUpdate> bulk;
    if (inBulk) bulk.emplace(grid);
    try {
        computation.addLines(table, 0, table.rowCount(), 1, ranges);
    } catch (const core::RuntimeError& refusal) {
        return refusal.what();
    }
    return "";
}

// Every cell of the lines before `lines` (all when 0) the same in both.
void expectSameLines(const grid::GridModel& expected, const grid::GridModel& actual, int lines, unsigned ranges) {
    ASSERT_EQ(actual.maxRows(), expected.maxRows()) << ranges << " ranges";
    const int last = lines ? lines : expected.maxRows();
    for (int row = 1; row <= last; ++row)
        for (int col = 1; col <= importrun::kResultColumnCount; ++col) {
            ASSERT_EQ(actual.cellText(col, row), expected.cellText(col, row))
                << ranges << " ranges, line " << row << ", column " << col;
            ASSERT_EQ(actual.isMarked(col, row), expected.isMarked(col, row))
                << ranges << " ranges, line " << row << ", column " << col;
        }
}

constexpr unsigned kRanges[] = {2, 3, 7, 16};

}  // namespace

TEST(ThreadCountResults, EveryCellIsTheSameForAnyCountOfRanges) {
    const statement::StatementTable table = tableOf(statementText({}));
    grid::GridModel one;
    ASSERT_EQ(computeInRanges(table, 1, one), "");
    // The statement has what the test is about: failed, marked and refused
    // amounts in every range.
    int failed = 0, marked = 0;
    for (int row = 1; row <= one.maxRows(); ++row) {
        failed += one.cellText(3, row).isEmpty();
        marked += one.isMarked(5, row) + one.isMarked(6, row);
    }
    EXPECT_GT(failed, 1000);
    EXPECT_GT(marked, 1000);
    for (const bool inBulk : {false, true})
        for (const unsigned ranges : kRanges) {
            grid::GridModel many;
            ASSERT_EQ(computeInRanges(table, ranges, many, false, inBulk), "") << ranges << " ranges";
            expectSameLines(one, many, 0, ranges);
        }
    // The whole-file computation on the process's pool, block by block.
    grid::GridModel pooled;
    importrun::setupResultGrid(pooled);
    core::RecordSet rows = schemeRows();
    statement::StatementTable loaded = tableOf(statementText({}));
    importrun::ComputeResults(rows, "s", loaded, pooled);
    expectSameLines(one, pooled, 0, 0);
}

// Numbers that columns of an amount's kind cannot hold, in different ranges:
// a later line's in an earlier column, an earlier line's in a later column.
// The refusal names the first in line order whatever the ranges, the lines
// before it are complete, and every cell after the refused one is blank.
TEST(ThreadCountResults, TheFirstRefusedNumberIsTheFirstInLineOrder) {
    const struct {
        std::map<int, const char*> amounts;
        std::string names;
        int line;
        int column;
    } cases[] = {
        {{{60000, "1E+13"}, {30001, "-1E+13"}}, "第 30001 行第 4 列", 30001, importrun::kSettleCodeColumn},
        {{{66000, "-1E+13"}, {5000, "1E+13"}, {45000, "1E+13"}}, "第 5000 行第 2 列", 5000,
         importrun::kSummaryColumn},
        {{{kLines, "1E+13"}}, "第 " + std::to_string(kLines) + " 行第 2 列", kLines, importrun::kSummaryColumn},
    };
    for (const auto& c : cases) {
        const statement::StatementTable table = tableOf(statementText(c.amounts));
        grid::GridModel one;
        const std::string refusal = computeInRanges(table, 1, one, true);
        ASSERT_NE(refusal.find(c.names), std::string::npos) << refusal;
        for (const auto& [ranges, inBulk] : std::initializer_list<std::pair<unsigned, bool>>{
                 {1, false}, {2, false}, {3, false}, {7, false}, {16, false}, {3, true}, {7, true}, {16, true}}) {
            grid::GridModel many;
            EXPECT_EQ(computeInRanges(table, ranges, many, true, inBulk), refusal)
                << ranges << " ranges" << (inBulk ? ", in a bulk update" : "");
            expectSameLines(one, many, c.line - 1, ranges);
            for (int row = c.line; row <= many.maxRows(); ++row)
                for (int col = row == c.line ? c.column : 1; col <= importrun::kResultColumnCount; ++col) {
                    ASSERT_EQ(many.cellText(col, row), "") << ranges << " ranges, line " << row << ", column " << col;
                    ASSERT_FALSE(many.isMarked(col, row)) << ranges << " ranges, line " << row << ", column " << col;
                }
            // Before the refused cell its line is written.
            EXPECT_NE(many.cellText(importrun::kDateColumn, c.line), "") << ranges << " ranges";
        }
    }
}
