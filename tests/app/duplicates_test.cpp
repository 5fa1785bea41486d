// "import" and lines the account already holds: refused by default with the
// first such lines, posted with --duplicates post, left out with
// --duplicates skip; a line twice in the file counts as often as it appears;
// a dry run answers the same; nothing is posted when refused.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using Duplicates = brevantor::apptest::ProgramFixture;

const std::string kA = "20030610, 货款 ,1001,\"甲,乙\",CNY,支票-5,100.00\r\n";
const std::string kB = "20030611,房租,1001,\"丙\",CNY,电汇-7,-50.00\r\n";
const std::string kC = "20030612,利息,1001,\"丁\",CNY,支票-8,3.10\r\n";

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(Duplicates, TheSameFileTwiceIsRefusedNamingTheLinesAndItsPosting) {
    const std::vector<std::string> args = importArgs(statement("june.csv", kA + kB));
    ASSERT_EQ(run(args).status, 0);
    const brevantor::apptest::ZoneEastOfUtc zone;
    const Result again = run(args);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.output["ok"], false);
    EXPECT_EQ(again.output["check"], "duplicate");
    EXPECT_EQ(again.output["line"], 1);
    EXPECT_EQ(again.output["count"], 2);
    ASSERT_EQ(again.output["duplicates"].size(), 2u);
    EXPECT_EQ(again.output["duplicates"][1]["line"], 2);
    EXPECT_EQ(again.output["duplicates"][1]["posting"], 1);
    const Result listed = run({"lines", "list"});
    EXPECT_EQ(again.output["duplicates"][0]["postedAt"], listed.output["lines"][0]["postedAt"]);
    const std::string message = again.output["message"];
    // The posting's time in local time, and the two ways on.
    const std::string postedAt = listed.output["lines"][0]["postedAt"];
    EXPECT_EQ(message, "第 1 行数据已经在第 1 次引入（" + brevantor::apptest::clockTime(postedAt, zone.kHours) +
                           "）中引入过，共有 2 行数据已经引入过，没有引入任何数据！加上 --duplicates skip "
                           "只引入新的行，或加上 --duplicates post 也引入这些行。");
    EXPECT_EQ(postedLines(), 2u);
}

// The store holds A once and B once; the file brings A twice, B, and C.
TEST_F(Duplicates, EachChoiceAndTheDryRunOfIt) {
    ASSERT_EQ(run(importArgs(statement("first.csv", kA + kB))).status, 0);
    const std::string file = statement("cumulative.csv", kA + kB + kA + kC);
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int status;
        nlohmann::json answer;  // the fields that must be as given
        std::size_t linesAfter;
    };
    const Case cases[] = {
        {"refused", {}, 1, {{"ok", false}, {"line", 1}, {"count", 2}}, 2},
        {"refused, dry", {"--dry-run"}, 1, {{"ok", false}, {"line", 1}, {"count", 2}}, 2},
        {"skip, dry", {"--duplicates", "skip", "--dry-run"}, 0, {{"ok", true}, {"checked", 2}, {"skipped", 2}}, 2},
        {"post, dry", {"--duplicates", "post", "--dry-run"}, 0, {{"ok", true}, {"checked", 4}, {"postedAgain", 2}}, 2},
        {"skip", {"--duplicates", "skip"}, 0, {{"ok", true}, {"posted", 2}, {"skipped", 2}}, 4},
        {"skip again: nothing new", {"--duplicates", "skip"}, 0, {{"ok", true}, {"posted", 0}, {"skipped", 4}}, 4},
        {"post", {"--duplicates", "post"},
         0,
         {{"ok", true},
          {"posted", 4},
          {"postedAgain", 4},
          {"message", "引入数据完毕，共引入了 4 条银行对账单数据！其中 4 行以前已经引入过。"}},
         8},
    };
    for (const Case& c : cases) {
        const Result r = run(with(importArgs(file), c.options));
        EXPECT_EQ(r.status, c.status) << c.name;
        for (const auto& [key, value] : c.answer.items()) EXPECT_EQ(r.output[key], value) << c.name << ": " << key;
        EXPECT_EQ(postedLines(), c.linesAfter) << c.name;
    }
    const Result postings = run({"lines", "list"});
    EXPECT_EQ(postings.output["lines"].back()["posting"], 3);  // skipping everything posted no empty posting
}

TEST_F(Duplicates, AnUnknownChoiceIsWrongUsage) {
    const Result r = run(with(importArgs(statement("june.csv", kA)), {"--duplicates", "ask"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(postedLines(), 0u);
}

}  // namespace
