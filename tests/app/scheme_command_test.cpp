// Every "scheme" command finds a scheme by its name as typed, as compute and
// import do; a name in another letter case is refused and changes nothing.
// Spaces at the ends of a name are no part of it, as in the name prompt.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    EXPECT_EQ(run({"scheme", "delete", "t1"}).output["message"],
              "引入方案“t1”不存在！请运行 brevantor scheme list 查看已有的方案。");
    EXPECT_EQ(run({"scheme", "add", "t1"}).output["message"], "引入方案“T1”已经存在！");
    const Result list = run({"scheme", "list"});
    ASSERT_EQ(list.status, 0);
    std::vector<std::string> names;
    for (const auto& scheme : list.output["schemes"]) names.push_back(scheme["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"工行标准", "T1"}));
    EXPECT_EQ(run({"scheme", "delete", "T1"}).status, 0);
}

std::vector<std::string> schemeNames(const Result& list) {
    std::vector<std::string> names;
    for (const auto& scheme : list.output["schemes"]) names.push_back(scheme["name"]);
    return names;
}

TEST_F(SchemeCommand, SpacesAroundANameAreNoPartOfIt) {
    ASSERT_EQ(run({"scheme", "add", " 乙方案  "}).status, 0);
    EXPECT_EQ(schemeNames(run({"scheme", "list"})), (std::vector<std::string>{"工行标准", "乙方案"}));
    EXPECT_EQ(run({"scheme", "set", "乙方案 ", "摘要", "trim(F1)"}).status, 0);
    EXPECT_EQ(run({"scheme", "copy", " 乙方案", " 丙 "}).status, 0);
    EXPECT_EQ(run({"scheme", "add", "丙 "}).output["message"], "引入方案“丙”已经存在！");
    EXPECT_EQ(run({"scheme", "delete", "  丙"}).status, 0);
    EXPECT_EQ(schemeNames(run({"scheme", "list"})), (std::vector<std::string>{"工行标准", "乙方案"}));

    // compute finds the scheme the same way, and names a missing one in quotes.
    const auto statement = dir_ / "june.csv";
    std::filesystem::copy_file(BREVANTOR_SAMPLES "/bank-statement-2003-06.csv", statement);
    ASSERT_EQ(run({"file", "prepare", statement.string(), "--format", "csv"}).status, 0);
    const Result trimmed = run({"compute", statement.string(), "--scheme", " 工行标准 ", "--summary"});
    EXPECT_EQ(trimmed.status, 0) << trimmed.output;
    EXPECT_EQ(trimmed.output, run({"compute", statement.string(), "--scheme", "工行标准", "--summary"}).output);
    const Result missing = run({"compute", statement.string(), "--scheme", "丁 "});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output["message"], "引入方案“丁”不存在！请运行 brevantor scheme list 查看已有的方案。");
    EXPECT_EQ(missing.output["check"], "scheme");
}

// A refusal of a scheme command names its check, and where there is one the
// next step; the store is left as it was.
TEST_F(SchemeCommand, RefusalsNameTheirCheckAndTheNextStep) {
    ASSERT_EQ(run({"scheme", "add", "T1"}).status, 0);
    const std::string before = run({"scheme", "list"}).output.dump();
    struct Case {
        std::vector<std::string> args;
        const char* check;
        std::string message;
    };
    const std::string listStep = "请运行 brevantor scheme list 查看已有的方案。";
    const Case cases[] = {
        {{"scheme", "add", "t1"}, "scheme exists", "引入方案“T1”已经存在！"},
        {{"scheme", "copy", "工行标准", "T1"}, "scheme exists", "引入方案“T1”已经存在！"},
        {{"scheme", "copy", "无", "T2"}, "scheme", "引入方案“无”不存在！" + listStep},
        {{"scheme", "delete", "无"}, "scheme", "引入方案“无”不存在！" + listStep},
        {{"scheme", "set", "无", "日期", "F0"}, "scheme", "引入方案“无”不存在！" + listStep},
        {{"scheme", "set", "T1", "日子", "F0"}, "field",
         "引入方案“T1”中没有“日子”一列！目标字段是：日期、摘要、结算方式、结算号、借方金额、贷方金额。"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.output["check"], c.check) << c.args[1] << ": " << r.output;
        EXPECT_EQ(r.output["message"], c.message) << c.args[1];
    }
    EXPECT_EQ(run({"scheme", "list"}).output.dump(), before);
}

}  // namespace
