// The delimited layouts: how a line splits into fields, quotes, line ends,
// nulls, the column count, and the errors that stop a read.
#include "statement/StatementReader.h"

#include "core/RuntimeError.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

using testing::Cell;
using testing::namesOf;
using testing::Rows;
using testing::rowsOf;

// Stands for a cell without a value in the expected rows. It differs from an empty string, so a
// field written as "" has to come out as this and not as empty text.
const Cell null = std::nullopt;

StatementLayout layoutOf(FieldLayout fields, char16_t separator, bool header = false, int declared = 0) {
    StatementLayout layout;
    layout.fields = fields;
    layout.separator = separator;
    layout.header = header;
    // The names count from one, as the reader's own default names do. The 0 means that no width is
    // declared; a delimited line is cut at its separators.
    for (int i = 1; i <= declared; ++i) layout.columns.push_back({u"F" + textforms::toUtf16(std::to_string(i)), 0});
    return layout;
}

// Has neither a header nor declared columns, so the widest line sets the column count and shorter
// rows are filled with nulls.
const StatementLayout kCsv = layoutOf(FieldLayout::CsvDelimited, u',');

// The name becomes part of the test's name, so it has to be unique and hold only characters
// GoogleTest accepts there. The column count is stated apart from the rows because it can't be
// derived from them when there are none: a header a,b,c without data gives no rows but 3 columns.
struct ReadCase {
    const char* name;
    std::string bytes;
    StatementLayout layout;
    Rows rows;
    int columns;
};

// Adds nothing to the parameterized fixture; it only gives the suite its name and its parameter
// type.
class DelimitedRead : public ::testing::TestWithParam<ReadCase> {};

// Runs each input through the full read and through the column discovery. The two must agree,
// because a table sized by one count and filled by another would lose or misplace values.
TEST_P(DelimitedRead, GivesRowsAndColumns) {
    const ReadCase& c = GetParam();
    // The bytes are passed in directly and no file is opened; the last argument is just the name
    // used in messages.
    const StatementTable table = readStatementBytes(c.bytes, c.layout, "t.csv");
    EXPECT_EQ(table.columnCount(), c.columns);
    EXPECT_EQ(rowsOf(table), c.rows);
    // The first pass agrees on the column count.
    EXPECT_EQ(discoverStatementColumns(c.bytes, c.layout, "t.csv").size(), static_cast<std::size_t>(c.columns));
}

