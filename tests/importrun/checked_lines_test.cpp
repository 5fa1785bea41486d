// The result lines as the posting reads them once every line passed its
// checks: the same lines, field for field, as reading each grid row gives,
// across the blocks the check reads the columns in; and a grid with a
// failing line keeps nothing from its check, so its lines still refuse.
#include "HeldLine.h"

#include "core/RecordSet.h"
#include "core/RuntimeError.h"
#include "textforms/DateText.h"
#include "grid/GridModel.h"
#include "importrun/ComputeResults.h"
#include "importrun/LineChecks.h"
#include "importrun/ResultGrid.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

using namespace brevantor;

namespace {

using brevantor::testing::held;
using brevantor::testing::HeldLine;

class CheckedLines : public ::testing::Test {
protected:
    void SetUp() override {
        importrun::setupResultGrid(grid);
        types.appendRow({core::Variant::int32(7), core::Variant::text("电汇")});
        types.appendRow({core::Variant::int32(9), core::Variant::text("支票")});
    }

    // The six result fields straight from the file's six columns.
    void compute(const std::string& csv) {
        core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
        for (int col = 0; col < importrun::kResultColumnCount; ++col)
            rows.appendRow({core::Variant::int32(col + 1), core::Variant::text("s"),
                            core::Variant::text(importrun::resultCaption(col + 1)),
                            core::Variant::text(QString("F%1").arg(col))});
        statement::StatementLayout layout;
        layout.fields = statement::FieldLayout::CsvDelimited;
        statement::StatementTable table = statement::readStatementBytes(csv, layout, "test.csv");
        importrun::ComputeResults(rows, "s", table, grid);
    }

    // n lines of varied fields: days through June, blanks to trim, lines
    // with and without a settlement type, debit or credit lines.
    static std::string lines(int n) {
        std::string csv;
        for (int i = 0; i < n; ++i) {
            const std::string type = i % 3 == 0 ? "" : i % 3 == 1 ? " 电汇" : "支票 ";
            const std::string amount = std::to_string(i + 1) + "." + std::to_string(i % 100 / 10) + "5";
            csv += "2003-06-" + std::to_string(1 + i % 30) + ", 摘要" + std::to_string(i) + " ," + type + "," +
                   (i % 4 ? std::to_string(5000 + i) : "") + "," + (i % 2 ? amount + ",0" : "0,-" + amount) + "\n";
        }
        return csv;
    }

    grid::GridModel grid;
    core::RecordSet types{QStringList{"FItemID", "FName"}};
    const importrun::PeriodRange june{textforms::dayNumberOf(2003, 6, 1), textforms::dayNumberOf(2003, 6, 30),
                                      "2003年6期"};
};

TEST_F(CheckedLines, AreTheLinesEachRowReadsAs) {
    constexpr int kLines = 2500;  // more than two of the check's blocks
    compute(lines(kLines));
    ASSERT_EQ(grid.maxRows(), kLines);

    importrun::ResultLines rows(grid, types, june);
    std::vector<HeldLine> expected;
    suiteapi::PostingLine line;
    for (int row = 1; row <= kLines; ++row) {
        ASSERT_FALSE(rows.read(row, line)) << row;
        expected.push_back(held(line));
    }
    EXPECT_EQ(expected[1].settleTypeId, 7);
    EXPECT_EQ(expected[2].settleTypeId, 9);
    EXPECT_EQ(expected[0].settleTypeId, std::nullopt);
    EXPECT_EQ(expected[1].summary, "摘要1");

    importrun::ResultLines lines(grid, types, june);
    const importrun::LineCheckResult checked = importrun::checkResultLines(lines);
    ASSERT_FALSE(checked.refusal);
    EXPECT_EQ(checked.count, static_cast<std::size_t>(kLines));
    // In order, again from a later line, and out of order, as a posting may.
    for (const std::size_t place : {std::size_t{0}, std::size_t{1023}, std::size_t{1024}, std::size_t{2499},
                                    std::size_t{5}, std::size_t{2048}})
        EXPECT_EQ(held(lines.line(place)), expected[place]) << place;
    for (std::size_t place = 0; place < expected.size(); ++place)
        ASSERT_EQ(held(lines.line(place)), expected[place]) << place;
}

TEST_F(CheckedLines, AFailedCheckKeepsNothingForThePosting) {
    std::string csv = lines(1500);
    csv += "2003-07-01,x,,,1,0\n";  // line 1501: outside the period
    compute(csv);
    importrun::ResultLines lines(grid, types, june);
    const importrun::LineCheckResult checked = importrun::checkResultLines(lines);
    ASSERT_TRUE(checked.refusal);
    EXPECT_EQ(checked.refusal->line, 1501);
    EXPECT_EQ(checked.count, 1500u);
    EXPECT_EQ(held(lines.line(3)).summary, "摘要3");
    EXPECT_THROW(lines.line(1500), core::RuntimeError);
}

}  // namespace
