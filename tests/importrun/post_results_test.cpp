// Validation and posting of result lines against a stand-in suite: the
// checks in their order, the records handed to Append, and that a refused or
// failed posting hands nothing to the server; progress and counts on every
// road to the server.
#include "SuiteFakes.h"

#include "grid/GridModel.h"
#include "importrun/PostResults.h"
#include "importrun/ResultGrid.h"

#include <gtest/gtest.h>

using namespace brevantor;
using importrun::PostingOutcome;
using Check = importrun::LineRefusal::Check;

namespace {

// The six texts of one result line, in the order of the grid's columns 1 to 6, so a braced list
// reads as a row of the grid. They are texts as someone would type them; the grid may show them
// otherwise, as "2003-05-31" comes back as "2003-5-31".
struct Line {
    QString date, summary, settleType, settleCode, debit, credit;
};

// googletest builds a new fixture for each test and each parameter, so the host's records and the
// grid start fresh every time. A test fills the grid with setLines, posts, then reads the returned
// outcome against what the fake host recorded in state and messages.
class PostResultsTest : public ::testing::Test {
protected:
    void SetUp() override { importrun::setupResultGrid(grid); }

    // The row count is set from the list before any cell is written, and rows count from 1:
    // lines[0] is grid row 1. The line numbers expected in refusals are therefore the list's index
    // plus one.
    void setLines(const std::vector<Line>& lines) {
        grid.setMaxRows(static_cast<int>(lines.size()));
        int row = 1;
        for (const Line& l : lines) {
            grid.setCellText(1, row, l.date);
            grid.setCellText(2, row, l.summary);
            grid.setCellText(3, row, l.settleType);
            grid.setCellText(4, row, l.settleCode);
            grid.setCellText(5, row, l.debit);
            grid.setCellText(6, row, l.credit);
            ++row;
        }
    }

    // Posts through PostResults, the road that shows its result in a message and moves the grid's
    // cursor on a refusal; tests of the silent road call postResultLines themselves. Passing
    // std::nullopt stands for no selected account. The target's other settings, such as duplicates
    // and checkOnly, keep their defaults here.
    PostingOutcome post(std::optional<std::int32_t> account = 1001) {
        importrun::PostingTarget target{account, 2003, 6, "2003年6期", "张三"};
        return importrun::PostResults(*fake.context, grid, target);
    }

    fakes::FakeHost fake;
    grid::GridModel grid;
};

// The reason every date refusal gives, whichever side of the period the date falls on. Its dates
// carry no leading zeros, and the texts are compared whole, so the spaces count too.
const QString kJuneRange = "2003年6期的日期范围是：2003-6-1 至 2003-6-30 ！";

}  // namespace

TEST_F(PostResultsTest, PostsEveryLineWithItsRecord) {
    // The two dates are the first and the last day of June, so both ends of the period must be
    // accepted. The blanks around the summary and the settlement code must be gone from the
    // record.
    setLines({{"2003-06-01", "  货款 ", "支票", " 5 ", "1234.5", "0"},
              {"2003-06-30", "工资", "", "77", "0", "-50"}});
    const PostingOutcome outcome = post();
    ASSERT_EQ(outcome.status, PostingOutcome::Status::Posted);
    EXPECT_EQ(outcome.count, 2u);
    EXPECT_EQ(fake.state.refreshes, 1);
    ASSERT_EQ(fake.state.appendCalls, 1);
    EXPECT_EQ(fake.state.appendedAccount, 1001);
    EXPECT_EQ(fake.state.appendedYear, 2003);
    EXPECT_EQ(fake.state.appendedPeriod, 6);
    EXPECT_EQ(fake.state.appendedUser, "张三");
    EXPECT_EQ(fake.state.appendedMode, 1);
    // An ASSERT, since item(0) and item(1) below need both records to be there.
    ASSERT_EQ(fake.state.appended.count(), 2u);

    const core::KeyedRecord& first = fake.state.appended.item(0);
    // The names are collected by position and compared as one list, which pins their order and
    // rules out any extra field, not just the presence of each.
    QStringList names;
    for (std::size_t i = 0; i < first.size(); ++i) names << first.name(i);
    EXPECT_EQ(names, (QStringList{"FDate", "FExp", "FSettleTypeID", "FSettleCode", "FDebit", "FCredit", "FSource"}));
    EXPECT_EQ(first.get("FDate"), core::Variant::date({textforms::dayNumberOf(2003, 6, 1)}));
    EXPECT_EQ(first.get("FExp"), core::Variant::text("货款"));
    EXPECT_EQ(first.get("FSettleTypeID"), core::Variant::int32(11));
    EXPECT_EQ(first.get("FSettleCode"), core::Variant::text("5"));
    // Currency is held in ten-thousandths: 1234.5 becomes 12345000, and the second line's -50
    // becomes -500000.
    EXPECT_EQ(first.get("FDebit"), core::Variant::currency({12345000}));
    EXPECT_EQ(first.get("FCredit"), core::Variant::currency({0}));
    EXPECT_EQ(first.get("FSource"), core::Variant::int16(2));

    const core::KeyedRecord& second = fake.state.appended.item(1);
    EXPECT_TRUE(second.get("FSettleTypeID").isNull());  // blank settlement type
    EXPECT_EQ(second.get("FCredit"), core::Variant::currency({-500000}));  // any sign passes

    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].first, "引入数据完毕，共引入了 2 条银行对账单数据！");
    EXPECT_EQ(fake.messages.shown[0].second, core::kInformationOk);
    // Each rise of the wait counter must have been matched by a fall once the call returns; the
    // refusal and failure tests ask the same of their own ways out.
    EXPECT_EQ(fake.context->waitCounter().count(), 0);
}

