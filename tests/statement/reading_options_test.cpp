// The reading options a statement file's section may carry: lines before the
// header and a chosen encoding. The reader on bytes in memory for the
// table of cases, "Schema.ini" and PrepareStatementSchema on real files for
// the bytes written and the messages shown.
#include "statement/StatementReader.h"

#include "core/RuntimeError.h"
#include "statement/SchemaIni.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementSchema.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace brevantor::statement {
namespace {

using testing::Rows;
using testing::rowsOf;

// Checks how skipped leading lines and a chosen encoding change what is read from a statement. The
// in-memory tests build a layout with layoutOf and pass bytes directly to readStatementBytes,
// without a file or a section; the on-disk tests write the options through PrepareStatementSchema
// and read the file back under the resulting Schema.ini. Both suites with parameters run one body
// over a table of cases, and the encoding cases derive their bytes from one UTF-8 text. Skipped
// lines give neither names nor rows but still count in the line number of an error.
StatementLayout layoutOf(FieldLayout fields, bool header, int skip,
                         CharacterSet characterSet = CharacterSet::Automatic) {
    StatementLayout layout;
    layout.fields = fields;
    // Fixed length splits by position and has no separator; any other layout gets a comma here, so
    // this helper does not serve tab or custom separators.
    layout.separator = fields == FieldLayout::FixedLength ? 0 : u',';
    layout.header = header;
    layout.reading = {skip, characterSet};
    return layout;
}

// Three preamble lines as banks write them (a quote that opens nothing, a
// blank line, a comma), then a header and two rows.
const std::string kPreambleFile =
    "账号:\"6222 0001\r\n"
    "\r\n"
    "交易明细,2003年6月\n"
    "日期,摘要,金额\r\n"
    "20030601,货款,12.5\r\n"
    "20030602,利息\r\n";

struct SkipCase {
    // Becomes part of the test's name, where GoogleTest accepts no blanks or punctuation.
    const char* name;
    std::string bytes;
    StatementLayout layout;
    std::vector<std::string> names;
    Rows rows;
};

class SkipLeadingLines : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipLeadingLines, PreambleIsNeitherRowNorHeader) {
    const SkipCase& c = GetParam();
    // The name passed here is only for error texts; the bytes come from memory.
    const StatementTable table = readStatementBytes(c.bytes, c.layout, "s.csv");
    EXPECT_EQ(testing::namesOf(table), c.names);
    EXPECT_EQ(rowsOf(table), c.rows);
    // Discovery is a separate call over the same bytes and must skip the same lines, or it would
    // count other columns than the table has.
    EXPECT_EQ(discoverStatementColumns(c.bytes, c.layout, "s.csv").size(), c.names.size());
}

