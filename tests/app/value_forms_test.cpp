// One form per kind of value in every JSON answer: "ok" the first key of
// every document, amounts as decimal text with two places in the summary,
// the posted lines and the postings alike, dates of stored lines and
// periods as ISO days, a count of statement lines named "lines".
#include "ProgramFixture.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using ValueForms = brevantor::apptest::ProgramFixture;

// Amounts of each shape: whole, one place, two places, a credit.
const std::string kLines = "20030610,货款,1001,\"甲\",CNY,支票-5,100\r\n"
                           "20030611,利息,1001,\"乙\",CNY,支票-6,1234.5\r\n"
                           "20030612,房租,1001,\"丙\",CNY,电汇-7,-50.25\r\n";

TEST_F(ValueForms, OkIsTheFirstKeyOfEveryDocument) {
    const std::string path = statement("june.csv", kLines);
    ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    ASSERT_EQ(run(importArgs(path)).status, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"file", "prepare", path, "--format", "csv"},
        {"file", "read", path},
        {"compute", path, "--scheme", "工行标准"},
        {"compute", path, "--scheme", "工行标准", "--summary"},
        {"compute", path, "--scheme", "无此方案"},
        {"import", path, "--scheme", "工行标准", "--account", "1001", "--year", "2003", "--period", "6", "--dry-run"},
        {"lines", "list"},
        {"posting", "list"},
        {"scheme", "list"},
        {"suite", "period", "dates", "--year", "2003"},
        {"formula", "eval", "--file", path, "trim(F1)"},
        {"--version"},
        {"bogus"},
    };
    for (const auto& args : commands) {
        std::vector<std::string> withStore = {"--store", storeUrl()};
        withStore.insert(withStore.end(), args.begin(), args.end());
        const std::string out = brevantor::testing::runProgram(withStore).output;
        EXPECT_EQ(out.rfind("{\"ok\":", 0), 0u) << args.front() << ": " << out.substr(0, 80);
    }
}

TEST_F(ValueForms, AmountsHaveTwoPlacesAndDatesAreIsoDays) {
    const std::string path = statement("june.csv", kLines);
    ASSERT_EQ(run(importArgs(path)).status, 0);

    const Result summary = run({"compute", path, "--scheme", "工行标准", "--summary"});
    EXPECT_EQ(summary.output["lines"], 3);
    EXPECT_FALSE(summary.output.contains("rows"));
    EXPECT_EQ(summary.output["debit"], "1334.50");
    EXPECT_EQ(summary.output["credit"], "50.25");

    const Result lines = run({"lines", "list"});
    ASSERT_EQ(lines.output["lines"].size(), 3u);
    const char* const debits[] = {"100.00", "1234.50", "0.00"};
    const char* const credits[] = {"0.00", "0.00", "50.25"};
    const char* const dates[] = {"2003-06-10", "2003-06-11", "2003-06-12"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines.output["lines"][i]["FDebit"], debits[i]) << i;
        EXPECT_EQ(lines.output["lines"][i]["FCredit"], credits[i]) << i;
        EXPECT_EQ(lines.output["lines"][i]["FDate"], dates[i]) << i;
    }

    const Result postings = run({"posting", "list"});
    EXPECT_EQ(postings.output["postings"][0]["lines"], 3);
    EXPECT_EQ(postings.output["postings"][0]["debit"], "1334.50");
    EXPECT_EQ(postings.output["postings"][0]["credit"], "50.25");

    const Result periods = run({"suite", "period", "dates", "--year", "2003"});
    EXPECT_EQ(periods.output["periods"][1]["first"], "2003-02-01");
    EXPECT_EQ(periods.output["periods"][1]["last"], "2003-02-28");
}

// Sums past what 64 bits hold and below zero keep their two places.
TEST_F(ValueForms, LargeAndNegativeTotalsKeepTheirForm) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "20030610,货款,1001,\"甲\",CNY,支票-5,-999999999999.90\r\n";
    text += "20030610,货款,1001,\"甲\",CNY,支票-5,0.05\r\n";
    const std::string path = statement("big.csv", text);
    ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    const Result summary = run({"compute", path, "--scheme", "工行标准", "--summary"});
    EXPECT_EQ(summary.output["credit"], "11999999999998.80");
    EXPECT_EQ(summary.output["debit"], "0.05");
}

}  // namespace
