// The new commands on both engines, as a script runs them against an SQLite
// file and against a PostgreSQL database (when scripts/with-pg.sh gives a
// server): the look for lines already posted, the dry run, posting list and
// undo, and period dates.
#include "ProgramFixture.h"
#include "TestStores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using brevantor::suite::testing::Engine;
using brevantor::suite::testing::TestStore;

class OnEngine : public brevantor::apptest::ProgramFixture, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        store_ = std::make_unique<TestStore>(GetParam());
        BREVANTOR_SKIP_WITHOUT(*store_);
        ProgramFixture::SetUp();
    }
    std::string storeUrl() const override { return store_->url().toStdString(); }
    std::unique_ptr<TestStore> store_;
};

const std::string kFile = "20030610,货款,1001,\"甲\",CNY,支票-5,100.00\r\n20030611,房租,1001,\"乙\",CNY,电汇-7,-50.25\r\n";

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_P(OnEngine, ImportTwiceTakeBackAndPeriodDates) {
    const std::vector<std::string> args = importArgs(statement("june.csv", kFile + kFile.substr(0, kFile.find('\n') + 1)));
    const Result dry = run(with(args, {"--dry-run"}));
    EXPECT_EQ(dry.output, (nlohmann::json{{"ok", true}, {"checked", 3}}));
    std::vector<std::string> unknown = args;
    unknown[7] = "9999";
    EXPECT_EQ(run(with(unknown, {"--dry-run"})).output, run(unknown).output);
    ASSERT_EQ(run(args).output["posted"], 3);

    const Result twice = run(args);
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.output["check"], "duplicate");
    EXPECT_EQ(twice.output["count"], 3);
    EXPECT_EQ(run(with(args, {"--dry-run"})).output, twice.output);
    EXPECT_EQ(run(with(args, {"--duplicates", "skip"})).output["skipped"], 3);
    EXPECT_EQ(postedLines(), 3u);

    const Result listed = run({"posting", "list", "--account", "1001", "--year", "2003", "--period", "6"});
    ASSERT_EQ(listed.output["postings"].size(), 1u);
    EXPECT_EQ(listed.output["postings"][0]["debit"], "200.00");
    EXPECT_EQ(listed.output["postings"][0]["credit"], "50.25");
    // The id as listed: a dry run's rolled-back posting may use up a number
    // of PostgreSQL's sequence.
    const std::string id = std::to_string(listed.output["postings"][0]["id"].get<long long>());
    EXPECT_EQ(run({"posting", "undo", id}).status, 0);
    EXPECT_EQ(run({"posting", "undo", id}).status, 1);
    EXPECT_EQ(run({"posting", "undo", "777"}).output["check"], "posting unknown");
    EXPECT_EQ(postedLines(), 0u);
    EXPECT_EQ(run(args).output["posted"], 3);

    ASSERT_EQ(run({"suite", "period", "set", "--year", "2003", "--period", "6", "--count", "13"}).status, 0);
    EXPECT_EQ(run({"suite", "period", "dates", "--year", "2003", "--period", "13", "--first", "2003-12-3", "--last",
                   "2003-12-31"})
                  .status,
              0);
    EXPECT_EQ(run({"suite", "period", "dates", "--year", "2003", "--period", "12", "--first", "2003-11-3", "--last",
                   "2003-12-3"})
                  .status,
              1);
    const Result dates = run({"suite", "period", "dates"});
    ASSERT_EQ(dates.output["periods"].size(), 1u);
    EXPECT_EQ(dates.output["periods"][0]["first"], "2003-12-03");
}

// Imports of one file started at once: the look and the posting are one
// transaction, so exactly one of them posts and the others find its lines.
TEST_P(OnEngine, ImportsOfOneFileAtOnceAreOnePosting) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "20030610,货款" + std::to_string(i) + ",1001,\"甲\",CNY,支票-5," + std::to_string(i + 1) + ".00\r\n";
    const std::vector<std::string> args = importArgs(statement("june.csv", text));
    ASSERT_EQ(run(with(args, {"--dry-run"})).status, 0);  // prepared once, before they race
    std::vector<std::string> prepared(args.begin(), args.end());
    prepared.erase(prepared.begin() + 2, prepared.begin() + 4);  // without --format csv
    std::vector<FILE*> running;
    for (int i = 0; i < 4; ++i) running.push_back(start(prepared));
    int posted = 0, refused = 0;
    for (FILE* pipe : running) {
        const Result r = finish(pipe);
        if (r.status == 0 && r.output["posted"] == 5000) ++posted;
        if (r.status == 1 && r.output["check"] == "duplicate" && r.output["count"] == 5000) ++refused;
    }
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(postedLines(), 5000u);
}

INSTANTIATE_TEST_SUITE_P(Engines, OnEngine, brevantor::suite::testing::kEngines,
                         brevantor::suite::testing::engineName);

}  // namespace
