// A workbook's own name on the command line once it has been converted and
// prepared: every command reads the text beside it under the section the
// user made, an import without --format keeps that section, and a workbook
// changed after its text was written is refused rather than read as the
// old text.
#include "ProgramFixture.h"
#include "../conversion/WorkbookFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brevantor::apptest::Result;
using PreparedWorkbook = brevantor::apptest::ProgramFixture;

std::string cell(const std::string& text) {
    return "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
}

std::string sheetRow(const std::vector<std::string>& values) {
    std::string row = "<row>";
    for (const auto& value : values) row += cell(value);
    return row + "</row>";
}

// A title row, a header of seven columns and two lines the demo scheme
// imports; the sheet 明细 follows a cover sheet.
void writeWorkbook(const fs::path& path) {
    const std::string sheet =
        "<sheetData>" + sheetRow({"交易明细"}) +
        sheetRow({"日期", "摘要", "账号", "对方", "币种", "结算", "金额"}) +
        sheetRow({"20030610", " 货款 ", "1001", "甲公司", "CNY", "支票-5", "100.00"}) +
        sheetRow({"20030611", "房租", "1001", "乙公司", "CNY", "电汇-7", "-50.00"}) + "</sheetData>";
    ASSERT_TRUE(brevantor::conversion::testing::writeArchive(
        path.string(), brevantor::conversion::testing::workbookParts({{"封面", "<sheetData/>"}, {"明细", sheet}})));
}

std::string fileText(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

std::vector<std::string> importOf(const std::string& path, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"import", path,     "--scheme", "工行标准", "--account", "1001",
                                     "--year", "2003", "--period", "6",        "--dry-run"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(PreparedWorkbook, EveryCommandReadsTheTextBesideItUnderTheUsersSection) {
    const fs::path workbook = dir_ / "today.xlsx";
    writeWorkbook(workbook);
    const std::string book = workbook.string();
    const std::string text = (dir_ / "today.xlsx.csv").string();

    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case readers[] = {
        {"file read", {"file", "read", book}},
        {"compute", {"compute", book, "--scheme", "工行标准"}},
        {"formula eval", {"formula", "eval", "--file", book, "--row-number", "2", "trim(F1)"}},
    };

    // Before the workbook is prepared each names the command that prepares it.
    for (const Case& c : readers) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.output["check"], "not prepared") << c.name;
        EXPECT_NE(r.output["message"].get<std::string>().find("brevantor file prepare " + book), std::string::npos)
            << c.name << ": " << r.output["message"];
    }

    ASSERT_EQ(run({"file", "prepare", book, "--format", "csv", "--header", "--skip-lines", "1", "--sheet", "明细"}).status,
              0);
    const std::string section = fileText(dir_ / "Schema.ini");

    // Each answers as it does for the text itself.
    for (const Case& c : readers) {
        std::vector<std::string> onText = c.args;
        for (auto& arg : onText)
            if (arg == book) arg = text;
        const Result byBook = run(c.args);
        EXPECT_EQ(byBook.status, 0) << c.name << ": " << byBook.output;
        EXPECT_EQ(byBook.output, run(onText).output) << c.name;
    }
    EXPECT_EQ(run(readers[2].args).output["text"], "房租");

    // Imports without --format keep the section: the header and the title
    // line are not read as lines.
    for (const auto& more : {std::vector<std::string>{}, std::vector<std::string>{"--sheet", "明细"}}) {
        const Result r = run(importOf(book, more));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output["checked"], 2) << r.output;
        EXPECT_EQ(fileText(dir_ / "Schema.ini"), section);
    }

    // A workbook changed after its text: refused, not read as the old text.
    fs::last_write_time(workbook, fs::last_write_time(text) + std::chrono::seconds(5));
    for (const Case& c : readers) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.output["check"], "converted text old") << c.name;
    }
    EXPECT_EQ(run(importOf(book, {})).output["check"], "converted text old");
    // Converting it again (--sheet) is asked for, and reads it afresh.
    EXPECT_EQ(run(importOf(book, {"--sheet", "明细"})).output["checked"], 2);
}

}  // namespace
