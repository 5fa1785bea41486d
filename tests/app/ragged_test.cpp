// Lines with more fields than the file's lines are expected to have (an
// unquoted "1,234.50", in a statement prepared on yesterday's file or on
// this very one): compute counts them, import refuses the file naming the
// first of them unless --ragged allow, the dry run answers the same, on both
// roads through a file (read in runs, and whole for a GB18030 file), and in
// a workbook's converted text.
#include "ProgramFixture.h"

#include "../conversion/WorkbookFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevantor::apptest::Result;

const std::string kGood = "20030611,房租,1001,\"乙\",CNY,电汇-7,-50.00\r\n";
const std::string kWide = "20030610,货款,1001,\"甲\",CNY,支票-5,1,234.50\r\n";

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class RaggedFile : public brevantor::apptest::ProgramFixture {
protected:
    // path prepared on a file of seven fields a line, then given text.
    std::string preparedThenReplaced(const std::string& name, const std::string& text) {
        const std::string path = statement(name, kGood);
        EXPECT_EQ(run({"file", "prepare", path, "--format", "csv"}).status, 0);
        return statement(name, text);
    }
    std::vector<std::string> importOf(const std::string& path) {
        return {"import", path, "--scheme", "工行标准", "--account", "1001", "--year", "2003", "--period", "6"};
    }
};

TEST_F(RaggedFile, RefusedUnlessAllowedOnBothRoads) {
    const std::string utf8 = preparedThenReplaced("u.csv", kGood + kWide + kGood + kWide);
    // The same text in GB18030 is read whole.
    std::string gb = "20030611,\xB7\xBF\xD7\xE2,1001,\"\xD2\xD2\",CNY,\xB5\xE7\xBB\xE3-7,-50.00\r\n";
    const std::string gbWide = "20030610,\xBB\xF5\xBF\xEE,1001,\"\xBC\xD7\",CNY,\xD6\xA7\xC6\xB1-5,1,234.50\r\n";
    const std::string whole = preparedThenReplaced("g.csv", gb + gbWide + gb + gbWide);
    for (const std::string& path : {utf8, whole}) {
        const Result summary = run({"compute", path, "--scheme", "工行标准", "--summary"});
        EXPECT_EQ(summary.output["ragged"], 2) << path;
        EXPECT_EQ(run({"compute", path, "--scheme", "工行标准"}).output["ragged"], 2) << path;

        const Result refused = run(importOf(path));
        EXPECT_EQ(refused.status, 1) << path;
        EXPECT_EQ(refused.output["check"], "ragged") << path;
        EXPECT_EQ(refused.output["line"], 2) << path;
        EXPECT_EQ(refused.output["fields"], 8) << path;
        EXPECT_EQ(refused.output["columns"], 7) << path;
        EXPECT_EQ(refused.output["count"], 2) << path;
        EXPECT_EQ(refused.output["message"],
                  "第 2 行有 8 个字段，多于文件的 7 列，多出的字段不会引入；共有 2 行如此，没有引入任何数据！"
                  "加上 --ragged allow 照样引入（多出的字段不读）。");
        EXPECT_EQ(run(with(importOf(path), {"--dry-run"})).output, refused.output) << path;
        EXPECT_EQ(postedLines(), 0u) << path;
    }
    const Result allowed = run(with(importOf(utf8), {"--ragged", "allow"}));
    EXPECT_EQ(allowed.status, 0);
    EXPECT_EQ(allowed.output["posted"], 4);
}

// Ragged and already posted: the file's shape is told first; once allowed,
// the lines already posted.
TEST_F(RaggedFile, RaggedAndDuplicatedTellsTheRaggedLinesFirst) {
    const std::string path = preparedThenReplaced("d.csv", kGood + kWide);
    ASSERT_EQ(run(with(importOf(path), {"--ragged", "allow"})).status, 0);
    EXPECT_EQ(run(importOf(path)).output["check"], "ragged");
    const Result duplicated = run(with(importOf(path), {"--ragged", "allow"}));
    EXPECT_EQ(duplicated.status, 1);
    EXPECT_EQ(duplicated.output["check"], "duplicate");
    EXPECT_EQ(run(with(importOf(path), {"--ragged", "allow", "--duplicates", "skip"})).output["skipped"], 2);
    EXPECT_EQ(run(with(importOf(path), {"--ragged", "sometimes"})).status, 2);
    EXPECT_EQ(postedLines(), 2u);
}

