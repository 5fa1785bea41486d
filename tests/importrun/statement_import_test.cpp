// The road of one statement file without a window: the look for lines
// already posted and the posting after it check the lines once between them,
// and never post lines that were checked before the grid or the target
// changed; the command line's road gives the whole road's grid when a run
// hands the file back, and its failures in their order.
#include "SuiteFakes.h"

#include "core/RecordSet.h"
#include "core/RuntimeError.h"
#include "core/UserSettings.h"
#include "grid/GridModel.h"
#include "importrun/ResultGrid.h"
#include "importrun/StatementImport.h"

#include "MemorySettings.h"
#include "StatementDirectory.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

using namespace brevantor;
using importrun::PostingOutcome;

namespace {

using Settings = brevantor::importrun_test::MemorySettings;

// Date, summary, type, number, debit and credit straight from six columns.
core::RecordSet schemeRows() {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    const char* const fields[][2] = {{"日期", "F0"},     {"摘要", "F1"},     {"结算方式", "F2"},
                                     {"结算号", "F3"},   {"借方金额", "F4"}, {"贷方金额", "F5"}};
    int id = 0;
    for (const auto& [field, formula] : fields)
        rows.appendRow({core::Variant::int32(++id), core::Variant::text("s"), core::Variant::text(field),
                        core::Variant::text(formula)});
    return rows;
}

const importrun::PostingTarget kJune{1001, 2003, 6, "2003年6期", "张三"};

class StatementImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        importrun::setupResultGrid(grid);
    }
    std::string directory() const { return files_.directory(); }
    const std::filesystem::path& root() const { return files_.root(); }
    // Writes the file with a section of 6 columns, headerless CSV.
    void prepare(const std::string& bytes) { files_.prepare(bytes, 6); }
    void computeFile(const QString& scheme = "s") {
        core::RecordSet rows = schemeRows();
        road.computeFile(directory(), "s.csv", &settings, rows, scheme);
    }
    std::string failureOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "";
    }
    QStringList gridLines(const grid::GridModel& of) const {
        QStringList lines;
        for (int row = 1; row <= of.maxRows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= importrun::kResultColumnCount; ++col) cells << of.cellText(col, row);
            lines << cells.join('|');
        }
        return lines;
    }

    fakes::FakeHost fake;
    grid::GridModel grid;
    importrun::StatementImport road{*fake.context, grid};
    Settings settings;
    brevantor::testing::StatementDirectory files_{"road"};
};

const char* const kThreeLines = "2003-06-01,货款,支票,5,100,0\n"
                                "2003-06-02,工资,,6,0,20\n"
                                "2003-06-03,利息,,7,3,0\n";

TEST_F(StatementImportTest, TheLookAndThePostingAfterItCheckTheLinesOnce) {
    prepare(kThreeLines);
    computeFile();
    EXPECT_TRUE(road.findPosted(kJune).empty());
    const PostingOutcome outcome = road.post(kJune);
    ASSERT_EQ(outcome.status, PostingOutcome::Status::Posted);
    EXPECT_EQ(outcome.count, 3u);
    EXPECT_EQ(fake.state.appended.count(), 3u);
    EXPECT_EQ(fake.state.settlementLists, 1);
    // A second posting has nothing kept: it checks for itself.
    road.post(kJune);
    EXPECT_EQ(fake.state.settlementLists, 2);
}

// What happens between the look and the posting makes the posting check the
// grid as it is then, for the target it is given.
TEST_F(StatementImportTest, LinesCheckedBeforeAChangeAreNotPosted) {
    const struct {
        const char* name;
        std::function<void()> change;
        importrun::PostingTarget target;
        PostingOutcome::Status status;
        std::size_t appended;
    } cases[] = {
        {"a line deleted", [this] {
             grid.deleteRows(2, 1);
             grid.setMaxRows(2);
         }, kJune,
         PostingOutcome::Status::Posted, 2},
        {"the grid emptied", [this] { grid.setMaxRows(0); }, kJune,
         PostingOutcome::Status::Posted, 0},
        {"computed again", [this] { computeFile(); }, kJune, PostingOutcome::Status::Posted, 3},
        {"another period", [] {}, {1001, 2003, 7, "2003年7期", "张三"},
         PostingOutcome::Status::Refused, 0},
    };
    prepare(kThreeLines);
    for (const auto& c : cases) {
        computeFile();
        fake.state = fakes::FakeSuiteState{};
        road.findPosted(kJune);
        c.change();
        const PostingOutcome outcome = road.post(c.target);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(fake.state.appended.count(), c.appended) << c.name;
        EXPECT_EQ(fake.state.settlementLists, 2) << c.name;
    }
}

