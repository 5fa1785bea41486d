// The names of the suite's data given on the command line are taken as the
// name prompt takes a scheme's: without the spaces at their ends, so that a
// stray blank in a script does not make an account or a settlement type
// that no line matches. (A name of spaces only is wrong usage; see the
// usage table.)
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using SuiteNames = brevantor::apptest::ProgramFixture;

TEST_F(SuiteNames, AreStoredWithoutTheSpacesAtTheirEnds) {
    struct Case {
        std::vector<std::string> add, list;
        const char* listKey;  // the array of the listing
        const char* field;    // the field the name is stored in
        int id;
        const char* stored;
    };
    const Case cases[] = {
        {{"suite", "account", "add", "--id", "1007", "--number", " 1002.07 ", "--name", "  农行新区支行 "},
         {"suite", "account", "list"}, "accounts", "FName", 1007, "农行新区支行"},
        {{"suite", "account", "add", "--id", "1008", "--number", " 1002.08 ", "--name", "农行"},
         {"suite", "account", "list"}, "accounts", "FNumber", 1008, "1002.08"},
        {{"suite", "settlement-type", "add", "--id", "9", "--name", " 汇票  "},
         {"suite", "settlement-type", "list"}, "settlementTypes", "FName", 9, "汇票"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.add).status, 0) << c.stored;
        const Result listed = run(c.list);
        ASSERT_EQ(listed.status, 0);
        bool found = false;
        for (const auto& row : listed.output[c.listKey]) {
            if (row["FItemID"] != c.id) continue;
            found = true;
            EXPECT_EQ(row[c.field], c.stored) << listed.output;
        }
        EXPECT_TRUE(found) << c.stored << ": " << listed.output;
    }
}

}  // namespace