// Marks a column that a line ends before, as a,b does against three columns.
const std::optional<std::string> null = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipLeadingLines,
    ::testing::Values(SkipCase{"NoneWithoutHeader",
                               "a,b\r\nc,d,e\r\n",
                               layoutOf(FieldLayout::CsvDelimited, false, 0),
                               {"F1", "F2", "F3"},
                               {{"a", "b", null}, {"c", "d", "e"}}},
                      SkipCase{"NoneWithHeader",
                               "a,b\r\nc,d,e\r\n",
                               layoutOf(FieldLayout::CsvDelimited, true, 0),
                               {"a", "b"},
                               {{"c", "d"}}},
                      SkipCase{"OneWithoutHeader",
                               "交易明细\r\nc,d\r\n",
                               layoutOf(FieldLayout::CsvDelimited, false, 1),
                               {"F1", "F2"},
                               {{"c", "d"}}},
                      SkipCase{"OneWithHeader",
                               "交易明细,a,b,c\r\n日期,金额\r\n1,2\r\n",
                               layoutOf(FieldLayout::CsvDelimited, true, 1),
                               {"日期", "金额"},
                               {{"1", "2"}}},
                      // The widest line counted after the preamble: its comma adds no column.
                      SkipCase{"ThreeWithoutHeader",
                               kPreambleFile,
                               layoutOf(FieldLayout::CsvDelimited, false, 3),
                               {"F1", "F2", "F3"},
                               {{"日期", "摘要", "金额"}, {"20030601", "货款", "12.5"}, {"20030602", "利息", null}}},
                      SkipCase{"ThreeWithHeader",
                               kPreambleFile,
                               layoutOf(FieldLayout::CsvDelimited, true, 3),
                               {"日期", "摘要", "金额"},
                               {{"20030601", "货款", "12.5"}, {"20030602", "利息", null}}},
                      SkipCase{"MoreThanTheFileHas", "a\r\nb", layoutOf(FieldLayout::CsvDelimited, true, 5), {}, {}},
                      // Fixed length: the columns are inferred from the lines after the
                      // preamble, which runs across them.
                      SkipCase{"FixedLengthInfersAfterThePreamble",
                               "Statement of account 6222\n20030601 12.50\n20030602  3.00\n",
                               layoutOf(FieldLayout::FixedLength, false, 1),
                               {"F1", "F2"},
                               {{"20030601", "12.50"}, {"20030602", "3.00"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SkipLeadingLinesMessages, LineNumbersCountThePreamble) {
    try {
        readStatementBytes("a\r\nb\r\n\"open,1\r\n", layoutOf(FieldLayout::CsvDelimited, false, 2), "s.csv");
        FAIL() << "an unclosed quote is refused";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.description(), "文件s.csv第3行的引号没有结束,无法读入!");
    }
}

TEST(SkipLinesText, WholeNumbersFromZeroToAThousand) {
    // An empty value means that no lines are skipped, the same as 0.
    EXPECT_EQ(parseSkipLines(""), 0);
    EXPECT_EQ(parseSkipLines("0"), 0);
    EXPECT_EQ(parseSkipLines(" 3 "), 3);
    // The limit applies to the value, not to the number of digits, and 1000 itself is still
    // allowed.
    EXPECT_EQ(parseSkipLines("0001000"), 1000);
    // 1001 is the first value past the limit, and the twenty digits exceed 64 bits, so they must
    // not wrap round into the range. Blanks are accepted around the number but not inside it, and
    // a sign is refused even when it is a plus.
    for (const char* refused : {"1001", "-1", "+1", "1.0", "1e2", "三", "99999999999999999999", "1 2"})
        EXPECT_EQ(parseSkipLines(refused), std::nullopt) << refused;
}

// Text in an encoding through iconv, for the fixtures of the encodings.
std::string encoded(const std::string& utf8, const char* to) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open(to, "UTF-8");
    // Four bytes for each input byte is ample: ASCII doubles in UTF-16, and a GB18030 character
    // takes at most four. The extra eight keep the buffer from being empty for empty input.
    std::string out(utf8.size() * 4 + 8, '\0');
    // iconv wants a non-const pointer although it only moves it along and leaves the text
    // unchanged.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // outLeft is the room not used, so the difference is the number of bytes written.
    out.resize(out.size() - outLeft);
    return out;
}

struct EncodingCase {
    const char* name;
    CharacterSet characterSet;
    // The UTF-16 names state their byte order, for which iconv writes no mark; the test can
    // therefore put the mark in front itself.
    const char* iconvName;
    std::string mark;        // a byte-order mark the file starts with, if any
    std::string badLine3;    // bytes that are not valid in the encoding, put into line 3
    std::string badMessage;  // what the refusal names
};

class ChosenEncoding : public ::testing::TestWithParam<EncodingCase> {};

// The last character lies beyond U+FFFF: a surrogate pair in UTF-16 and four bytes in UTF-8, so a
// decoder limited to single units would fail on it.
const std::string kText = "日期,摘要\r\n20030601,货款€\n20030602,利息𠀀\r\n";

TEST_P(ChosenEncoding, ReadsTheTextAndRefusesInvalidBytesWithTheLine) {
    const EncodingCase& c = GetParam();
    const StatementLayout layout = layoutOf(FieldLayout::CsvDelimited, true, 0, c.characterSet);
    const Rows expected{{"20030601", "货款€"}, {"20030602", "利息𠀀"}};
    EXPECT_EQ(rowsOf(readStatementBytes(encoded(kText, c.iconvName), layout, "s.csv")), expected);
    // The same text behind its byte-order mark must give the same rows, even though the encoding
    // is already chosen.
    EXPECT_EQ(rowsOf(readStatementBytes(c.mark + encoded(kText, c.iconvName), layout, "s.csv")), expected);

    const std::string bad =
        encoded("日期,摘要\r\n20030601,货款\r", c.iconvName) + c.badLine3 + encoded(",x\r\n", c.iconvName);
    try {
        readStatementBytes(bad, layout, "s.csv");
        FAIL() << "invalid bytes are refused";
    } catch (const InvalidTextError& e) {
        EXPECT_EQ(e.description(), "文件s.csv第3行含有不是" + c.badMessage + "编码的字节,无法读入!");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenEncoding,
                         ::testing::Values(EncodingCase{"Utf8", CharacterSet::Utf8, "UTF-8", "\xEF\xBB\xBF", "\xC3\x28",
                                                        "UTF-8"},
                                           EncodingCase{"Gb18030", CharacterSet::Gb18030, "GB18030", "\x84\x31\x95\x33",
                                                        "\x81\x20", "GB18030"},
                                           // A lone low surrogate.
                                           EncodingCase{"Utf16Le", CharacterSet::Utf16Le, "UTF-16LE", "\xFF\xFE",
                                                        std::string("\x00\xDC", 2), "UTF-16 LE"},
                                           EncodingCase{"Utf16Be", CharacterSet::Utf16Be, "UTF-16BE", "\xFE\xFF",
                                                        std::string("\xD8\x00", 2), "UTF-16 BE"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ChosenEncodingEdges, CutOffSequencesAtTheEndAreRefused) {
    // Returns the text of the refusal, or "read" when the bytes were accepted, so a missing
    // refusal appears as a mismatch. An exception of another type is not caught and fails the
    // test.
    const auto refusal = [](std::string bytes, CharacterSet characterSet) {
        try {
            readStatementBytes(bytes, layoutOf(FieldLayout::CsvDelimited, false, 0, characterSet), "s.csv");
        } catch (const InvalidTextError& e) {
            return e.description();
        }
        return std::string("read");
    };
    // Two bytes of a three-byte sequence, with the file ending before the third.
    EXPECT_EQ(refusal("a\n\xE6\x97", CharacterSet::Utf8), "文件s.csv第2行含有不是UTF-8编码的字节,无法读入!");
    EXPECT_EQ(refusal("a\n\x81", CharacterSet::Gb18030), "文件s.csv第2行含有不是GB18030编码的字节,无法读入!");
    EXPECT_EQ(refusal(std::string("a\0\n\0b", 5), CharacterSet::Utf16Le),
              "文件s.csv第2行含有不是UTF-16 LE编码的字节,无法读入!");
    // GBK bytes that are not UTF-8 only after the first lines: automatic
    // falls back to GB18030, UTF-8 chosen refuses them.
    const std::string gbk = "a,b\r\n" + encoded("货款,1\r\n", "GB18030");
    // The first line is plain ASCII and fits both encodings, so only the second can decide. The
    // same bytes are refused below once UTF-8 is chosen.
    EXPECT_EQ(rowsOf(readStatementBytes(gbk, layoutOf(FieldLayout::CsvDelimited, false, 0), "s.csv")),
              (Rows{{"a", "b"}, {"货款", "1"}}));
    EXPECT_EQ(refusal(gbk, CharacterSet::Utf8), "文件s.csv第2行含有不是UTF-8编码的字节,无法读入!");
}

class ReadingOptionsOnDisk : public testing::ScratchDirectory {
protected:
    testing::RecordingMessages messages;
};

TEST_F(ReadingOptionsOnDisk, SectionCarriesTheOptionsOnlyWhenChosen) {
    write("s.csv", kPreambleFile);
    EXPECT_EQ(PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=True", "Format=CSVDelimited", ReadingOptions{}), messages),
              1);  // the preamble's first line is taken for the header
    const std::string plain = read("Schema.ini");
    // The defaults write no option line: the section is what it always was.
    EXPECT_EQ(plain.rfind("[s.csv]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\ncol1=", 0), 0u) << plain;
    EXPECT_EQ(plain.find("SkipLines"), std::string::npos);
    EXPECT_EQ(plain.find("CharacterSet"), std::string::npos);

    EXPECT_EQ(PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=True", "Format=CSVDelimited", ReadingOptions{3, CharacterSet::Utf8}), messages),
              3);
    EXPECT_EQ(read("Schema.ini"),
              "[s.csv]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\nSkipLines=3\r\nCharacterSet=65001\r\n"
              "col1=日期 char\r\ncol2=摘要 char\r\ncol3=金额 char\r\n");
    // The file reopened without asking reads under its section.
    EXPECT_EQ(rowsOf(readStatementFile(path(), "s.csv")),
              (Rows{{"20030601", "货款", "12.5"}, {"20030602", "利息", null}}));
    // Neither runs of lines: the whole-file reader takes both options.
    EXPECT_EQ(StatementBlockReader::open(path(), "s.csv"), nullptr);
    EXPECT_TRUE(messages.shown.empty());
}

// A file refused under the encoding chosen leaves "Schema.ini" byte for byte
// as it was: the section it had (and the other files' sections), or no file
// when there was none, so the grid and the section still agree.
TEST_F(ReadingOptionsOnDisk, ARefusedPreparationLeavesSchemaIniAsItWas) {
    const std::string gbk = encoded("日期,摘要\r\n20030601,货款\r\n", "GB18030");
    const StatementLayout asUtf8 =
        testing::layoutFromLines("ColNameHeader=True", "Format=CSVDelimited", ReadingOptions{0, CharacterSet::Utf8});
    write("s.csv", gbk);
    EXPECT_FALSE(PrepareStatementSchema(path(), "s.csv", asUtf8, messages));
    EXPECT_FALSE(std::filesystem::exists(root_ / "Schema.ini"));

    write("other.csv", "1\n");
    ASSERT_TRUE(PrepareStatementSchema(path(), "other.csv", testing::layoutFromLines("ColNameHeader=False", "Format=CSVDelimited"), messages));
    ASSERT_EQ(PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=True", "Format=CSVDelimited", ReadingOptions{0, CharacterSet::Gb18030}), messages),
              2);
    const std::string before = read("Schema.ini");
    messages.shown.clear();
    EXPECT_FALSE(PrepareStatementSchema(path(), "s.csv", asUtf8, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, "文件" + path() + "s.csv第1行含有不是UTF-8编码的字节,无法读入!");
    EXPECT_EQ(read("Schema.ini"), before);
    EXPECT_EQ(rowsOf(readStatementFile(path(), "s.csv")), (Rows{{"20030601", "货款"}}));
}

TEST_F(ReadingOptionsOnDisk, SectionValuesAsReadBack) {
    // Taking the lines by value lets each call below pass a braced list.
    const auto layout = [](std::vector<std::string> lines) { return parseSchemaSection(lines); };
    const auto each = layout({"SkipLines=2", "CharacterSet=1201"});
    ASSERT_TRUE(each);
    EXPECT_EQ(each->reading, (ReadingOptions{2, CharacterSet::Utf16Be}));
    // The key is written in lower case here and with capitals above; both must be recognized.
    for (const char* page : {"54936", "1200", "65001"})
        EXPECT_NE(layout({std::string("characterset=") + page})->reading.characterSet, CharacterSet::Automatic);
    // Other programs' values leave the encoding as it always was.
    for (const char* other : {"ANSI", "OEM", "936", ""})
        EXPECT_EQ(layout({std::string("CharacterSet=") + other})->reading.characterSet, CharacterSet::Automatic);
    // A bad count rejects the whole section, unlike an unknown CharacterSet, which falls back to
    // automatic. The sections above also lack a Format line and still parse, so it is the count
    // that fails here.
    EXPECT_EQ(layout({"SkipLines=1001"}), std::nullopt);
    EXPECT_EQ(layout({"SkipLines=x"}), std::nullopt);
}

TEST_F(ReadingOptionsOnDisk, InvalidBytesAreShownWithTheLineWhenPreparing) {
    write("g.csv", "a,b\r\n" + encoded("货款,1\r\n", "GB18030"));
    EXPECT_EQ(PrepareStatementSchema(path(), "g.csv", testing::layoutFromLines("ColNameHeader=False", "Format=CSVDelimited", ReadingOptions{0, CharacterSet::Utf8}), messages),
              std::nullopt);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, "文件" + path() + "g.csv第2行含有不是UTF-8编码的字节,无法读入!");
    // Loading under the section refuses the same way.
    write("Schema.ini", "[g.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\nCharacterSet=65001\r\n");
    EXPECT_THROW(readStatementFile(path(), "g.csv"), InvalidTextError);
}

}  // namespace
}  // namespace brevantor::statement
