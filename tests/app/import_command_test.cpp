// The scripted import end to end: "brevantor import" on the sample statement
// and on statements with a bad line, against a store of its own. A refused
// posting must leave the store exactly as it was.
#include "ProgramFixture.h"
#include "../conversion/WorkbookFixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brevantor::apptest::Result;
using ImportCommand = brevantor::apptest::ProgramFixture;
using brevantor::apptest::quoted;

const char* const kGoodLine = "20030610, 货款 ,1001,\"甲,乙\",CNY,支票-5,100.00\r\n";

// A decimal text ("-1234.5") in ten-thousandths.
long long tenThousandths(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    fraction.resize(4, '0');
    const long long units = std::stoll(digits.substr(0, point)) * 10000 + std::stoll(fraction);
    return negative ? -units : units;
}

}  // namespace

TEST_F(ImportCommand, PostsTheSampleStatement) {
    fs::copy_file(fs::path(BREVANTOR_SAMPLES) / "bank-statement-2003-06.csv", dir_ / "june.csv");
    const Result r = run(importArgs((dir_ / "june.csv").string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output["posted"], 12);
    EXPECT_EQ(r.output["message"], "引入数据完毕，共引入了 12 条银行对账单数据！");
    EXPECT_EQ(postedLines(), 12u);
    const Result summary = run({"compute", (dir_ / "june.csv").string(), "--scheme", "工行标准", "--summary"});
    EXPECT_EQ(summary.status, 0);
    EXPECT_EQ(summary.output["lines"], 12);
}

// An account or a period the store does not have: the suite's message with
// the command that helps, and the check a script matches by, on the dry run
// too; nothing is posted.
TEST_F(ImportCommand, RefusedTargetNamesItsCheckAndTheNextStep) {
    const std::string path = statement("june.csv", kGoodLine);
    struct Case {
        const char* name;
        int field;  // the argument of importArgs changed
        const char* value;
        const char* check;
        std::string message;
    };
    const Case cases[] = {
        {"period", 11, "99", "period", "期间 2003年99期 不存在。请运行 brevantor suite period dates --year 2003 查看这一年度的期间。"},
        {"account", 7, "9999", "account",
         "银行账户（FItemID=9999）不存在，没有引入任何数据！请运行 brevantor suite account list 查看银行账户。"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = importArgs(path);
        args[static_cast<std::size_t>(c.field)] = c.value;
        for (const bool dry : {false, true}) {
            if (dry) args.push_back("--dry-run");
            const Result r = run(args);
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.output["check"], c.check) << c.name;
            EXPECT_EQ(r.output["message"], c.message) << c.name;
        }
    }
    EXPECT_EQ(postedLines(), 0u);
}

// A bad line anywhere refuses the whole posting with the dialog's message,
// followed by the next step where there is one, and changes nothing in the
// store.
TEST_F(ImportCommand, RefusedLineLeavesTheStoreAsItWas) {
    ASSERT_EQ(run(importArgs(statement("first.csv", kGoodLine))).status, 0);
    ASSERT_EQ(postedLines(), 1u);
    struct Case {
        std::string badLine;
        std::string reason;
        std::string check, field, value;  // what a script acts on
        std::string step = {};              // after the dialog's message
    };
    const Case cases[] = {
        {"20030710,x,1,y,CNY,支票-1,5\r\n", "2003年6期的日期范围是：2003-6-1 至 2003-6-30 ！", "period date", "日期",
         "2003-7-10", "请用 --year 和 --period 选择这一行日期所在的期间。"},
        {"20030610,x,1,y,CNY,本票-1,5\r\n", "结算方式不存在！", "settlement type", "结算方式", "本票",
         "请运行 brevantor suite settlement-type add --id 编号 --name 本票 添加这种结算方式。"},
        {"20030610,x,1,y,CNY,网银-1,5\r\n", "结算方式不存在！", "settlement type", "结算方式", "网银",
         "请运行 brevantor suite settlement-type add --id 编号 --name 网银 添加这种结算方式。"},
        {"20030610,x,1,y,CNY,支票-1,0\r\n", "必须有借方金额或贷方金额！", "amount missing", "借方金额", "0.00"},
        // Amounts no cell holds, named by the file's own text: beyond the
        // currency range (shown as -1), beyond the column's twelve digits
        // (shown empty), in any form.
        {"20030610,x,1,y,CNY,支票-1,1000000000000000\r\n", "借方金额超出范围！", "amount out of range", "借方金额",
         "1000000000000000"},
        {"20030610,x,1,y,CNY,支票-1,99999999999999999999\r\n", "借方金额超出范围！", "amount out of range",
         "借方金额", "99999999999999999999"},
        {"20030610,x,1,y,CNY,支票-1,1234567890123.00\r\n", "借方金额超出范围！", "amount out of range", "借方金额",
         "1234567890123.00"},
        {"20030610,x,1,y,CNY,支票-1,\"1,234,567,890,123\"\r\n", "借方金额超出范围！", "amount out of range",
         "借方金额", "1,234,567,890,123"},
        {"20030610,x,1,y,CNY,支票-1,-1234567890123\r\n", "贷方金额超出范围！", "amount out of range", "贷方金额",
         "1234567890123"},
    };
    for (const Case& c : cases) {
        const std::string path = statement("bad.csv", std::string(kGoodLine) + c.badLine + kGoodLine);
        const Result r = run(importArgs(path));
        EXPECT_EQ(r.status, 1) << c.reason;
        EXPECT_EQ(r.output["line"], 2) << c.reason;
        EXPECT_EQ(r.output["message"], "第 2 行数据不正确，不能引入！\r\n\r\n" + c.reason + c.step);
        EXPECT_EQ(r.output["check"], c.check);
        EXPECT_EQ(r.output["field"], c.field);
        EXPECT_EQ(r.output["value"], c.value);
        EXPECT_EQ(postedLines(), 1u) << c.reason;
    }
}

// compute shows a line whose amount no cell holds as the grid shows it (the
// cell empty) and goes on to the end of the file.
TEST_F(ImportCommand, ComputeShowsALineWhoseAmountNoCellHolds) {
    const std::string path =
        statement("wide.csv", std::string(kGoodLine) + "20030611,x,1,y,CNY,支票-2,1234567890123.00\r\n" + kGoodLine);
    ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    const Result r = run({"compute", path, "--scheme", "工行标准"});
    ASSERT_EQ(r.status, 0) << r.output.dump();
    ASSERT_EQ(r.output["lines"].size(), 3u);
    EXPECT_EQ(r.output["lines"][1][4], "");
    EXPECT_EQ(r.output["lines"][1][5], "0.00");
    EXPECT_EQ(r.output["lines"][2][4], "100.00");
    const Result summary = run({"compute", path, "--scheme", "工行标准", "--summary"});
    EXPECT_EQ(summary.output["lines"], 3);
    EXPECT_EQ(summary.output["debit"], "200.00");
}

// compute --summary gives the line count and the totals of the amounts the
// lines show, to the last decimal, for amounts of every shape a cell holds.
TEST_F(ImportCommand, SummaryTotalsAreTheSumsOfTheShownAmounts) {
    std::string text;
    for (const char* amount : {"100.00", "-0.01", "1234.5", "7", "-88.885", "0", "12.345", "999999999999.99",
                               "-999999999999.99", "-3", "0.004", "-1234567.89"})
        text += std::string("20030610, 货款 ,1001,\"甲,乙\",CNY,支票-5,") + amount + "\r\n";
    const std::string path = statement("amounts.csv", text);
    ASSERT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
    const Result lines = run({"compute", path, "--scheme", "工行标准"});
    ASSERT_EQ(lines.status, 0);
    long long debit = 0, credit = 0;
    for (const auto& line : lines.output["lines"]) {
        debit += tenThousandths(line[4].get<std::string>());
        credit += tenThousandths(line[5].get<std::string>());
    }
    const Result summary = run({"compute", path, "--scheme", "工行标准", "--summary"});
    ASSERT_EQ(summary.status, 0);
    EXPECT_EQ(summary.output["lines"], 12);
    EXPECT_EQ(tenThousandths(summary.output["debit"].get<std::string>()), debit);
    EXPECT_EQ(tenThousandths(summary.output["credit"].get<std::string>()), credit);
    EXPECT_NE(debit, 0);
    EXPECT_NE(credit, 0);
}

// A file without data lines is refused as the dialog refuses to compute it,
// for a real posting and a dry run alike, whatever --duplicates says, and
// no posting of no lines is recorded.
TEST_F(ImportCommand, AFileWithoutDataLinesIsRefusedAndRecordsNoPosting) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    } cases[] = {
        {"empty", "", {}},
        {"blank lines", "\r\n\r\n\n", {}},
        {"only a header", "日期,摘要,账号,户名,币种,结算,金额\r\n", {"--header"}},
    };
    const nlohmann::json refusal = {{"ok", false}, {"message", "文件中没有任何数据！"}, {"check", "empty"}};
    for (const auto& c : cases) {
        std::vector<std::string> args = importArgs(statement(std::string(c.name) + ".csv", c.text));
        args.insert(args.end(), c.options.begin(), c.options.end());
        for (const std::vector<std::string>& more :
             {std::vector<std::string>{}, {"--dry-run"}, {"--duplicates", "skip"}, {"--duplicates", "post"}}) {
            std::vector<std::string> withMore = args;
            withMore.insert(withMore.end(), more.begin(), more.end());
            const Result r = run(withMore);
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.output, refusal) << c.name;
        }
    }
    const Result postings = run({"posting", "list"});
    ASSERT_EQ(postings.status, 0);
    EXPECT_TRUE(postings.output["postings"].empty()) << postings.output.dump();
}

