// "scheme propose": the proposal printed without touching anything; with
// --name the scheme saved and the file prepared so that compute runs
// straight after; an existing name refused before anything is written.
#include "../conversion/WorkbookFixtures.h"
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using brevantor::apptest::Result;
using SchemePropose = brevantor::apptest::ProgramFixture;

// An invented corporate export: a preamble, a header, two lines, a 合计 line.
const char* const kStatement =
    "某银行对公账户交易明细\r\n"
    "账号:6222 0210 0011 4477\r\n"
    "\r\n"
    "交易日期,凭证种类,凭证号,摘要,借方发生额,贷方发生额,余额\r\n"
    "20230502,支票,0012,货款,\"1,234.50\",,\"8,765.50\"\r\n"
    "20230517,电汇,0013,利息,,12.00,\"8,777.50\"\r\n"
    "合计,,,,\"1,234.50\",12.00,\r\n";

TEST_F(SchemePropose, PrintsTheProposalAndWritesNothing) {
    const std::string path = statement("明细.csv", kStatement);
    const Result r = run({"scheme", "propose", path});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.output["file"], path);
    EXPECT_EQ(r.output["options"]["format"], "csv");
    EXPECT_EQ(r.output["options"]["header"], true);
    EXPECT_EQ(r.output["options"]["skipLines"], 3);
    EXPECT_EQ(r.output["options"]["sheet"], nullptr);
    EXPECT_EQ(r.output["formulas"]["借方金额"], "trim(F4)");
    EXPECT_EQ(r.output["leftOut"], nlohmann::json::array({3}));
    EXPECT_FALSE(r.output["condition"].get<std::string>().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Schema.ini"));
    EXPECT_EQ(run({"scheme", "list"}).output["schemes"].size(), 1u);
}

TEST_F(SchemePropose, SavesThePreparedSchemeSoThatComputeRunsStraightAfter) {
    const std::string path = statement("明细.csv", kStatement);
    const Result proposed = run({"scheme", "propose", path, "--name", "按文件"});
    ASSERT_EQ(proposed.status, 0) << proposed.output.dump();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Schema.ini"));
    const Result computed = run({"compute", path, "--scheme", "按文件"});
    ASSERT_EQ(computed.status, 0) << computed.output.dump();
    ASSERT_GE(computed.output["lines"].size(), 2u);
    EXPECT_EQ(computed.output["lines"][0],
              nlohmann::json::array({"2023-5-2", "货款", "支票", "0012", "1234.50", "0.00"}));
    EXPECT_EQ(computed.output["lines"][1],
              nlohmann::json::array({"2023-5-17", "利息", "电汇", "0013", "0.00", "12.00"}));
    // The proposed condition is the scheme's: the 合计 line is no line.
    EXPECT_EQ(computed.output["lines"].size(), 2u);
    EXPECT_EQ(computed.output["leftOut"], nlohmann::json::array({3}));
}

TEST_F(SchemePropose, RefusesAnExistingNameBeforeWritingAnything) {
    const std::string path = statement("明细.csv", kStatement);
    ASSERT_EQ(run({"scheme", "add", "Bank1"}).status, 0);
    // The server takes a name in another letter case for the same scheme.
    for (const std::string name : {"Bank1", "bank1"}) {
        const Result r = run({"scheme", "propose", path, "--name", name});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.output["message"], "引入方案“Bank1”已经存在！") << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Schema.ini"));
}

// An inline-string cell of a worksheet.
std::string cell(const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; }

// A cover sheet of the bank's title and account, or one with nothing on it
// at all (no table a proposal could read), is passed over for the statement.
TEST_F(SchemePropose, AWorkbooksStatementSheetIsFoundBehindItsCover) {
    const std::string titled = "<sheetData><row>" + cell("某银行对账单") + "</row><row>" + cell("账号") +
                               cell("6222 0210") + cell("户名") + "</row></sheetData>";
    std::string lines = "<sheetData><row>" + cell("交易日期") + cell("摘要") + cell("借方发生额") +
                        cell("贷方发生额") + "</row>";
    lines += "<row>" + cell("2023-05-02") + cell("货款") + cell("1234.50") + "<c/></row>";
    lines += "<row>" + cell("2023-05-17") + cell("利息") + "<c/>" + cell("12.00") + "</row></sheetData>";
    int n = 0;
    for (const std::string& cover : {titled, std::string("<sheetData/>")}) {
        const std::string name = "工作簿" + std::to_string(++n);
        const std::string workbook = (dir_ / (name + ".xlsx")).string();
        ASSERT_TRUE(brevantor::conversion::testing::writeArchive(
            workbook, brevantor::conversion::testing::workbookParts({{"封面", cover}, {"明细", lines}})));

        const Result r = run({"scheme", "propose", workbook, "--name", name});
        ASSERT_EQ(r.status, 0) << cover << r.output.dump();
        EXPECT_EQ(r.output["options"]["sheet"], "明细");
        EXPECT_EQ(r.output["file"], workbook + ".csv");
        const Result computed = run({"compute", r.output["file"].get<std::string>(), "--scheme", name});
        ASSERT_EQ(computed.status, 0) << computed.output.dump();
        EXPECT_EQ(computed.output["lines"][1], nlohmann::json::array({"2023-5-17", "利息", "", "", "0.00", "12.00"}))
            << computed.output.dump();
    }
}

TEST_F(SchemePropose, WhatIsNoFileIsRefused) {
    std::filesystem::create_directory(dir_ / "folder.csv");
    for (const auto& path : {dir_ / "none.csv", dir_ / "folder.csv"}) {
        const Result r = run({"scheme", "propose", path.string()});
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_EQ(r.output["message"], "无法打开文件!") << path;
    }
}

}  // namespace
