// "posting list" and "posting undo" as a script uses them: the list, taking
// a posting back (after which the same file imports again without a word),
// and the bad inputs.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using PostingCommand = brevantor::apptest::ProgramFixture;

// The sign of the last field picks the side: 100.00 is listed as debit "100.0000" and -50.25 as
// credit "50.2500", without its sign.
const std::string kFile = "20030610,货款,1001,\"甲\",CNY,支票-5,100.00\r\n20030611,房租,1001,\"乙\",CNY,电汇-7,-50.25\r\n";

TEST_F(PostingCommand, ListsTakesBackAndLetsTheFileInAgain) {
    const std::vector<std::string> args = importArgs(statement("june.csv", kFile));
    ASSERT_EQ(run(args).status, 0);
    const Result listed = run({"posting", "list", "--account", "1001"});
    ASSERT_EQ(listed.status, 0);
    ASSERT_EQ(listed.output["postings"].size(), 1u);
    const auto& posting = listed.output["postings"][0];
    EXPECT_EQ(posting["id"], 1);
    EXPECT_EQ(posting["user"], "演示出纳");
    EXPECT_EQ(posting["lines"], 2);
    EXPECT_EQ(posting["debit"], "100.00");
    EXPECT_EQ(posting["credit"], "50.25");
    EXPECT_EQ(posting["undone"], false);
    EXPECT_EQ(run(args).status, 1);  // already posted

    const Result undone = run({"posting", "undo", "1"});
    ASSERT_EQ(undone.status, 0);
    EXPECT_EQ(undone.output["message"], "引入记录 1 已撤销，删除了 2 条银行对账单数据。");
    EXPECT_EQ(undone.output["posting"]["undone"], true);
    EXPECT_EQ(undone.output["posting"]["undoneBy"], "演示出纳");
    EXPECT_EQ(postedLines(), 0u);
    const Result after = run({"posting", "list"});
    ASSERT_EQ(after.output["postings"].size(), 1u);
    EXPECT_EQ(after.output["postings"][0]["undone"], true);

    EXPECT_EQ(run(args).status, 0);  // nothing of it is posted any more
    EXPECT_EQ(postedLines(), 2u);
}

TEST_F(PostingCommand, RefusesBadInputsAndChangesNothing) {
    ASSERT_EQ(run(importArgs(statement("june.csv", kFile))).status, 0);
    ASSERT_EQ(run({"posting", "undo", "1"}).status, 0);
    ASSERT_EQ(run(importArgs(statement("june.csv", kFile))).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // "" for wrong usage (on stderr)
    };
    const Case cases[] = {
        {{"posting", "undo", "42"}, 1, "引入记录 42 不存在。请运行 brevantor posting list 查看引入记录。"},
        {{"posting", "undo", "1"}, 1, ""},  // already taken back: checked below
        {{"posting", "undo", "abc"}, 2, ""},
        {{"posting", "undo"}, 2, ""},
        {{"posting", "list", "--period", "6"}, 2, ""},
        {{"posting", "list", "--account", "x"}, 2, ""},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        if (!c.message.empty()) {
            EXPECT_EQ(r.output["message"], c.message);
        }
        EXPECT_EQ(postedLines(), 2u) << c.args.back();
    }
    // When it was taken back, in local time.
    const brevantor::apptest::ZoneEastOfUtc zone;
    const Result again = run({"posting", "undo", "1"});
    const std::string undoneAt = run({"posting", "list"}).output["postings"][0]["undoneAt"];
    EXPECT_EQ(again.output["check"], "posting undone");
    EXPECT_EQ(again.output["message"], "引入记录 1 已经在 " + brevantor::apptest::clockTime(undoneAt, zone.kHours) +
                                           " 由 演示出纳 撤销，不能再次撤销。");
    const Result listed = run({"posting", "list", "--year", "2003", "--period", "6"});
    ASSERT_EQ(listed.output["postings"].size(), 2u);
    EXPECT_EQ(listed.output["postings"][1]["undone"], false);
    EXPECT_EQ(run({"posting", "list", "--year", "2003", "--period", "7"}).output["postings"].size(), 0u);
}

}  // namespace