// Each case pins one rule, with the expected rows written out in full. Literals that hold NUL
// bytes are given an explicit length, since a string built from a plain pointer would end at the
// first NUL: Utf16WithMark is 2 bytes of mark and 4 characters of 2 bytes, so 10. Its literal is
// also split into parts, because a digit straight after \xFE or \0 would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedRead,
    ::testing::Values(
        ReadCase{"ValuesKeptExactly", "00123,2003.05.01,  货款  \r\n", kCsv, {{"00123", "2003.05.01", "  货款  "}}, 3},
        ReadCase{"EmptyFieldsAreNull", ",a,,\r\n", kCsv, {{null, "a", null, null}}, 4},
        ReadCase{"ShortLineFilledWithNulls", "1,2,3\n4\n5,6\n", kCsv,
                 {{"1", "2", "3"}, {"4", null, null}, {"5", "6", null}}, 3},
        ReadCase{"WidestLineAnywhereDecides", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11,12,13,14\n", kCsv,
                 {{"1", null, null, null}, {"2", null, null, null}, {"3", null, null, null},
                  {"4", null, null, null}, {"5", null, null, null}, {"6", null, null, null},
                  {"7", null, null, null}, {"8", null, null, null}, {"9", null, null, null},
                  {"10", null, null, null}, {"11", "12", "13", "14"}},
                 4},
        ReadCase{"QuotedSeparatorAndDoubledQuote", "\"上海某某贸易有限公司,浦东分公司\",\"say \"\"hi\"\"\",x\n", kCsv,
                 {{"上海某某贸易有限公司,浦东分公司", "say \"hi\"", "x"}}, 3},
        ReadCase{"LineBreaksInsideQuotes", "\"a\r\nb\",\"c\nd\rE\"\n2,3\n", kCsv, {{"a\r\nb", "c\nd\rE"}, {"2", "3"}}, 2},
        ReadCase{"QuotedEmptyIsNull", "\"\",1\n", kCsv, {{null, "1"}}, 2},
        ReadCase{"BlanksAroundQuotesDropped", "a,  \"b,c\"  ,d\n", kCsv, {{"a", "b,c", "d"}}, 3},
        ReadCase{"TextAfterClosingQuoteKept", "\"ab\"cd,\"x\" y \n", kCsv, {{"abcd", "x y"}}, 2},
        ReadCase{"QuoteInsideUnquotedIsText", "5\" disk,a\"b\"\n", kCsv, {{"5\" disk", "a\"b\""}}, 2},
        ReadCase{"MixedLineEnds", "1\r\n2\n3\r4\r\n\n5", kCsv, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}, 1},
        ReadCase{"BlankLinesYieldNoRow", "\n\r\n   \n1,2\n \t \n3,4\n\n", kCsv, {{"1", "2"}, {"3", "4"}}, 2},
        ReadCase{"SeparatorsOnlyIsARowOfNulls", ",,\n", kCsv, {{null, null, null}}, 3},
        ReadCase{"DosEndOfFileMark", "1,2\r\n\x1A", kCsv, {{"1", "2"}}, 2},
        ReadCase{"EmptyFile", "", kCsv, {}, 0},
        ReadCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", kCsv, {}, 0},
        ReadCase{"HeaderNamesColumnsAndIsNoRow", "日期,摘要\n20030619,货款\n",
                 layoutOf(FieldLayout::CsvDelimited, u',', true), {{"20030619", "货款"}}, 2},
        ReadCase{"HeaderWithoutDataLines", "a,b,c\r\n", layoutOf(FieldLayout::CsvDelimited, u',', true), {}, 3},
        ReadCase{"HeaderCountsFieldsBeyondAreNotRead", "a,b\n1,2,3\n",
                 layoutOf(FieldLayout::CsvDelimited, u',', true), {{"1", "2"}}, 2},
        ReadCase{"DeclaredColumnsCutAndFill", "1,2,3\n4\n", layoutOf(FieldLayout::CsvDelimited, u',', false, 2),
                 {{"1", "2"}, {"4", null}}, 2},
        ReadCase{"DeclaredColumnsWithHeaderSkipTheHeader", "x,y\n1,2\n",
                 layoutOf(FieldLayout::CsvDelimited, u',', true, 3), {{"1", "2", null}}, 3},
        ReadCase{"TabDelimited", "a\t\"b\tc\"\t \n", layoutOf(FieldLayout::TabDelimited, u'\t'),
                 {{"a", "b\tc", " "}}, 3},
        ReadCase{"CustomBar", "1|东|\"a|b\"\n", layoutOf(FieldLayout::Delimited, u'|'), {{"1", "东", "a|b"}}, 3},
        ReadCase{"CustomBlank", "a b  c\n", layoutOf(FieldLayout::Delimited, u' '), {{"a", "b", null, "c"}}, 4},
        ReadCase{"CustomQuoteSeparatorTurnsQuotingOff", "a\"b\"\n", layoutOf(FieldLayout::Delimited, u'"'),
                 {{"a", "b", null}}, 3},
        ReadCase{"CustomFullWidthComma", "货款，100\n", layoutOf(FieldLayout::Delimited, u'，'), {{"货款", "100"}}, 2},
        // GBK: 東 is 96 7C, its second byte the "|" separator; the split is
        // done on characters, so the field stays whole.
        ReadCase{"GbkSecondByteIsNoSeparator", "\x96\x7C\xBE\xA9|1\r\n", layoutOf(FieldLayout::Delimited, u'|'),
                 {{"東京", "1"}}, 2},
        ReadCase{"Utf16WithMark", std::string("\xFF\xFE" "1\0,\0" "2\0\n\0", 10), kCsv, {{"1", "2"}}, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A header field is used as a name only if it is usable; otherwise the column takes F and its
// one-based position. The blanks around 日期 are dropped, the empty second field becomes F2, and the
// third, which holds a line break, becomes F3.
TEST(DelimitedRead, HeaderNames) {
    const StatementLayout layout = layoutOf(FieldLayout::CsvDelimited, u',', true);
    const StatementTable table = readStatementBytes("  日期 ,,\"多\n行\",金额\n1,2,3,4\n", layout, "t.csv");
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"日期", "F2", "F3", "金额"}));
    // The header covers two physical lines because of its quoted line break, yet it is skipped as
    // one record, so 1,2,3,4 is the first row.
    EXPECT_EQ(rowsOf(table), (Rows{{"1", "2", "3", "4"}}));
}

TEST(DelimitedRead, NamesWithoutHeaderAreOneBased) {
    const StatementTable table = readStatementBytes("a,b\n", kCsv, "t.csv");
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"F1", "F2"}));
    // The argument follows the F unchanged, so captionOf expects the one-based number: the column
    // at index 0 gets its name F1 from captionOf(1).
    EXPECT_EQ(StatementTable::captionOf(0), u"F0");
    EXPECT_EQ(StatementTable::captionOf(12), u"F12");
}

// The message is compared as a whole, so a change to its wording, to the way the file is named or
// to the line count shows up here.
struct ErrorCase {
    const char* name;
    std::string bytes;
    StatementLayout layout;
    std::string message;
};

class DelimitedError : public ::testing::TestWithParam<ErrorCase> {};