TEST_F(RaggedFile, FewerFieldsAreNotRagged) {
    const std::string path = preparedThenReplaced("f.csv", kGood + "20030612,利息,1001,\"丙\",CNY,支票-8\r\n");
    EXPECT_EQ(run({"compute", path, "--scheme", "工行标准", "--summary"}).output["ragged"], 0);
    EXPECT_EQ(run(importOf(path)).output["check"], "amount missing");  // the missing amount is null
}

// Prepared on the file itself: its widest line sets the columns, so only the
// width most lines have tells the wide line. Line `line` of `lines` carries
// the unquoted amount; on the runs road (UTF-8) the long files take several
// runs.
struct FreshCase {
    std::size_t line;
    std::size_t lines;
    bool gb18030;  // read whole
};

class FreshlyPrepared : public RaggedFile, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshlyPrepared, TheWideLineIsRefusedNotPostedWithAWrongAmount) {
    const FreshCase c = GetParam();
    std::string text;
    for (std::size_t line = 1; line <= c.lines; ++line) {
        const std::string n = std::to_string(line);
        const std::string tail = line == c.line ? "1,234.50" : "-" + n + ".00";
        text += c.gb18030 ? "20030611,\xB7\xBF\xD7\xE2,1001,\"\xD2\xD2\",CNY,\xB5\xE7\xBB\xE3-" + n + "," + tail + "\r\n"
                          : "20030611,房租,1001,\"乙\",CNY,支票-" + n + "," + tail + "\r\n";
    }
    const std::string path = statement("fresh.csv", text);
    const Result prepared = run({"file", "prepare", path, "--format", "csv"});
    EXPECT_EQ(prepared.output["columns"], 8);  // the widest line's, as ever

    EXPECT_EQ(run({"compute", path, "--scheme", "工行标准", "--summary"}).output["ragged"], 1);
    const Result refused = run(importOf(path));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output["check"], "ragged");
    EXPECT_EQ(refused.output["line"], c.line);
    EXPECT_EQ(refused.output["fields"], 8);
    EXPECT_EQ(refused.output["columns"], 7);
    EXPECT_EQ(refused.output["count"], 1);
    EXPECT_EQ(postedLines(), 0u);
    EXPECT_EQ(run(with(importOf(path), {"--ragged", "allow"})).output["posted"], c.lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, FreshlyPrepared,
                         ::testing::Values(FreshCase{2, 3, false}, FreshCase{2, 3, true}, FreshCase{151, 199, false},
                                           FreshCase{151, 199, true}, FreshCase{55001, 60000, false}));

// A workbook row with one cell more than the others (a note beside the
// amount) is a ragged line of the converted text; a cell holding 1,234.50 is
// quoted in it, one field.
TEST_F(RaggedFile, WorkbookRowWithAnExtraCell) {
    auto cell = [](const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; };
    auto row = [&](const std::string& amount, const std::string& extra) {
        std::string r = "<row>";
        for (const char* value : {"20030611", "房租", "1001", "乙", "CNY", "电汇-7"}) r += cell(value);
        return r + cell(amount) + extra + "</row>";
    };
    const std::string sheet = "<sheetData>" + row("1,234.50", "") + row("-5.00", cell("备注")) + row("-6.00", "") +
                              "</sheetData>";
    const std::string workbook = (dir_ / "book.xlsx").string();
    ASSERT_TRUE(brevantor::conversion::testing::writeArchive(
        workbook, brevantor::conversion::testing::workbookParts({{"明细", sheet}})));
    std::vector<std::string> args = importOf(workbook);
    for (const char* option : {"--format", "csv"}) args.push_back(option);
    const Result refused = run(args);
    EXPECT_EQ(refused.output["check"], "ragged");
    EXPECT_EQ(refused.output["line"], 2);
    EXPECT_EQ(refused.output["fields"], 8);
    EXPECT_EQ(refused.output["columns"], 7);
    EXPECT_EQ(postedLines(), 0u);
}

}  // namespace
