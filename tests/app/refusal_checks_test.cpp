// Every refusal of the command line names the check a script matches by:
// the statement reader's refusals by their kinds, a file that cannot be
// prepared, a workbook that cannot be converted, a row the file does not
// have, a file without its section (with the command that prepares it).
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using RefusalChecks = brevantor::apptest::ProgramFixture;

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
    struct Case {
        std::vector<std::string> args;
        const char* check;
        std::string inMessage = {};  // a part the message must hold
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
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        const std::string what = c.args[0] + " " + c.args[1];
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.output["ok"], false) << what;
        EXPECT_EQ(r.output["check"], c.check) << what << ": " << r.output;
        EXPECT_NE(r.output["message"].get<std::string>().find(c.inMessage), std::string::npos) << what;
    }
}

}  // namespace
