// The scripted import end to end: "brevantor import" on the sample statement
// and on statements with a bad line, against a store of its own. A refused
// posting must leave the store exactly as it was.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brevantor::apptest::Result;
using ImportCommand = brevantor::apptest::ProgramFixture;

const char* const kGoodLine = "20030610, 货款 ,1001,\"甲,乙\",CNY,支票-5,100.00\r\n";

// A decimal text ("-1234.5") in ten-thousandths.
long long tenThousandths(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    fraction.resize(4, '0');
    const long long units = std::stoll(digits.substr(0, point)) * 10000 + std::stoll(fraction);
    return negative ? -units : units;
}

}  // namespace

TEST_F(ImportCommand, PostsTheSampleStatement) {
    fs::copy_file(fs::path(BREVANTOR_SAMPLES) / "bank-statement-2003-06.csv", dir_ / "june.csv");
    const Result r = run(importArgs((dir_ / "june.csv").string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output["posted"], 12);
    EXPECT_EQ(r.output["message"], "引入数据完毕，共引入了 12 条银行对账单数据！");
    EXPECT_EQ(postedLines(), 12u);
    const Result summary = run({"compute", (dir_ / "june.csv").string(), "--scheme", "工行标准", "--summary"});
    EXPECT_EQ(summary.status, 0);
    EXPECT_EQ(summary.output["rows"], 12);
}

// A bad line anywhere refuses the whole posting with the dialog's message
// and changes nothing in the store.
TEST_F(ImportCommand, RefusedLineLeavesTheStoreAsItWas) {
    ASSERT_EQ(run(importArgs(statement("first.csv", kGoodLine))).status, 0);
    ASSERT_EQ(postedLines(), 1u);
    struct Case {
        std::string badLine;
        std::string reason;
        std::string check, field, value;  // what a script acts on
    };
    const Case cases[] = {
        {"20030710,x,1,y,CNY,支票-1,5\r\n", "2003年6期的日期范围是：2003-6-1 至 2003-6-30 ！", "period date", "日期",
         "2003-7-10"},
        {"20030610,x,1,y,CNY,本票-1,5\r\n", "结算方式不存在！", "settlement type", "结算方式", "本票"},
        {"20030610,x,1,y,CNY,网银-1,5\r\n", "结算方式不存在！", "settlement type", "结算方式", "网银"},
        {"20030610,x,1,y,CNY,支票-1,0\r\n", "必须有借方金额或贷方金额！", "amount missing", "借方金额", "0.00"},
    };
    for (const Case& c : cases) {
        const std::string path = statement("bad.csv", std::string(kGoodLine) + c.badLine + kGoodLine);
        const Result r = run(importArgs(path));
        EXPECT_EQ(r.status, 1) << c.reason;
        EXPECT_EQ(r.output["line"], 2) << c.reason;
        EXPECT_EQ(r.output["message"], "第 2 行数据不正确，不能引入！\r\n\r\n" + c.reason);
        EXPECT_EQ(r.output["check"], c.check);
        EXPECT_EQ(r.output["field"], c.field);
        EXPECT_EQ(r.output["value"], c.value);
        EXPECT_EQ(postedLines(), 1u) << c.reason;
    }
}

// compute --summary gives the line count and the totals of the amounts the
// lines show, to the last decimal, for amounts of every shape a cell holds.
TEST_F(ImportCommand, SummaryTotalsAreTheSumsOfTheShownAmounts) {
    std::string text;
    for (const char* amount : {"100.00", "-0.01", "1234.5", "7", "-88.885", "0", "12.345", "999999999999.99",
                               "-999999999999.99", "-3", "0.004", "-1234567.89"})
        text += std::string("20030610, 货款 ,1001,\"甲,乙\",CNY,支票-5,") + amount + "\r\n";
    const std::string path = statement("amounts.csv", text);
    ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    const Result lines = run({"compute", path, "--scheme", "工行标准"});
    ASSERT_EQ(lines.status, 0);
    long long debit = 0, credit = 0;
    for (const auto& line : lines.output["lines"]) {
        debit += tenThousandths(line[4].get<std::string>());
        credit += tenThousandths(line[5].get<std::string>());
    }
    const Result summary = run({"compute", path, "--scheme", "工行标准", "--summary"});
    ASSERT_EQ(summary.status, 0);
    EXPECT_EQ(summary.output["rows"], 12);
    EXPECT_EQ(tenThousandths(summary.output["debit"].get<std::string>()), debit);
    EXPECT_EQ(tenThousandths(summary.output["credit"].get<std::string>()), credit);
    EXPECT_NE(debit, 0);
    EXPECT_NE(credit, 0);
}

TEST_F(ImportCommand, DryRunAndRefusalsOfTheRoad) {
    const std::string path = statement("june.csv", std::string(kGoodLine) + kGoodLine);
    std::vector<std::string> args = importArgs(path);
    args.push_back("--dry-run");
    const Result dry = run(args);
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.output["checked"], 2);
    EXPECT_EQ(postedLines(), 0u);

    std::vector<std::string> unknownAccount = importArgs(path);
    unknownAccount[7] = "4242";
    EXPECT_EQ(run(unknownAccount).status, 1);
    std::vector<std::string> unknownScheme = importArgs(path);
    unknownScheme[5] = "无此方案";
    EXPECT_EQ(run(unknownScheme).status, 1);
    std::vector<std::string> badFormat = importArgs(path);
    badFormat[3] = "xml";
    EXPECT_EQ(run(badFormat).status, 2);
    EXPECT_EQ(postedLines(), 0u);
}
