// A scheme's row condition in the result computation: a paged bank file with
// page subtotals, the column titles repeated after each, a grand total and
// "#" trailers gives, under a condition that keeps only the statement lines,
// exactly the lines of a file holding those lines alone; the rows left out
// are named as the reader numbers them; the runs of lines give what the whole
// file gives however they cut it; a row the condition cannot decide refuses
// the computation with that row, the first failure in row order counting.
#include "core/RecordSet.h"
#include "core/RowCondition.h"
#include "core/TextViews.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "importrun/ResultGrid.h"
#include "importrun/RowConditionFailure.h"
#include "importrun/detail/ComputeFileResults.h"
#include "statement/StatementLoad.h"

#include "MemorySettings.h"
#include "StatementDirectory.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <string>
#include <vector>

using namespace brevantor;

namespace {

const std::array<QString, 6> kFields = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};
const std::array<QString, 6> kStandard = {"mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)", "Left(F5,Instr(1,F5,'-')-1)",
                                          "Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))", "trim(F1)",
                                          "IIF(cdbl(F6)>=0,F6,0)", "IIF(cdbl(F6)<0,0-cdbl(F6),0)"};
// True for the rows whose first field is a date of this century's eight
// digits ("# 共 21 笔" has eight characters too).
const QString kDateRows = "iif(len(F0)=8,left(F0,2)='20',1=2)";

core::RecordSet schemeRows(const std::array<QString, 6>& formulas, const QString& condition) {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    for (int i = 0; i < 6; ++i)
        rows.appendRow({core::Variant::int32(i + 1), core::Variant::text("s"), core::Variant::text(kFields[i]),
                        core::Variant::text(formulas[static_cast<std::size_t>(i)])});
    if (!condition.isEmpty())
        rows.appendRow({core::Variant::int32(7), core::Variant::text("s"),
                        core::Variant::text(core::qText(core::kRowConditionCaption)), core::Variant::text(condition)});
    return rows;
}

// A statement of `pages` pages of `perPage` lines: each page closed by its
// subtotal and followed by the column titles again, the whole by a grand
// total and two "#" trailers. `lines` gets the statement lines alone,
// `leftOut` the 1-based rows of the others.
std::string pagedStatement(int pages, int perPage, std::string& lines, std::vector<std::size_t>& leftOut) {
    std::string text;
    std::size_t row = 0;
    const auto add = [&](const std::string& line, bool statementLine) {
        text += line;
        ++row;
        if (statementLine)
            lines += line;
        else
            leftOut.push_back(row);
    };
    int n = 0;
    for (int page = 0; page < pages; ++page) {
        for (int i = 0; i < perPage; ++i, ++n)
            add("2003" + std::to_string(10 + n % 3) + std::to_string(10 + n % 19) + ",货款 " + std::to_string(n) +
                    ",6222" + std::to_string(n) + ",\"华联商厦,朝阳店\",CNY,支票-" + std::to_string(n % 1000) + "," +
                    (n % 4 ? "-" : "") + std::to_string(n % 500) + ".50\n",
                true);
        add("本页小计,,,,,,1E+13\n", false);
        add("交易日期,摘要,账号,对方户名,币种,结算方式,金额\n", false);
    }
    add("合计,,,,,,1E+13\n", false);
    add("# 共 " + std::to_string(n) + " 笔\n", false);
    add("# 打印时间 2003-07-01\n", false);
    return text;
}

using Settings = brevantor::importrun_test::MemorySettings;

class RowConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        importrun::setupResultGrid(whole);
        importrun::setupResultGrid(runs);
        importrun::setupResultGrid(alone);
    }
    void prepare(const std::string& bytes) { files_.prepare(bytes, 7); }

    // The whole-file road into grid; the rows left out into leftOut.
    void computeWhole(const std::array<QString, 6>& formulas, const QString& condition, grid::GridModel& grid,
                      std::vector<std::size_t>* leftOut = nullptr) {
        Settings loadSettings;
        std::unique_ptr<statement::StatementTable> table;
        statement::LoadStatementFile(files_.directory(), "s.csv", table, loadSettings);
        auto rows = schemeRows(formulas, condition);
        importrun::ComputeResults(rows, "s", *table, grid, {}, leftOut);
    }
    // The road of runs of runBytes bytes into `runs`.
    void computeInRuns(const std::array<QString, 6>& formulas, const QString& condition, std::size_t runBytes,
                       std::vector<std::size_t>* leftOut = nullptr) {
        auto rows = schemeRows(formulas, condition);
        std::optional<importrun::FileRuns> opened = importrun::openFileRuns(files_.directory(), "s.csv", runBytes);
        ASSERT_TRUE(opened);
        ASSERT_EQ(importrun::computeFileResults(*opened, files_.directory(), "s.csv", settings, rows, "s", runs, {},
                                                nullptr, leftOut),
                  importrun::RunsOutcome::Computed);
    }
    static void expectSameGrids(const grid::GridModel& a, const grid::GridModel& b, const std::string& label) {
        ASSERT_EQ(a.maxRows(), b.maxRows()) << label;
        for (int row = 1; row <= b.maxRows(); ++row)
            for (int col = 1; col <= importrun::kResultColumnCount; ++col)
                ASSERT_EQ(a.cellText(col, row), b.cellText(col, row)) << label << ": row " << row << ", column " << col;
    }
    // The failure's text of a road, or "" when it did not fail; the row of a
    // row condition's refusal into row.
    template <class Road>
    static std::string failureOf(const Road& road, std::size_t* row = nullptr) {
        try {
            road();
        } catch (const importrun::RowConditionFailure& failure) {
            if (row) *row = failure.row();
            return failure.what();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "";
    }

    brevantor::testing::StatementDirectory files_{"condition"};
    Settings settings;
    grid::GridModel whole, runs, alone;
};

}  // namespace