// One faulty line and the refusal expected for it. Columns count from 1. In the cases below the
// cursor lands one column to the right of the failing one, 1 to 2, 3 to 4 and 5 to 6, while a
// failure in column 6, the last, leaves it there.
struct RefusalCase {
    const char* name;
    Line line;
    QString reason;
    importrun::LineRefusal::Check check;
    int field;         // the column whose value failed
    QString value;     // its text as the grid shows it
    int cursorColumn;  // where the grid's cursor lands
};
// googletest finds this through the argument's type and prints the case's name in place of its
// bytes, so it has to stay in the same namespace as RefusalCase.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PostRefusalTest : public PostResultsTest, public ::testing::WithParamInterface<RefusalCase> {};

// The refused line is the second of three: nothing at all is posted, not even
// the first line, and the warning names grid row 2.
TEST_P(PostRefusalTest, RefusesTheLineAndPostsNothing) {
    const RefusalCase& c = GetParam();
    // Passes every check: a date inside June, a blank settlement type, and only one amount that is
    // not zero. A refusal can then come only from the line between the two copies.
    const Line good{"2003-06-10", "x", "", "", "1", "0"};
    setLines({good, c.line, good});
    const PostingOutcome outcome = post();
    EXPECT_EQ(outcome.status, PostingOutcome::Status::Refused);
    EXPECT_EQ(outcome.refusal.line, 2);
    EXPECT_EQ(outcome.refusal.reason, c.reason);
    EXPECT_EQ(outcome.refusal.check, c.check);
    EXPECT_EQ(outcome.refusal.field, c.field);
    EXPECT_EQ(outcome.refusal.value, c.value);
    EXPECT_EQ(fake.state.appendCalls, 0);
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].first, "第 2 行数据不正确，不能引入！\r\n\r\n" + c.reason);
    EXPECT_EQ(fake.messages.shown[0].second, core::kWarningOk);
    EXPECT_EQ(grid.activeRow(), 2);
    EXPECT_EQ(grid.activeCol(), c.cursorColumn);
    EXPECT_EQ(fake.context->waitCounter().count(), 0);
}

// The command line's road: the same refusal as a value, nothing shown, the
// grid's cursor where it was.
TEST_P(PostRefusalTest, PostResultLinesShowsNothing) {
    const RefusalCase& c = GetParam();
    // The faulty line stands alone here, so the message names row 1 where the test above names row
    // 2.
    setLines({c.line});
    importrun::PostingTarget target{1001, 2003, 6, "2003年6期", "张三"};
    const PostingOutcome outcome = importrun::postResultLines(*fake.context, grid, target);
    EXPECT_EQ(outcome.status, PostingOutcome::Status::Refused);
    EXPECT_EQ(outcome.refusal.line, 1);
    EXPECT_EQ(outcome.refusal.value, c.value);
    EXPECT_EQ(outcome.message, "第 1 行数据不正确，不能引入！\r\n\r\n" + c.reason);
    EXPECT_TRUE(fake.messages.shown.empty());
    // Row 1, column 1 is where the cursor stood before the call; PostResults would have moved it
    // to the failing line.
    EXPECT_EQ(grid.activeRow(), 1);
    EXPECT_EQ(grid.activeCol(), 1);
    EXPECT_EQ(fake.state.appendCalls, 0);
}