// An error has to read the same whether the column discovery or the full read meets it first, so
// each input goes through both.
TEST_P(DelimitedError, NamesTheFileAndTheLine) {
    const ErrorCase& c = GetParam();
    for (const bool firstPass : {false, true}) {
        try {
            if (firstPass)
                discoverStatementColumns(c.bytes, c.layout, "/d/t.csv");
            else
                readStatementBytes(c.bytes, c.layout, "/d/t.csv");
            // Reached only if the call returned normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "no error, first pass " << firstPass;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.description(), c.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedError,
    ::testing::Values(
        ErrorCase{"UnclosedQuote", "1,2\r\n3,\"4\r\n5,6\r\n", kCsv, "文件/d/t.csv第2行的引号没有结束,无法读入!"},
        ErrorCase{"UnclosedQuoteAfterQuotedLineBreak", "\"a\nb\",\"\"\"x\n", kCsv,
                  "文件/d/t.csv第2行的引号没有结束,无法读入!"},
        ErrorCase{"UnclosedQuoteInHeader", "\"a,b\n1,2\n", layoutOf(FieldLayout::CsvDelimited, u',', true),
                  "文件/d/t.csv第1行的引号没有结束,无法读入!"},
        ErrorCase{"NulBytes", std::string("1,2\n\0\x01\x02", 7), kCsv, "文件/d/t.csv含有空字符,不是文本文件,无法读入!"},
        ErrorCase{"TooManyColumns", "1\n" + std::string(300, ','), kCsv, "文件/d/t.csv第2行超过了255列,无法读入!"},
        ErrorCase{"TooManyHeaderColumns", "\n" + std::string(255, ',') + "\n1\n",
                  layoutOf(FieldLayout::CsvDelimited, u',', true), "文件/d/t.csv第2行超过了255列,无法读入!"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The upper edge of the column limit: 254 separators make 255 fields, the last one at index 254.
// One separator more makes 256 fields, which is refused.
TEST(DelimitedRead, ExactlyTheMostColumnsIsFine) {
    const StatementTable table = readStatementBytes(std::string(254, ',') + "x\n", kCsv, "t.csv");
    EXPECT_EQ(table.columnCount(), 255);
    EXPECT_EQ(table.value(0, 254), std::optional<std::u16string>(u"x"));
}

TEST(DelimitedRead, HundredMegabyteLine) {
    // One value of 100 MB between two short ones; nothing is cut or shifted.
    std::string bytes = "a,";
    bytes.append(100u << 20, 'x');
    bytes += ",b\r\nc,d,e\r\n";
    const StatementTable table = readStatementBytes(bytes, kCsv, "t.csv");
    ASSERT_EQ(table.rowCount(), 2u);
    ASSERT_EQ(table.columnCount(), 3);
    // Sizes here are in UTF-16 units. Each x is one byte in the input and one unit in the value,
    // so both come to 104,857,600.
    EXPECT_EQ(table.value(0, 1)->size(), 100u << 20);
    EXPECT_EQ(table.value(0, 1)->find_first_not_of(u'x'), std::u16string_view::npos);
    EXPECT_EQ(*table.value(0, 2), u"b");
    EXPECT_EQ(*table.value(1, 2), u"e");
}

TEST(DelimitedRead, MillionShortLines) {
    std::string bytes;
    // Each row holds its own index, so a lost or doubled line would shift the values checked
    // below. Every third line has a second field: 999,999 is divisible by 3 and ends in x, while
    // 999,998 is not and gets a null.
    for (int i = 0; i < 1'000'000; ++i) bytes += std::to_string(i) + (i % 3 == 0 ? ",x\n" : "\r\n");
    const StatementTable table = readStatementBytes(bytes, kCsv, "t.csv");
    ASSERT_EQ(table.rowCount(), 1'000'000u);
    ASSERT_EQ(table.columnCount(), 2);
    EXPECT_EQ(*table.value(999'999, 0), u"999999");
    EXPECT_EQ(*table.value(999'999, 1), u"x");
    EXPECT_FALSE(table.value(999'998, 1));
    EXPECT_EQ(*table.value(123'456, 0), u"123456");
}

TEST(DelimitedRead, EveryBoundaryAcrossTheSearchSteps) {
    // The bulk search looks at eight units at a time (four where SSE2 is
    // missing); shift rows through every alignment so each special character
    // falls on every lane, with fields shorter and longer than one step.
    const std::string row = "\"q,\"\"x\",ab,\r\n货,1\n";
    // Both long values exceed one step of eight units: 17 letters in the first, 22 characters in
    // the quoted one. The line ends in a lone CR, directly before the quote that opens the next
    // row.
    const std::string longRow = "abcdefghijklmnopq,\"0123456789,\"\"abcdefghij\"  ,x\r";
    for (int shift = 0; shift < 16; ++shift) {
        // The leading blanks do the shifting. They belong to an unquoted value and are therefore
        // kept, which is why the expected first cell carries them too.
        const std::string bytes = std::string(static_cast<std::size_t>(shift), ' ') + "p\n" + row + longRow + row;
        const StatementTable table = readStatementBytes(bytes, kCsv, "t.csv");
        EXPECT_EQ(rowsOf(table), (Rows{{std::string(static_cast<std::size_t>(shift), ' ') + "p", null, null},
                                       {"q,\"x", "ab", null},
                                       {"货", "1", null},
                                       {"abcdefghijklmnopq", "0123456789,\"abcdefghij", "x"},
                                       {"q,\"x", "ab", null},
                                       {"货", "1", null}}))
            << "shift " << shift;
    }
}

}  // namespace
}  // namespace brevantor::statement
