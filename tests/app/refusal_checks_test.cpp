// Every refusal of the command line names the check a script matches by:
// the statement reader's refusals by their kinds, a file that cannot be
// prepared, a workbook that cannot be converted, a row the file does not
// have, a file without its section (with the command that prepares it), the
// suite's own rules, a store that cannot be used, and a failure no command
// foresaw.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
// The fixture's runs, each with the store a case names in place of the
// test's own where it names one.
class RefusalChecks : public brevantor::apptest::ProgramFixture {
protected:
    std::string storeUrl() const override { return store_.empty() ? ProgramFixture::storeUrl() : store_; }
    std::string store_;
};

TEST_F(RefusalChecks, EachRefusalNamesItsCheck) {
    const std::string line = "20030610, 货款 ,1001,\"甲\",CNY,支票-5,100.00\r\n";
    const std::string good = statement("good.csv", line);
    const std::string quote = statement("quote.csv", line);
    const std::string nul = statement("nul.csv", line);
    for (const std::string& path : {quote, nul, good})
        ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0) << path;
    // Prepared, then changed into what the reader refuses.
    statement("quote.csv", line + "20030611,\"房租\r\n");
    statement("nul.csv", line + std::string("20030611,a\0b\r\n", 14));
    const std::string unprepared = statement("unprepared.csv", line);
    const std::string broken = statement("broken.xlsx", "PK\x03\x04 not really");
    const std::string store = storeUrl();
    const std::string copy = (dir_ / "copy.db").string();
    ASSERT_EQ(run({"suite", "copy", "--from", store, "--to", copy}).status, 0);
    const std::string missingStore = (dir_ / "typo" / "suite.db").string();
    struct Case {
        std::vector<std::string> args;
        const char* check;
        std::string inMessage = {};  // a part the message must hold
        std::string store = {};      // the --store of the run, when not the test's own
    };
    const Case cases[] = {
        {{"file", "read", quote}, "unclosed quote"},
        {{"compute", quote, "--scheme", "工行标准"}, "unclosed quote"},
        {{"file", "read", nul}, "nul character"},
        {{"file", "prepare", dir_.string(), "--format", "csv"}, "not a text file"},
        {{"file", "prepare", broken, "--format", "csv"}, "workbook"},
        {{"formula", "eval", "--file", good, "--row-number", "2", "F0"}, "row number"},
        {{"file", "read", unprepared}, "not prepared", "brevantor file prepare " + unprepared},
        {{"compute", unprepared, "--scheme", "工行标准"}, "not prepared", "brevantor file prepare " + unprepared},
        {{"formula", "eval", "--file", unprepared, "F0"}, "not prepared", "brevantor file prepare " + unprepared},
        // A proposal reads the file as the other commands do.
        {{"scheme", "propose", (dir_ / "absent.csv").string()}, "cannot open"},
        {{"scheme", "propose", dir_.string()}, "not a text file"},
        {{"scheme", "propose", statement("open.csv", "a,\"b\r\n")}, "unclosed quote"},
        {{"scheme", "propose", broken}, "workbook"},
        {{"scheme", "propose", good, "--name", "工行标准"}, "scheme exists", "工行标准"},
        // The suite's own rules, each with the command that shows the way on.
        {{"suite", "settlement-type", "add", "--id", "99", "--name", "支票"}, "settlement type exists",
         "brevantor suite settlement-type list"},
        {{"suite", "period", "set", "--year", "2003", "--period", "13"}, "period", "--count"},
        {{"suite", "period", "set", "--year", "2003", "--period", "1", "--count", "0"}, "period count"},
        {{"suite", "user", "set", "\t"}, "user"},
        {{"suite", "copy", "--from", store, "--to", store}, "same store"},
        {{"suite", "copy", "--from", store, "--to", copy}, "store not empty"},
        // A store that cannot be used, whichever command opens it.
        {{"suite", "account", "list"}, "store", "brevantor suite init", missingStore},
        {{"scheme", "propose", good, "--name", "新方案"}, "store", "brevantor suite init", missingStore},
        {{"scheme", "list"}, "store", good, good},
        {{"suite", "copy", "--from", missingStore, "--to", (dir_ / "other.db").string()}, "store",
         "brevantor suite init"},
        {{"suite", "copy", "--from", store, "--to", good}, "store", good},
    };
    for (const Case& c : cases) {
        store_ = c.store;
        const Result r = run(c.args);
        const std::string what = c.args[0] + " " + c.args[1];
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.output["ok"], false) << what;
        EXPECT_EQ(r.output["check"], c.check) << what << ": " << r.output;
        EXPECT_NE(r.output.value("message", "").find(c.inMessage), std::string::npos) << what << ": " << r.output;
    }
}

// A store whose table of lines is gone fails in a way no command foresaw:
// the answer still names a check, the generic one of the suite's failures.
TEST_F(RefusalChecks, AnUnforeseenFailureOfTheSuiteNamesTheGenericCheck) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeUrl().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE statement_lines", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string file = statement("june.csv", "20030610,货款,1001,\"甲\",CNY,支票-5,100.00\r\n");
    const std::vector<std::vector<std::string>> commands{
        {"lines", "list", "--account", "1001", "--year", "2003", "--period", "6"},
        importArgs(file),
    };
    for (const auto& command : commands) {
        const Result r = run(command);
        EXPECT_EQ(r.status, 1) << command[0];
        EXPECT_EQ(r.output["ok"], false) << command[0];
        EXPECT_EQ(r.output["check"], "suite failure") << command[0] << ": " << r.output;
    }
}

}  // namespace