// The cases fix the order of the checks: date, settlement type, amounts.
// "date_checked_before_type" is wrong in all three and must be refused for its date. The expected
// value is the grid's text, so "0" is "0.00". In "both_set" the amounts 1 and -1 add up to zero
// yet count as both given, so each must be compared with zero by itself; its padded type must pass
// once trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostRefusalTest,
    ::testing::Values(
        RefusalCase{"before_the_period", {"2003-05-31", "", "", "", "1", "0"}, kJuneRange, Check::PeriodDate, 1,
                    "2003-5-31", 2},
        RefusalCase{"after_the_period", {"2003-07-01", "", "", "", "1", "0"}, kJuneRange, Check::PeriodDate, 1,
                    "2003-7-1", 2},
        RefusalCase{"zero_date", {"", "", "", "", "1", "0"}, kJuneRange, Check::PeriodDate, 1, "", 2},
        RefusalCase{"date_checked_before_type", {"2003-07-01", "", "无此方式", "", "0", "0"}, kJuneRange,
                    Check::PeriodDate, 1, "2003-7-1", 2},
        RefusalCase{"type_letter_case", {"2003-06-10", "", "Cheque", "", "1", "0"}, "结算方式不存在！",
                    Check::SettlementType, 3, "Cheque", 4},
        RefusalCase{"type_inner_blank", {"2003-06-10", "", "支 票", "", "1", "0"}, "结算方式不存在！",
                    Check::SettlementType, 3, "支 票", 4},
        RefusalCase{"both_zero", {"2003-06-10", "", "支票", "", "0", "0"}, "必须有借方金额或贷方金额！",
                    Check::AmountMissing, 5, "0.00", 6},
        RefusalCase{"both_set", {"2003-06-10", "", " 电汇 ", "", "1", "-1"}, "不能同时有借方金额和贷方金额！",
                    Check::AmountBoth, 6, "-1.00", 6}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PostResultsTest, SettlementTypesAreMatchedAfterTrimmingAndFirstNameWins) {
    // The second entry repeats the first name with another number, so 99 in a record would mean
    // the later entry won. The third differs only by an inner blank, which trimming must leave
    // alone: it is a type of its own, 12.
    fake.state.settlementTypes = {{"支票", 11}, {"支票", 99}, {"支 票", 12}};
    setLines({{"2003-06-10", "", "  支票  ", "", "1", "0"}, {"2003-06-10", "", "支 票", "", "1", "0"}});
    ASSERT_EQ(post().status, PostingOutcome::Status::Posted);
    EXPECT_EQ(fake.state.appended.item(0).get("FSettleTypeID"), core::Variant::int32(11));
    EXPECT_EQ(fake.state.appended.item(1).get("FSettleTypeID"), core::Variant::int32(12));
}

// The grid has no rows, as setLines is never called. That is no failure: the server is still
// called once, with an empty list, and the closing message reports 0 lines.
TEST_F(PostResultsTest, EmptyGridPostsAnEmptyList) {
    const PostingOutcome outcome = post();
    EXPECT_EQ(outcome.status, PostingOutcome::Status::Posted);
    EXPECT_EQ(fake.state.appendCalls, 1);
    EXPECT_EQ(outcome.count, 0u);
    EXPECT_EQ(fake.messages.shown.at(0).first, "引入数据完毕，共引入了 0 条银行对账单数据！");
}

TEST_F(PostResultsTest, FailuresGoToReportErrorAndPostNothing) {
    setLines({{"2003-06-10", "", "", "", "1", "0"}});
    EXPECT_EQ(post(std::nullopt).status, PostingOutcome::Status::Failed);  // no account selected
    // Read between the two postings, while the count can come only from the first: a missing
    // account has to stop it before the server is called.
    EXPECT_EQ(fake.state.appendCalls, 0);
    fake.state.failAppend = true;
    const PostingOutcome failed = post();
    EXPECT_EQ(failed.status, PostingOutcome::Status::Failed);
    // One error from each posting, so errors[1] below is the server's own failure.
    ASSERT_EQ(fake.messages.errors.size(), 2u);
    EXPECT_EQ(fake.messages.errors[1].description(), "磁盘已满");
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(fake.context->waitCounter().count(), 0);
}

