// A scheme's row condition on the command line: "scheme set NAME 行条件 F"
// sets it and "scheme list" shows it; on a paged bank file (page subtotals,
// the column titles again after each, a grand total, "#" trailers) compute,
// its summary, the dry run, the import and the look for lines already posted
// all take the statement lines alone, as from a file holding only them, and
// compute names the rows left out; a blank condition gives the answer of a
// scheme without one, byte for byte; a row it cannot decide is refused with
// that row.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using RowConditionCommand = brevantor::apptest::ProgramFixture;

// The demo scheme's layout: date, summary, account, counterparty, currency,
// settlement, signed amount.
std::string statementLine(int n) {
    return "200306" + std::to_string(10 + n % 20) + ",货款" + std::to_string(n) + ",1001,\"甲,乙\",CNY,支票-" +
           std::to_string(n) + "," + (n % 3 ? "-" : "") + std::to_string(n * 7 % 900) + ".25\r\n";
}

struct PagedFile {
    std::string text, lines;        // the whole file; its statement lines alone
    nlohmann::json leftOut = nlohmann::json::array();
};

// Pages of statement lines, each closed by its subtotal and followed by the
// titles again; a grand total and two trailers at the end.
PagedFile pagedFile(int pages, int perPage) {
    PagedFile file;
    int row = 0, n = 0;
    const auto add = [&](const std::string& line, bool statementLine) {
        file.text += line;
        ++row;
        if (statementLine)
            file.lines += line;
        else
            file.leftOut.push_back(row);
    };
    for (int page = 0; page < pages; ++page) {
        for (int i = 0; i < perPage; ++i) add(statementLine(n++), true);
        add("本页小计,,,,,,99999999999999\r\n", false);
        add("交易日期,摘要,账号,对方户名,币种,结算方式,金额\r\n", false);
    }
    add("合计,,,,,,99999999999999\r\n", false);
    add("# 共 " + std::to_string(n) + " 笔\r\n", false);
    add("# 本对账单仅供参考\r\n", false);
    return file;
}

const char* const kCondition = "iif(len(F0)=8,left(F0,2)='20',1=2)";

class WithCondition : public RowConditionCommand {
protected:
    void SetUp() override {
        RowConditionCommand::SetUp();
        ASSERT_EQ(run({"scheme", "copy", "工行标准", "分页"}).status, 0);
        ASSERT_EQ(run({"scheme", "set", "分页", "行条件", kCondition}).status, 0);
        file_ = pagedFile(3, 4);
        paged_ = statement("paged.csv", file_.text);
        alone_ = statement("alone.csv", file_.lines);
        for (const std::string& path : {paged_, alone_})
            ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    }
    std::vector<std::string> importOf(const std::string& path, const std::string& scheme,
                                      const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"import", path, "--scheme", scheme, "--account", "1001", "--year", "2003",
                                      "--period", "6"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    PagedFile file_;
    std::string paged_, alone_;
};

TEST_F(WithCondition, SetAndShownAsTheSchemesRow) {
    const Result list = run({"scheme", "list"});
    ASSERT_EQ(list.status, 0);
    const nlohmann::json& rows = list.output["schemes"][1]["rows"];
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6]["FColumnName"], "行条件");
    EXPECT_EQ(rows[6]["FFormula"], kCondition);
    // A copy carries it; the scheme it was copied from has none.
    ASSERT_EQ(run({"scheme", "copy", "分页", "分页二"}).status, 0);
    const Result copied = run({"scheme", "list"});
    EXPECT_EQ(copied.output["schemes"][2]["rows"][6]["FFormula"], kCondition);
    EXPECT_EQ(copied.output["schemes"][0]["rows"].size(), 6u);
}

