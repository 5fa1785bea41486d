// "suite period dates": a year of 13 periods gets its dates and can then be
// posted into; the bad inputs (a period that does not exist, a date that is
// no date, a first day after the last, overlapping periods) are refused and
// change nothing; the list forms.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using PeriodDates = brevantor::apptest::ProgramFixture;

std::vector<std::string> setDates(const std::string& period, const std::string& first, const std::string& last) {
    return {"suite", "period", "dates", "--year", "2003", "--period", period, "--first", first, "--last", last};
}

TEST_F(PeriodDates, AThirteenPeriodYearIsPostedIntoOnceItsDatesAreSet) {
    ASSERT_EQ(run({"suite", "period", "set", "--year", "2003", "--period", "13", "--count", "13"}).status, 0);
    const std::string path = statement("dec.csv", "20031220,年终,1001,\"甲\",CNY,支票-5,9.00\r\n");
    std::vector<std::string> args = importArgs(path);
    args[11] = "13";
    const Result before = run(args);
    EXPECT_EQ(before.status, 1);
    EXPECT_EQ(before.output["message"], "期间 2003年13期 没有设置起止日期。请运行 brevantor suite period dates --year 2003 "
                                        "--period 13 --first 第一天 --last 最后一天 设置它的起止日期。");
    EXPECT_EQ(before.output["check"], "period dates");
    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    EXPECT_EQ(run(dry).output, before.output);

    const Result set = run(setDates("13", "2003-12-3", "2003-12-31"));
    ASSERT_EQ(set.status, 0);
    EXPECT_EQ(set.output["period"]["first"], "2003-12-03");
    const Result posted = run(args);
    EXPECT_EQ(posted.status, 0);
    EXPECT_EQ(posted.output["posted"], 1);

    const Result year = run({"suite", "period", "dates", "--year", "2003"});
    ASSERT_EQ(year.output["periods"].size(), 13u);
    EXPECT_EQ(year.output["periods"][0]["first"], nullptr);
    EXPECT_EQ(year.output["periods"][12]["last"], "2003-12-31");
    EXPECT_EQ(year.output["periods"][12]["given"], true);
}

TEST_F(PeriodDates, BadInputsAreRefusedAndChangeNothing) {
    ASSERT_EQ(run(setDates("2", "2003-02-01", "2003-02-25")).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // "" for wrong usage (on stderr)
        const char* check = "";  // the refusal's check
    };
    const Case cases[] = {
        {setDates("13", "2003-12-01", "2003-12-31"), 1, "期间 2003年13期 不存在：每年有 12 个期间。", "period"},
        {setDates("0", "2003-12-01", "2003-12-31"), 1, "期间 2003年0期 不存在：每年有 12 个期间。", "period"},
        {setDates("3", "2003-02-30", "2003-03-31"), 1, "“2003-02-30”不是日期，请按 2003-6-1 或 2003-06-01 的形式输入。",
         "date"},
        {setDates("3", "2003-03-01", "三月底"), 1, "“三月底”不是日期，请按 2003-6-1 或 2003-06-01 的形式输入。", "date"},
        {setDates("3", "2003-03-31", "2003-03-01"), 1, "期间 2003年3期 的起止日期无效。", "period dates"},
        {setDates("3", "2003-02-25", "2003-03-31"), 1,
         "期间 2003年3期 的日期 2003-02-25 至 2003-03-31 与期间 2003年2期（2003-02-01 至 2003-02-25）重叠。",
         "period dates"},
        {{"suite", "period", "dates", "--year", "2003", "--period", "3", "--first", "2003-03-01"}, 2, ""},
        {{"suite", "period", "dates", "--period", "3", "--first", "2003-03-01", "--last", "2003-03-31"}, 2, ""},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        if (!c.message.empty()) {
            EXPECT_EQ(r.output["message"], c.message);
            EXPECT_EQ(r.output["check"], c.check) << c.message;
        }
    }
    const Result given = run({"suite", "period", "dates"});
    ASSERT_EQ(given.status, 0);
    ASSERT_EQ(given.output["periods"].size(), 1u);
    EXPECT_EQ(given.output["periods"][0]["period"], 2);
    EXPECT_EQ(given.output["periods"][0]["last"], "2003-02-25");
    // The calendar months of a 12-period year stay as they were for the others.
    const Result year = run({"suite", "period", "dates", "--year", "2003"});
    EXPECT_EQ(year.output["periods"][5]["first"], "2003-06-01");
    EXPECT_EQ(year.output["periods"][5]["given"], false);
}

}  // namespace
