// "import --dry-run" answers what the real run answers: each refusal, the
// suite's own included, is run both ways and the answers compared; a dry run
// never leaves a line behind.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using DryRun = brevantor::apptest::ProgramFixture;

const char* const kLine = "20030610, 货款 ,1001,\"甲,乙\",CNY,支票-5,100.00\r\n";

struct RefusalCase {
    const char* name;
    std::string file;             // the statement's text
    std::vector<std::string> at;  // pairs of (option, value) put in place of the defaults
};

TEST_F(DryRun, RefusesWhatTheRealRunRefuses) {
    const std::string good = std::string(kLine) + kLine;
    const RefusalCase cases[] = {
        {"unknown account", good, {"--account", "9999"}},
        {"period beyond the year's", good, {"--period", "13"}},
        {"date outside the period", good + "20030710,x,1,y,CNY,支票-1,5\r\n", {}},
        {"unknown settlement type", good + "20030610,x,1,y,CNY,网银-1,5\r\n", {}},
        {"no amount", good + "20030610,x,1,y,CNY,支票-1,0\r\n", {}},
    };
    for (const RefusalCase& c : cases) {
        std::vector<std::string> args = importArgs(statement("case.csv", c.file));
        for (std::size_t i = 0; i + 1 < c.at.size(); i += 2)
            for (std::size_t k = 0; k + 1 < args.size(); ++k)
                if (args[k] == c.at[i]) args[k + 1] = c.at[i + 1];
        std::vector<std::string> dryArgs = args;
        dryArgs.push_back("--dry-run");
        const Result dry = run(dryArgs);
        const Result real = run(args);
        EXPECT_EQ(dry.status, 1) << c.name;
        EXPECT_EQ(dry.status, real.status) << c.name;
        EXPECT_EQ(dry.output, real.output) << c.name;
        EXPECT_EQ(dry.output["ok"], false) << c.name;
        EXPECT_EQ(postedLines(), 0u) << c.name;
    }
}

TEST_F(DryRun, CountsWhatTheRealRunPostsAndKeepsNothing) {
    std::vector<std::string> args = importArgs(statement("june.csv", std::string(kLine) + kLine + kLine));
    std::vector<std::string> dryArgs = args;
    dryArgs.push_back("--dry-run");
    const Result dry = run(dryArgs);
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.output, (nlohmann::json{{"ok", true}, {"checked", 3}}));
    EXPECT_EQ(postedLines(), 0u);
    const Result real = run(args);
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(real.output["posted"], dry.output["checked"]);
    EXPECT_EQ(postedLines(), 3u);
}

}  // namespace