// Every command over the paged file answers as the demo scheme over the
// statement lines alone; compute adds the rows left out.
TEST_F(WithCondition, EveryCommandTakesTheStatementLinesAlone) {
    struct Case {
        const char* label;
        std::vector<std::string> paged, alone;
    };
    const Case cases[] = {
        {"compute", {"compute", paged_, "--scheme", "分页"}, {"compute", alone_, "--scheme", "工行标准"}},
        {"summary", {"compute", paged_, "--scheme", "分页", "--summary"},
         {"compute", alone_, "--scheme", "工行标准", "--summary"}},
        {"dry run", importOf(paged_, "分页", {"--dry-run"}), importOf(alone_, "工行标准", {"--dry-run"})},
    };
    for (const Case& c : cases) {
        const Result paged = run(c.paged);
        Result alone = run(c.alone);
        ASSERT_EQ(paged.status, 0) << c.label << ": " << paged.output.dump();
        ASSERT_EQ(alone.status, 0) << c.label << ": " << alone.output.dump();
        if (c.paged[0] == "compute") {
            EXPECT_EQ(paged.output["leftOut"], file_.leftOut) << c.label;
            EXPECT_FALSE(alone.output.contains("leftOut")) << c.label;
            alone.output["leftOut"] = file_.leftOut;
        }
        EXPECT_EQ(paged.output, alone.output) << c.label;
    }
    EXPECT_EQ(run(cases[0].paged).output["lines"].size(), 12u);
    EXPECT_EQ(postedLines(), 0u);
}

// Posted, the statement lines are the lines already posted: the paged file
// again, or the file of them alone, is refused for exactly those, and
// skipping them posts nothing more.
TEST_F(WithCondition, ImportAndTheLinesAlreadyPosted) {
    const Result posted = run(importOf(paged_, "分页"));
    ASSERT_EQ(posted.status, 0) << posted.output.dump();
    EXPECT_EQ(posted.output["posted"], 12);
    EXPECT_EQ(postedLines(), 12u);
    struct Case {
        const char* label;
        std::vector<std::string> args;
        int status;
        nlohmann::json answer;  // the fields that must be as given
    };
    const Case cases[] = {
        {"the paged file again", importOf(paged_, "分页"), 1, {{"check", "duplicate"}, {"count", 12}, {"line", 1}}},
        {"its lines alone", importOf(alone_, "工行标准"), 1, {{"check", "duplicate"}, {"count", 12}}},
        {"a dry run of it", importOf(paged_, "分页", {"--dry-run"}), 1, {{"check", "duplicate"}, {"count", 12}}},
        {"skipping them", importOf(paged_, "分页", {"--duplicates", "skip", "--dry-run"}), 0,
         {{"ok", true}, {"checked", 0}, {"skipped", 12}}},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.label << ": " << r.output.dump();
        for (const auto& [key, value] : c.answer.items()) EXPECT_EQ(r.output[key], value) << c.label << ": " << key;
    }
    EXPECT_EQ(postedLines(), 12u);
}

// Without its condition the scheme answers as it did before it had one, not
// a byte more; the file's other rows are then lines (the import refuses
// them).
TEST_F(WithCondition, ABlankConditionIsNone) {
    const Result before = run({"compute", paged_, "--scheme", "工行标准"});
    ASSERT_EQ(run({"scheme", "set", "分页", "行条件", ""}).status, 0);
    EXPECT_EQ(run({"scheme", "list"}).output["schemes"][1]["rows"].size(), 6u);
    const Result after = run({"compute", paged_, "--scheme", "分页"});
    EXPECT_EQ(after.output.dump(), before.output.dump());
    EXPECT_EQ(after.output["lines"].size(), 12u + file_.leftOut.size());
    EXPECT_EQ(run(importOf(paged_, "分页", {"--dry-run"})).status, 1);
}

// A condition that fails on a row, or gives no truth value there, refuses
// every command with that row.
TEST_F(WithCondition, ARowItCannotDecideIsRefusedWithTheRow) {
    struct Case {
        const char* condition;
        const char* says;
    };
    const Case cases[] = {
        {"cdbl(F0)>0", "第 5 行不能判断是不是对账单数据：此行的“行条件”公式计算失败：f0 为“本页小计”！"},
        // A date's digits are a number, true; a title is no truth value.
        {"trim(F0)", "第 5 行不能判断是不是对账单数据：此行的“行条件”的值“本页小计”不是真或假！"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run({"scheme", "set", "分页", "行条件", c.condition}).status, 0);
        for (const auto& args : {std::vector<std::string>{"compute", paged_, "--scheme", "分页"},
                                 importOf(paged_, "分页", {"--dry-run"})}) {
            const Result r = run(args);
            EXPECT_EQ(r.status, 1) << c.condition;
            EXPECT_EQ(r.output["check"], "condition") << c.condition;
            EXPECT_EQ(r.output["message"], c.says) << c.condition;
        }
    }
    EXPECT_EQ(postedLines(), 0u);
}

}  // namespace