// The subtotals' and totals' amounts no cell could hold never reach the
// formulas: the lines are those of the statement lines alone, on either road.
TEST_F(RowConditionTest, RowsThatAreNoStatementLinesGiveNoLines) {
    struct Case {
        int pages, perPage;
    };
    for (const Case c : {Case{1, 1}, Case{3, 7}, Case{40, 250}}) {
        std::string lines;
        std::vector<std::size_t> expected;
        const std::string bytes = pagedStatement(c.pages, c.perPage, lines, expected);
        const std::string label = std::to_string(c.pages) + " pages of " + std::to_string(c.perPage);
        prepare(lines);
        computeWhole(kStandard, {}, alone);
        ASSERT_EQ(alone.maxRows(), c.pages * c.perPage) << label;

        prepare(bytes);
        std::vector<std::size_t> leftOut;
        computeWhole(kStandard, kDateRows, whole, &leftOut);
        expectSameGrids(whole, alone, label + ", whole file");
        EXPECT_EQ(leftOut, expected) << label;
        EXPECT_TRUE(whole.isLocked(1, whole.maxRows())) << label;
        for (const std::size_t runBytes : {std::size_t(16), std::size_t(1000), std::size_t(0)}) {
            std::vector<std::size_t> runsLeftOut;
            computeInRuns(kStandard, kDateRows, runBytes, &runsLeftOut);
            expectSameGrids(runs, alone, label + ", runs of " + std::to_string(runBytes));
            EXPECT_EQ(runsLeftOut, expected) << label << ", runs of " << runBytes;
        }
    }
}

// A blank condition is none; a condition false everywhere leaves no line.
TEST_F(RowConditionTest, BlankKeepsEveryRowAndFalseKeepsNone) {
    std::string lines;
    std::vector<std::size_t> expected;
    prepare(pagedStatement(2, 5, lines, expected));
    computeWhole(kStandard, {}, alone);
    struct Case {
        QString condition;
        int lines;
        std::size_t leftOut;
    };
    for (const Case& c : {Case{"  ", alone.maxRows(), 0}, Case{"1=2", 0, std::size_t(alone.maxRows())}}) {
        std::vector<std::size_t> leftOut;
        computeWhole(kStandard, c.condition, whole, &leftOut);
        EXPECT_EQ(whole.maxRows(), c.lines) << c.condition.toStdString();
        EXPECT_EQ(leftOut.size(), c.leftOut) << c.condition.toStdString();
        computeInRuns(kStandard, c.condition, 64);
        EXPECT_EQ(runs.maxRows(), c.lines) << c.condition.toStdString();
    }
}

// A row the condition cannot decide (a failure, a value that is no truth
// value) refuses the computation with that row, on both roads alike; a
// number refused on a statement line before it comes first, one after it
// does not.
TEST_F(RowConditionTest, ARowItCannotDecideRefusesWithItsRow) {
    std::array<QString, 6> numbers{};
    numbers[3] = "F6";  // the summary, of an amount's kind below
    for (grid::GridModel* grid : {&whole, &runs}) grid->setColumnKind(importrun::kSummaryColumn, grid::GridCellKind::resultAmount());
    const std::string good = "20030619,a,b,c,0,支票-1,5\n";
    const std::string huge = "20030619,a,b,c,0,支票-1,1E+13\n";
    struct Case {
        const char* label;
        std::string bytes;
        QString condition;
        std::size_t row;    // the row refused by the condition, 0 for a number refused
        const char* names;  // what the failure's text names
    };
    const Case cases[] = {
        {"a failure", good + good + "合计,,,,,,5\n" + good, "cdbl(F0)>0", 3, "f0 为“合计”"},
        {"no truth value", good + "合计,,,,,,5\n", "F0", 2, "的值“合计”不是真或假"},
        {"a formula that does not read", good, "len(F0 = 8", 1, "公式计算失败"},
        {"a number refused before it", good + huge + "合计,,,,,,5\n", "cdbl(F0)>0", 0, "第 2 行第 2 列"},
        {"a number refused after it", good + "合计,,,,,,5\n" + huge, "cdbl(F0)>0", 2, "f0 为“合计”"},
    };
    for (const Case& c : cases) {
        prepare(c.bytes);
        std::size_t row = 0;
        const std::string loading = failureOf([&] { computeWhole(numbers, c.condition, whole); }, &row);
        EXPECT_NE(loading.find(c.names), std::string::npos) << c.label << ": " << loading;
        EXPECT_EQ(row, c.row) << c.label;
        if (c.row) {
            EXPECT_NE(loading.find("第 " + std::to_string(c.row) + " 行"), std::string::npos) << loading;
        }
        for (const std::size_t runBytes : {std::size_t(8), std::size_t(60), std::size_t(0)}) {
            std::size_t runsRow = 0;
            EXPECT_EQ(failureOf([&] { computeInRuns(numbers, c.condition, runBytes); }, &runsRow), loading)
                << c.label << ", runs of " << runBytes;
            EXPECT_EQ(runsRow, c.row) << c.label;
            EXPECT_EQ(runs.maxRows(), 0) << c.label;
        }
    }
}