TEST_F(ImportCommand, DryRunAndRefusalsOfTheRoad) {
    const std::string path = statement("june.csv", std::string(kGoodLine) + kGoodLine);
    std::vector<std::string> args = importArgs(path);
    args.push_back("--dry-run");
    const Result dry = run(args);
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.output["checked"], 2);
    EXPECT_EQ(postedLines(), 0u);

    std::vector<std::string> unknownAccount = importArgs(path);
    unknownAccount[7] = "4242";
    EXPECT_EQ(run(unknownAccount).status, 1);
    std::vector<std::string> unknownScheme = importArgs(path);
    unknownScheme[5] = "无此方案";
    EXPECT_EQ(run(unknownScheme).status, 1);
    std::vector<std::string> badFormat = importArgs(path);
    badFormat[3] = "xml";
    EXPECT_EQ(run(badFormat).status, 2);
    EXPECT_EQ(postedLines(), 0u);
}

// A bank's export as it comes, GBK text with three lines before the header:
// import with --skip-lines and --encoding posts exactly its rows, and the
// options refuse what is not a choice with wrong usage.
TEST_F(ImportCommand, LinesBeforeTheHeaderAndAChosenEncoding) {
    std::ifstream sample(fs::path(BREVANTOR_SAMPLES) / "bank-statement-2003-06.csv", std::ios::binary);
    const std::string rows((std::istreambuf_iterator<char>(sample)), {});
    const std::string utf8 = "账号:1001234567890\r\n期间:2003年6月\r\n交易明细\r\n日期,摘要,账号,户名,币种,结算,金额\r\n" + rows;
    // GB18030 through the program's own converter would hide a fault; the
    // system's iconv program makes the fixture.
    const std::string utf8Path = statement("utf8.csv", utf8);
    const std::string path = (dir_ / "gbk.csv").string();
    ASSERT_EQ(std::system(("iconv -f UTF-8 -t GB18030 " + quoted(utf8Path) + " > " + quoted(path)).c_str()), 0);

    std::vector<std::string> args = importArgs(path);
    for (const char* option : {"--header", "--skip-lines", "3", "--encoding", "GB18030", "--dry-run"}) args.push_back(option);
    Result r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output["checked"], 12);

    // UTF-8 chosen for the GBK file: refused with the first line that is not UTF-8.
    args[args.size() - 2] = "utf-8";
    r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output["message"], "文件" + path + "第1行含有不是UTF-8编码的字节,无法读入!");

    for (const char* skip : {"1001", "-1", "2.5", "x"})
        EXPECT_EQ(run({"file", "prepare", path, "--format", "csv", "--skip-lines", skip}).status, 2) << skip;
    EXPECT_EQ(run({"file", "prepare", path, "--format", "csv", "--encoding", "big5"}).status, 2);
    EXPECT_EQ(run({"import", path, "--scheme", "工行标准", "--account", "1001", "--year", "2003", "--period", "6",
                   "--skip-lines", "3"})
                  .status,
              2);  // like --header, only with --format
    EXPECT_EQ(postedLines(), 0u);
}

