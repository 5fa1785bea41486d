// Fixed-length files: fields inferred from the gaps all lines share, counted
// in display columns (a Chinese character is two), values without padding.
#include "statement/detail/FixedWidthColumns.h"
#include "statement/StatementReader.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

using testing::Cell;
using testing::namesOf;
using testing::Rows;
using testing::rowsOf;

const Cell null = std::nullopt;

StatementLayout fixedLayout(bool header = false) {
    StatementLayout layout;
    layout.fields = FieldLayout::FixedLength;
    layout.header = header;
    return layout;
}

TEST(FixedWidth, ChineseCountsTwoColumnsSoFieldsLineUp) {
    // As a GBK file lays it out: 货款 takes four columns like "ABCD".
    const std::string text =
        "20030619 货款     00123  1234.50\r\n"
        "20030620 ABCD     12345    -7.00\r\n"
        "20030621 手续费   00001    10.00\r\n";
    const StatementTable table = readStatementBytes(text, fixedLayout(), "f.txt");
    EXPECT_EQ(rowsOf(table), (Rows{{"20030619", "货款", "00123", "1234.50"},
                                   {"20030620", "ABCD", "12345", "-7.00"},
                                   {"20030621", "手续费", "00001", "10.00"}}));
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"F1", "F2", "F3", "F4"}));
}

TEST(FixedWidth, GbkFileIsSplitOnCharactersNotBytes) {
    // 東 (96 7C) and 京 (BE A9); a byte-wise cut at column 3 would split 京.
    const std::string gbk = "1 \x96\x7C\xBE\xA9 9\r\n2 ab   8\r\n";
    const StatementTable table = readStatementBytes(gbk, fixedLayout(), "f.txt");
    EXPECT_EQ(rowsOf(table), (Rows{{"1", "東京", "9"}, {"2", "ab", "8"}}));
}

TEST(FixedWidth, GapMustBeBlankInEveryLine) {
    // Column 3 is blank in the first line only: "ab cd" and "abxcd" make one field.
    const StatementTable table = readStatementBytes("ab cd  1\nabxcd  2\n", fixedLayout(), "f.txt");
    EXPECT_EQ(rowsOf(table), (Rows{{"ab cd", "1"}, {"abxcd", "2"}}));
}

TEST(FixedWidth, ShortLinesEmptyFieldsAndBlankLines) {
    const StatementTable table = readStatementBytes("\n  a   b   c\n\n  d\n      e\n   \n", fixedLayout(), "f.txt");
    EXPECT_EQ(rowsOf(table), (Rows{{"a", "b", "c"}, {"d", null, null}, {null, "e", null}}));
}

TEST(FixedWidth, HeaderTakesPartAndNamesColumns) {
    const StatementTable table =
        readStatementBytes("日期     金额\n20030619 1.00\n20030620 22.00\n", fixedLayout(true), "f.txt");
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"日期", "金额"}));
    EXPECT_EQ(rowsOf(table), (Rows{{"20030619", "1.00"}, {"20030620", "22.00"}}));
}

TEST(FixedWidth, DeclaredWidthsWinOverInference) {
    StatementLayout layout = fixedLayout();
    layout.columns = {{u"D", 8}, {u"A", 4}, {u"C", 3}};
    // No gaps at all; the widths cut "货" (two columns) whole into the
    // second field, and what follows the last field is not read.
    const StatementTable table = readStatementBytes("20030619货款CNYmore\n2003062012340\n", layout, "f.txt");
    EXPECT_EQ(rowsOf(table), (Rows{{"20030619", "货款", "CNY"}, {"20030620", "1234", "0"}}));
}

TEST(FixedWidth, DeclaredColumnsWithoutWidthsCutTheInferredOnes) {
    StatementLayout layout = fixedLayout();
    layout.columns = {{u"F1", 0}, {u"F2", 0}};
    const StatementTable table = readStatementBytes("a b c\n", layout, "f.txt");
    EXPECT_EQ(rowsOf(table), (Rows{{"a", "b"}}));
    layout.columns.push_back({u"F3", 0});
    layout.columns.push_back({u"F4", 0});
    EXPECT_EQ(rowsOf(readStatementBytes("a b c\n", layout, "f.txt")), (Rows{{"a", "b", "c", null}}));
}

TEST(FixedWidth, SurrogatePairStaysWhole) {
    EXPECT_EQ(rowsOf(readStatementBytes("\xF0\xA0\x80\x80x 1\n", fixedLayout(), "f.txt")),
              (Rows{{"\xF0\xA0\x80\x80x", "1"}}));
    EXPECT_EQ(inferFixedSpans(u"\U00020000x 1").size(), 2u);
}

TEST(FixedWidth, EmptyFileHasNoColumns) {
    const StatementTable table = readStatementBytes("\r\n  \r\n", fixedLayout(), "f.txt");
    EXPECT_EQ(table.columnCount(), 0);
    EXPECT_EQ(table.rowCount(), 0u);
}

}  // namespace
}  // namespace brevantor::statement
