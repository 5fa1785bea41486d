// Every "scheme" command finds a scheme by its name as typed, as compute and
// import do; a name in another letter case is refused and changes nothing.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;
using SchemeCommand = brevantor::apptest::ProgramFixture;

TEST_F(SchemeCommand, FindsASchemeByItsNameAsTyped) {
    ASSERT_EQ(run({"scheme", "add", "T1"}).status, 0);
    const std::vector<std::vector<std::string>> refused = {
        {"scheme", "delete", "t1"},
        {"scheme", "copy", "t1", "T2"},
        {"scheme", "set", "t1", "摘要", "trim(F1)"},
        {"scheme", "add", "t1"},
    };
    for (const auto& args : refused) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.output["ok"], false) << args[1];
    }
    EXPECT_EQ(run({"scheme", "delete", "t1"}).output["message"], "引入方案“t1”不存在！");
    EXPECT_EQ(run({"scheme", "add", "t1"}).output["message"], "引入方案“T1”已经存在！");
    const Result list = run({"scheme", "list"});
    ASSERT_EQ(list.status, 0);
    std::vector<std::string> names;
    for (const auto& scheme : list.output["schemes"]) names.push_back(scheme["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"工行标准", "T1"}));
    EXPECT_EQ(run({"scheme", "delete", "T1"}).status, 0);
}

}  // namespace