// A workbook on the command line: the sheet given by --sheet becomes the
// text beside the workbook, prepared as csv with the reading options, and
// imports as the same rows in text would.
TEST_F(ImportCommand, ExcelWorkbook) {
    const std::string sample = (dir_ / "sample.csv").string();
    fs::copy_file(fs::path(BREVANTOR_SAMPLES) / "bank-statement-2003-06.csv", sample);
    ASSERT_EQ(run({"file", "prepare", sample, "--format", "csv"}).status, 0);
    const Result rows = run({"file", "read", sample});
    ASSERT_EQ(rows.status, 0);
    // The sample's rows as inline strings, under a title row and a header.
    auto cell = [](const std::string& text) {
        std::string escaped;
        for (char c : text) escaped += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
        return "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">" + escaped + "</t></is></c>";
    };
    std::string sheet = "<sheetData><row>" + cell("交易明细") + "</row><row>" + cell("日期") + cell("摘要") + "</row>";
    for (const auto& row : rows.output["rows"]) {
        sheet += "<row>";
        for (const auto& value : row) sheet += value.is_null() ? std::string("<c/>") : cell(value.get<std::string>());
        sheet += "</row>";
    }
    sheet += "</sheetData>";
    const std::string workbook = (dir_ / "june.xlsx").string();
    ASSERT_TRUE(brevantor::conversion::testing::writeArchive(
        workbook, brevantor::conversion::testing::workbookParts({{"封面", "<sheetData/>"}, {"明细", sheet}})));

    Result r = run({"file", "prepare", workbook, "--format", "csv", "--header", "--skip-lines", "1", "--sheet", "明细"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output["columns"], 2);  // the header's two columns
    EXPECT_EQ(r.output["file"], (dir_ / "june.xlsx.csv").string());
    r = run({"file", "prepare", workbook, "--format", "csv", "--skip-lines", "2", "--sheet", "明细"});
    EXPECT_EQ(r.output["columns"], 7);

    std::vector<std::string> args = importArgs(workbook);
    for (const char* option : {"--skip-lines", "2", "--sheet", "明细"}) args.push_back(option);
    r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output["posted"], 12);
    EXPECT_EQ(postedLines(), 12u);

    // Wrong usage, and a refused workbook.
    EXPECT_EQ(run({"file", "prepare", workbook, "--format", "tab"}).status, 2);
    EXPECT_EQ(run({"file", "prepare", workbook, "--format", "csv", "--encoding", "gb18030"}).status, 2);
    EXPECT_EQ(run({"file", "prepare", sample, "--format", "csv", "--sheet", "明细"}).status, 2);
    r = run({"file", "prepare", workbook, "--format", "csv", "--sheet", "没有"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output["message"], "工作簿" + workbook + "中没有工作表没有!");
    const std::string broken = statement("broken.xlsx", "PK\x03\x04 not really");
    r = run({"file", "prepare", broken, "--format", "csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output["message"], "文件" + broken + "不是有效的Excel工作簿,或者已经损坏,无法打开!");
    EXPECT_FALSE(fs::exists(dir_ / "broken.xlsx.csv"));
}

// A workbook whose reader crashes, on each road that reads it: the program
// answers with the damaged workbook's refusal, exit status 1 and one JSON
// line, and the import goes no further.
TEST_F(ImportCommand, WorkbookWhoseReaderCrashes) {
    const std::string workbook = (dir_ / "june.xlsx").string();
    ASSERT_TRUE(brevantor::conversion::testing::writeArchive(
        workbook, brevantor::conversion::testing::workbookParts({{"明细", "<sheetData><row><c><v>1</v></c></row></sheetData>"}})));
    const std::string refused = "文件" + workbook + "不是有效的Excel工作簿,或者已经损坏,无法打开!";
    ::setenv("BREVANTOR_TEST_CONVERTER_FAULT", "crash", 1);
    const std::vector<std::vector<std::string>> roads = {{"file", "prepare", workbook, "--format", "csv"},
                                                         importArgs(workbook)};
    for (const auto& args : roads) {
        SCOPED_TRACE(args[0]);
        const brevantor::testing::ShellRun ran = brevantor::testing::finishShell(start(args));
        EXPECT_EQ(ran.status, 1);
        ASSERT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
        const nlohmann::json line = nlohmann::json::parse(ran.output);
        EXPECT_EQ(line["ok"], false);
        EXPECT_EQ(line["message"], refused);
    }
    ::unsetenv("BREVANTOR_TEST_CONVERTER_FAULT");
    EXPECT_EQ(postedLines(), 0u);
    EXPECT_FALSE(fs::exists(dir_ / "june.xlsx.csv"));
}

// A file the reader refuses answers, on every command that reads it, with
// the line, the kind of refusal and the byte offset beside the message, as a
// line check names its line: the preparation with its own message, the
// reading commands with the reader's.
TEST_F(ImportCommand, ReaderRefusalsNameTheirLineAndKind) {
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* check;
        int offset;
        const char* readerSays;  // in the reader's own message
    } cases[] = {
        {"quote", std::string(kGoodLine) + kGoodLine + "20030611,\"x,1,y,CNY,支票-1,5\r\n", 3, "unclosed quote",
         2 * static_cast<int>(std::string(kGoodLine).size()) + 9, "第3行的引号没有结束"},
        {"nul", std::string(kGoodLine) + std::string("20030611,x\0y,1\r\n", 16), 2, "nul character",
         static_cast<int>(std::string(kGoodLine).size()) + 10, "含有空字符"},
    };
    for (const auto& c : cases) {
        const std::string path = statement(std::string(c.name) + ".csv", c.text);
        const Result imported = run(importArgs(path));
        EXPECT_EQ(imported.status, 1) << c.name;
        EXPECT_EQ(imported.output["check"], c.check) << c.name << imported.output.dump();
        EXPECT_EQ(imported.output["line"], c.line) << c.name;
        EXPECT_EQ(imported.output["offset"], c.offset) << c.name;
        EXPECT_EQ(imported.output["message"], "无法打开文件!") << c.name;

        // Prepared by hand under a layout that reads it, the reading commands
        // meet the same refusal with the reader's own message.
        std::ofstream(dir_ / "Schema.ini", std::ios::binary | std::ios::trunc)
            << "[" << c.name << ".csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n";
        for (const std::vector<std::string>& reading :
             {std::vector<std::string>{"compute", path, "--scheme", "工行标准"},
              std::vector<std::string>{"file", "read", path}}) {
            const Result r = run(reading);
            EXPECT_EQ(r.status, 1) << c.name << ' ' << reading[0];
            EXPECT_EQ(r.output["check"], c.check) << c.name << ' ' << reading[0] << r.output.dump();
            EXPECT_EQ(r.output["line"], c.line) << c.name << ' ' << reading[0];
            EXPECT_EQ(r.output["offset"], c.offset) << c.name << ' ' << reading[0];
            EXPECT_NE(r.output["message"].get<std::string>().find(c.readerSays), std::string::npos)
                << c.name << ' ' << reading[0] << r.output.dump();
        }
    }
    EXPECT_EQ(postedLines(), 0u);
}