// Two stops compete: the bad row, counted from 1, and the server's own failure after failAt lines.
// The expected linesRead is the smaller of badRow - 1 and failAt, or failAt when no row is bad,
// because the failing line itself is not counted as read.
struct StoppedServerCase {
    const char* name;
    int badRow;                  // the grid row that fails its check; 0: none
    std::size_t failAt;          // where the server stops on a failure of its own
    PostingOutcome::Status status;
    std::size_t linesRead;       // the lines the server read before it stopped
};
void PrintTo(const StoppedServerCase& c, std::ostream* os) { *os << c.name; }

class StoppedServerTest : public PostResultsTest, public ::testing::WithParamInterface<StoppedServerCase> {};

// The lines are checked as the server reads them: a failing line the server
// reads stops it there, and one it never came to is still found once it
// stopped, so the refusal names the first failing line whatever the server
// did; only with every line sound is the server's own failure reported.
TEST_P(StoppedServerTest, TheFirstFailingLineIsTheRefusal) {
    const StoppedServerCase& c = GetParam();
    constexpr int kLines = 3000;  // lines across the checks' blocks
    std::vector<Line> lines(kLines, Line{"2003-06-10", "x", "电汇", "", "1", "0"});
    // Row 1500 is lines[1499]. The debit is already "1", so a credit of "-1" makes the line fail
    // the last of the checks, AmountBoth.
    if (c.badRow) lines[static_cast<std::size_t>(c.badRow - 1)].credit = "-1";  // both amounts set
    setLines(lines);
    fake.state.failAtPlace = c.failAt;
    importrun::PostingTarget target{1001, 2003, 6, "2003年6期", "张三"};
    const PostingOutcome outcome = importrun::postResultLines(*fake.context, grid, target);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(fake.state.linesRead, c.linesRead);
    // One call even when the outcome is a refusal: with these bad rows the server has already been
    // called, unlike the short grids of PostRefusalTest, where the count stays 0.
    EXPECT_EQ(fake.state.appendCalls, 1);
    if (c.status == PostingOutcome::Status::Refused) {
        EXPECT_EQ(outcome.refusal.line, c.badRow);
        EXPECT_EQ(outcome.refusal.check, Check::AmountBoth);
        EXPECT_EQ(outcome.message, "第 " + QString::number(c.badRow) + " 行数据不正确，不能引入！\r\n\r\n" +
                                       "不能同时有借方金额和贷方金额！");
        // The refusal replaces the server's own failure, which must not be reported beside it.
        EXPECT_TRUE(fake.messages.errors.empty());
    } else {
        EXPECT_EQ(outcome.message, "磁盘已满");
        ASSERT_EQ(fake.messages.errors.size(), 1u);
        EXPECT_EQ(fake.messages.errors[0].description(), "磁盘已满");
    }
}

