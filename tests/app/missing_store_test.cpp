// A store that is not there is refused ("check":"store") by every command but
// suite init (and the target of suite copy), which alone create one: a mistyped --store makes
// no directory, no file and no empty store. On PostgreSQL a store that is not
// there is a database without the suite's tables.
#include "ProgramFixture.h"
#include "TestStores.h"

#include "suite/StoreUrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using brevantor::suite::StoreUrl;
using brevantor::suite::testing::Engine;
using brevantor::suite::testing::TestStore;
namespace fs = std::filesystem;

class MissingStore : public brevantor::apptest::ProgramFixture, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        // The fixture's own store is made as usual; the runs below name the
        // missing one.
        ProgramFixture::SetUp();
        missing_ = std::make_unique<TestStore>(GetParam());
        BREVANTOR_SKIP_WITHOUT(*missing_);
        if (GetParam() == Engine::SQLite) missing_url_ = (dir_ / "typo" / "suite.db").string();
        else missing_url_ = missing_->url().toStdString();  // a database, empty
        const StoreUrl url = StoreUrl::parse(QString::fromStdString(missing_url_));
        named_ = (GetParam() == Engine::SQLite ? url.path : url.shownText()).toStdString();
    }
    std::string storeUrl() const override { return missing_url_.empty() ? ProgramFixture::storeUrl() : missing_url_; }

    std::string refusal() const { return "存储" + named_ + "不存在，请先运行 brevantor suite init"; }
    void expectNothingMade() const {
        if (GetParam() == Engine::SQLite) {
            EXPECT_FALSE(fs::exists(dir_ / "typo"));
        }
    }

    std::unique_ptr<TestStore> missing_;
    std::string missing_url_, named_;
};

TEST_P(MissingStore, EveryCommandButInitRefusesItAndMakesNothing) {
    const std::string file = statement("june.csv", "20030610,货款,1001,\"甲\",CNY,支票-5,100.00\r\n");
    const std::vector<std::vector<std::string>> commands{
        {"import", file, "--format", "csv", "--scheme", "工行标准", "--account", "1001", "--year", "2003", "--period", "6"},
        {"compute", file, "--scheme", "工行标准"},
        {"scheme", "list"},
        {"scheme", "add", "新方案"},
        {"scheme", "set", "新方案", "摘要", "trim(F1)"},
        {"lines", "list", "--account", "1001", "--year", "2003", "--period", "6"},
        {"posting", "list"},
        {"posting", "undo", "1"},
        {"suite", "account", "add", "--id", "7", "--number", "7", "--name", "七"},
        {"suite", "account", "list"},
        {"suite", "settlement-type", "list"},
        {"suite", "period", "set", "--year", "2003", "--period", "6"},
        {"suite", "period", "dates", "--year", "2003"},
        {"suite", "user", "set", "甲"},
        {"scheme", "propose", file, "--name", "提议"},
    };
    ASSERT_EQ(run({"file", "prepare", file, "--format", "csv"}).status, 0);
    for (const std::vector<std::string>& command : commands) {
        const Result r = run(command);
        EXPECT_EQ(r.status, 1) << command[0] << " " << command[1];
        EXPECT_EQ(r.output["message"], refusal()) << command[0] << " " << command[1];
        EXPECT_EQ(r.output["check"], "store") << command[0] << " " << command[1];
        expectNothingMade();
    }

    // suite init makes it, and then it serves.
    ASSERT_EQ(run({"suite", "init", "--demo"}).status, 0);
    const Result listed = run({"scheme", "list"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.output["ok"], true);
}

TEST_P(MissingStore, CopyRefusesAMissingSourceAndMakesTheTarget) {
    const Result refused = run({"suite", "copy", "--from", missing_url_, "--to", (dir_ / "copy.db").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output["message"], refusal());
    EXPECT_EQ(refused.output["check"], "store");
    expectNothingMade();
    EXPECT_FALSE(fs::exists(dir_ / "copy.db"));

    const Result copied = run({"suite", "copy", "--from", ProgramFixture::storeUrl(), "--to", missing_url_});
    EXPECT_EQ(copied.status, 0);
    EXPECT_EQ(copied.output["ok"], true);
    EXPECT_EQ(run({"suite", "account", "list"}).status, 0);
}

// An SQLite file of no bytes is an empty database, not a store; it stays as
// it was.
TEST_P(MissingStore, AFileOfNoBytesIsNoStore) {
    if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a file is an SQLite store's";
    missing_url_ = statement("empty.db", "");
    named_ = missing_url_;
    const Result r = run({"scheme", "list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output["message"], refusal());
    EXPECT_EQ(fs::file_size(missing_url_), 0u);
}

INSTANTIATE_TEST_SUITE_P(Engines, MissingStore, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& param) {
                             return param.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