TEST_F(StatementImportTest, ALineTheLookFindsRefusedIsRefusedByThePosting) {
    prepare("2003-06-01,货款,支票,5,100,0\n2003-06-02,工资,本票,6,0,20\n");
    computeFile();
    EXPECT_TRUE(road.findPosted(kJune).empty());
    const PostingOutcome outcome = road.post(kJune);
    ASSERT_EQ(outcome.status, PostingOutcome::Status::Refused);
    EXPECT_EQ(outcome.refusal.line, 2);
    EXPECT_EQ(outcome.refusal.reason, "结算方式不存在！");
    EXPECT_EQ(fake.state.appendCalls, 0);
    EXPECT_EQ(fake.state.settlementLists, 1);
}

TEST_F(StatementImportTest, WithoutAnAccountNothingIsCheckedUntilThePostingRefuses) {
    prepare(kThreeLines);
    computeFile();
    importrun::PostingTarget noAccount = kJune;
    noAccount.accountItemId.reset();
    EXPECT_TRUE(road.findPosted(noAccount).empty());
    EXPECT_EQ(fake.state.settlementLists, 0);
    const PostingOutcome outcome = road.post(noAccount);
    EXPECT_EQ(outcome.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(outcome.message, "没有选择银行账户！");
}

// The dialog's road over a debit beyond the column's twelve digits: the
// computation fills every line, the cell left empty, and 引入 refuses the
// line for its amount, the grid's cursor on it.
TEST_F(StatementImportTest, TheDialogsRoadRefusesAnAmountNoCellHolds) {
    prepare("2003-06-01,a,,1,100,0\n2003-06-02,b,,2,1234567890123.00,0\n2003-06-03,c,,3,7,0\n");
    road.load(directory(), "s.csv", settings);
    core::RecordSet rows = schemeRows();
    road.compute(rows, "s");
    EXPECT_EQ(gridLines(grid), (QStringList{"2003-6-1|a||1|100.00|0.00", "2003-6-2|b||2||0.00",
                                            "2003-6-3|c||3|7.00|0.00"}));
    EXPECT_TRUE(road.findPosted(kJune).empty());
    const PostingOutcome outcome = road.PostResults(kJune);
    ASSERT_EQ(outcome.status, PostingOutcome::Status::Refused);
    EXPECT_EQ(outcome.refusal.check, importrun::LineRefusal::Check::AmountOutOfRange);
    EXPECT_EQ(outcome.refusal.value, "1234567890123.00");
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].first, "第 2 行数据不正确，不能引入！\r\n\r\n借方金额超出范围！");
    EXPECT_EQ(grid.activeRow(), 2);
    EXPECT_EQ(fake.state.appendCalls, 0);
}

// A file that a run finds not to be UTF-8 goes the whole road, with the same
// scheme rows: its lines and its ragged rows are the whole road's.
TEST_F(StatementImportTest, AFileARunHandsBackIsComputedWhole) {
    prepare("2003-06-01,a,,1,1,0\n2003-06-02,\xd5\xcb,,2,2,0,extra\n");
    computeFile();
    ASSERT_TRUE(road.table());  // read whole
    EXPECT_EQ(gridLines(grid), (QStringList{"2003-6-1|a||1|1.00|0.00", "2003-6-2|账||2|2.00|0.00"}));
    ASSERT_EQ(road.raggedLines().rows.size(), 1u);
    EXPECT_EQ(road.raggedLines().rows[0].row, 1u);
    EXPECT_EQ(road.raggedLines().columns, 6);

    // An ordinary file goes in runs: no table is held.
    prepare(kThreeLines);
    computeFile();
    EXPECT_FALSE(road.table());
    EXPECT_EQ(grid.maxRows(), 3);
    EXPECT_TRUE(road.raggedLines().rows.empty());
}

TEST_F(StatementImportTest, AMissingSchemeIsRefusedAfterTheFilesOwnFailure) {
    prepare(kThreeLines);
    EXPECT_EQ(failureOf([&] { computeFile("nope"); }), "引入方案“nope”不存在！");
    std::filesystem::remove(root() / "s.csv");
    const std::string missingFile = failureOf([&] { computeFile("nope"); });
    EXPECT_NE(missingFile, "");
    EXPECT_EQ(missingFile.find("引入方案“"), std::string::npos) << missingFile;
}

}  // namespace