// With row 1500 bad and a stop at 2500, the check comes first after 1499 lines. With row 2900 bad
// and a stop at 1100, the server ends first, yet the refusal still names 2900. Row 1101 is the
// edge between them: the very next line when the server stops after 1100.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedServerTest,
    ::testing::Values(StoppedServerCase{"bad_line_read_by_the_server", 1500, 2500, PostingOutcome::Status::Refused, 1499},
                      StoppedServerCase{"bad_line_after_the_stop", 2900, 1100, PostingOutcome::Status::Refused, 1100},
                      StoppedServerCase{"bad_line_where_it_stopped", 1101, 1100, PostingOutcome::Status::Refused, 1100},
                      StoppedServerCase{"last_line_bad", 3000, 0, PostingOutcome::Status::Refused, 0},
                      StoppedServerCase{"every_line_sound", 0, 1100, PostingOutcome::Status::Failed, 1100}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What one setting of duplicates and checkOnly must give. count and skipped add up to the 20,000
// lines, except for a refused posting, where both are 0.
struct ServerRoad {
    const char* name;
    importrun::DuplicateLines duplicates;
    bool checkOnly;
    PostingOutcome::Status status;
    std::size_t count, skipped;
};
void PrintTo(const ServerRoad& c, std::ostream* os) { *os << c.name; }

class ServerRoadTest : public PostResultsTest, public ::testing::WithParamInterface<ServerRoad> {};

// 20,000 lines, two of them already posted: the checks report progress as
// they go and a posting its end; the server is handed every line as the grid
// shows it, and the count leaves out the lines it skipped.
TEST_P(ServerRoadTest, ReportsProgressAndCountsWhatThePostingKept) {
    const ServerRoad& c = GetParam();
    constexpr int kLines = 20000;
    std::vector<Line> lines;
    // Row i + 1 gets summary number i, padded with blanks, and credit i + 1; only odd i has a
    // settlement type. The last row, i = 19999, thus has a type, the summary "第19999行" and a
    // credit of 20000, which is 200000000 in ten-thousandths.
    for (int i = 0; i < kLines; ++i)
        lines.push_back({"2003-06-10", QString(" 第%1行 ").arg(i), i % 2 ? "电汇" : "", "", "0", QString::number(i + 1)});
    setLines(lines);
    fake.state.postedAlready = {{3, 1, "2003-06-30T09:00:00+08:00"}, {7, 1, "2003-06-30T09:00:00+08:00"}};
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    importrun::PostingTarget target{1001, 2003, 6, "2003年6期", "张三"};
    target.duplicates = c.duplicates;
    target.checkOnly = c.checkOnly;
    const PostingOutcome outcome = importrun::postResultLines(
        *fake.context, grid, target, [&](std::size_t done, std::size_t total) { reports.emplace_back(done, total); });

    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.count, c.count);
    EXPECT_EQ(outcome.skipped, c.skipped);
    // The checks report at multiples of 8192; the next, 24576, lies beyond the 20,000 lines, so
    // they make no report at the end. Only a completed posting adds the final (20000, 20000); a
    // dry run or a refusal for duplicates ends with two reports.
    std::vector<std::pair<std::size_t, std::size_t>> expected{{8192, kLines}, {16384, kLines}};
    if (c.status == PostingOutcome::Status::Posted) expected.emplace_back(kLines, kLines);
    EXPECT_EQ(reports, expected);
    // The server has two entry points, counted apart, and exactly one call to one of them is
    // allowed. The list is kept in appended either way, so the checks below hold for every case.
    ASSERT_EQ(fake.state.appendCalls + fake.state.checkedCalls, 1);
    EXPECT_EQ(fake.state.appended.count(), static_cast<std::size_t>(kLines));
    const core::KeyedRecord& last = fake.state.appended.item(kLines - 1);
    EXPECT_EQ(last.get("FExp"), core::Variant::text(QString("第%1行").arg(kLines - 1)));
    EXPECT_EQ(last.get("FSettleTypeID"), core::Variant::int32(12));
    EXPECT_EQ(last.get("FCredit"), core::Variant::currency({kLines * 10000LL}));
    // Only the checked call carries a keep flag, and it must be the opposite of checkOnly: a dry
    // run asks the server to keep nothing.
    if (fake.state.checkedCalls) {
        EXPECT_EQ(fake.state.checkedKeep, !c.checkOnly);
    }
}

// "skip" and "skip_dry_run" must give the same counts, 20000 - 2 = 19998, and differ only in
// status and the final report. "post" counts the two lines already posted like any other.
INSTANTIATE_TEST_SUITE_P(
    Roads, ServerRoadTest,
    ::testing::Values(
        ServerRoad{"post", importrun::DuplicateLines::Post, false, PostingOutcome::Status::Posted, 20000, 0},
        ServerRoad{"skip", importrun::DuplicateLines::Skip, false, PostingOutcome::Status::Posted, 19998, 2},
        ServerRoad{"skip_dry_run", importrun::DuplicateLines::Skip, true, PostingOutcome::Status::Checked, 19998, 2},
        ServerRoad{"post_dry_run", importrun::DuplicateLines::Post, true, PostingOutcome::Status::Checked, 20000, 0},
        ServerRoad{"refuse", importrun::DuplicateLines::Refuse, false, PostingOutcome::Status::Duplicated, 0, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });
