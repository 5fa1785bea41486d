// "Schema.ini" as text: the section exactly as written, replacing one file's
// section while every other byte stays, and reading a section back.
#include "statement/SchemaIni.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

// Column numbers start at 1 and follow the order of the names, and a column without a width gets
// just the type word. The whole string is compared, so the CR LF after the last line counts too.
TEST(SchemaSection, RendersTheSixLinesOfACommaSeparatedFile) {
    EXPECT_EQ(renderSchemaSection("statement.txt", layoutOf(FieldLayout::CsvDelimited, false), {u"F1", u"F2", u"F3"}),
              "[statement.txt]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n"
              "col1=F1 char\r\ncol2=F2 char\r\ncol3=F3 char\r\n");
}

// An empty column list leaves out the colN lines altogether, so the section ends after Format.
TEST(SchemaSection, FirstPassHasNoColumnLinesAndHeaderNamesAreUtf8) {
    EXPECT_EQ(renderSchemaSection("账单.csv", layoutOf(FieldLayout::Delimited, true, u'|'), {}),
              "[账单.csv]\r\nColNameHeader=True\r\nFormat=Delimited(|)\r\n");
    // A name with a space inside is written without quotes, with the type word after it.
    EXPECT_EQ(renderSchemaSection("a.txt", layoutOf(FieldLayout::TabDelimited, true), {u"日期", u"摘 要"}),
              "[a.txt]\r\nColNameHeader=True\r\nFormat=TabDelimited\r\ncol1=日期 char\r\ncol2=摘 要 char\r\n");
}

// Every layout the dialog and the command line hand over: its lines as
// written, and read back into the same layout.
TEST(SchemaSection, EveryLayoutIsWrittenAndReadBackAsItself) {
    // SkipLines and CharacterSet are written when they differ from the default: ReadingOptions{3,
    // Gb18030} gives both lines, while a skip of 0 with Utf8 gives CharacterSet alone.
    // CharacterSet is written as a code page number.
    const struct {
        StatementLayout layout;
        const char* lines;
    } cases[] = {
        {layoutOf(FieldLayout::CsvDelimited, false), "ColNameHeader=False\r\nFormat=CSVDelimited\r\n"},
        {layoutOf(FieldLayout::TabDelimited, true), "ColNameHeader=True\r\nFormat=TabDelimited\r\n"},
        {layoutOf(FieldLayout::FixedLength, false), "ColNameHeader=False\r\nFormat=FixedLength\r\n"},
        {layoutOf(FieldLayout::Delimited, true, u';'), "ColNameHeader=True\r\nFormat=Delimited(;)\r\n"},
        {layoutOf(FieldLayout::Delimited, false, u' '), "ColNameHeader=False\r\nFormat=Delimited( )\r\n"},
        {layoutOf(FieldLayout::Delimited, false, u'｜'), "ColNameHeader=False\r\nFormat=Delimited(｜)\r\n"},
        {layoutOf(FieldLayout::CsvDelimited, true, 0, ReadingOptions{3, CharacterSet::Gb18030}),
         "ColNameHeader=True\r\nFormat=CSVDelimited\r\nSkipLines=3\r\nCharacterSet=54936\r\n"},
        {layoutOf(FieldLayout::TabDelimited, false, 0, ReadingOptions{0, CharacterSet::Utf8}),
         "ColNameHeader=False\r\nFormat=TabDelimited\r\nCharacterSet=65001\r\n"},
    };
    for (const auto& c : cases) {
        const std::string section = renderSchemaSection("s.csv", c.layout, {});
        EXPECT_EQ(section, std::string("[s.csv]\r\n") + c.lines);
        EXPECT_TRUE(isWritableLayout(c.layout)) << section;
        // The lines come back without the heading and without line breaks, which is the form
        // parseSchemaSection takes.
        const auto lines = findSchemaSection(section, "s.csv");
        ASSERT_TRUE(lines);
        EXPECT_EQ(parseSchemaSection(*lines), c.layout) << section;
    }
    // A line break as separator would split the Format line in two, 0 stands for no separator, and
    // a lone surrogate half such as 0xDC00 has no UTF-8 form to write.
    for (const char16_t separator : {u'\n', u'\r', char16_t(0), char16_t(0xDC00)})
        EXPECT_FALSE(isWritableLayout(layoutOf(FieldLayout::Delimited, false, separator)));
}

// The name stands between brackets on one line, so a "]" would close the heading early and a CR or
// LF would break it. Spaces, dots and round brackets do no harm.
TEST(SchemaSection, NamesThatCannotStandInASectionLine) {
    EXPECT_TRUE(isSectionName("bank statement (6).txt"));
    EXPECT_FALSE(isSectionName("a]b.txt"));
    EXPECT_FALSE(isSectionName("a\nb.txt"));
    EXPECT_FALSE(isSectionName("a\rb.txt"));
    EXPECT_FALSE(isSectionName(""));
}

// Ends in a line break, so the next heading can follow it directly.
const std::string kNew = "[b.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\ncol1=F1 char\r\n";

struct ReplaceCase {
    // Becomes the end of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::string before;
    std::string after;
};

class ReplaceSection : public ::testing::TestWithParam<ReplaceCase> {};

// The file name and the new section are the same for each case; what varies is the text they are
// put into.
TEST_P(ReplaceSection, KeepsEveryOtherByte) {
    EXPECT_EQ(replaceSchemaSection(GetParam().before, "b.csv", kNew), GetParam().after);
}

// A section runs from its heading to the next heading or the end, so the old col9 line goes with
// it. The new text takes the place of the first match and later matches are dropped. When the last
// line has no break, one is added first, or the new heading would be glued to
// "Format=TabDelimited".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceSection,
    ::testing::Values(
        ReplaceCase{"EmptyFile", "", kNew},
        ReplaceCase{"AppendedAfterOthers", "[a.csv]\r\nFormat=TabDelimited\r\n",
                    "[a.csv]\r\nFormat=TabDelimited\r\n" + kNew},
        ReplaceCase{"ReplacedInPlace",
                    "[a.csv]\nFormat=FixedLength\n\n[b.csv]\r\nFormat=TabDelimited\r\ncol9=X char\r\n[c.csv]\r\nx=1",
                    "[a.csv]\nFormat=FixedLength\n\n" + kNew + "[c.csv]\r\nx=1"},
        ReplaceCase{"DuplicatesRemoved", "[b.csv]\r\nFormat=X\r\n[a.csv]\r\n[b.csv]\r\nFormat=Y\r\n",
                    kNew + "[a.csv]\r\n"},
        ReplaceCase{"LastLineWithoutBreak", "[a.csv]\r\nFormat=TabDelimited",
                    "[a.csv]\r\nFormat=TabDelimited\r\n" + kNew},
        ReplaceCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[b.csv]\r\nFormat=X\r\n", "\xEF\xBB\xBF" + kNew},
        // Section names are file names: letter case counts.
        ReplaceCase{"OtherCaseIsOtherFile", "[B.CSV]\r\n", "[B.CSV]\r\n" + kNew},
        ReplaceCase{"PreambleKept", "; written by hand\r\n[b.csv]\r\n", "; written by hand\r\n" + kNew}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FindSection, TakesTheFirstSectionOfTheName) {
    const std::string ini = "[a.csv]\r\nFormat=TabDelimited\r\n[b.csv]\nColNameHeader=True\n[b.csv]\nFormat=X\n";
    const auto lines = findSchemaSection(ini, "b.csv");
    ASSERT_TRUE(lines);
    // The second [b.csv] heading ends the first section, so its Format=X is not merged in.
    EXPECT_EQ(*lines, std::vector<std::string>{"ColNameHeader=True"});
    // A missing section gives no value, which differs from a section that is there but has no
    // lines.
    EXPECT_FALSE(findSchemaSection(ini, "c.csv"));
    EXPECT_FALSE(findSchemaSection(ini, "B.csv"));
}

TEST(ParseSection, ReadsWhatTheComponentWrites) {
    const auto layout = parseSchemaSection(
        {"ColNameHeader=True", "Format=Delimited(|)", "col1=日期 char", "col2=Amount char"});
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->header);
    EXPECT_EQ(layout->fields, FieldLayout::Delimited);
    EXPECT_EQ(layout->separator, u'|');
    ASSERT_EQ(layout->columns.size(), 2u);
    EXPECT_EQ(layout->columns[0].name, u"日期");
    EXPECT_EQ(layout->columns[1].name, u"Amount");
    // Width 0 means that the line gave no width.
    EXPECT_EQ(layout->columns[0].width, 0);
}

TEST(ParseSection, FormatValues) {
    struct Case {
        std::string line;
        bool ok;
        // This and the separator are compared for accepted lines only; refused ones carry fillers.
        FieldLayout fields;
        char16_t separator;
    };
    // Key and value ignore letter case and spaces around "=". Between the outer brackets there
    // must be exactly one UTF-16 unit: "())" gives ")", the full-width comma is three bytes but
    // one unit, and U+1F600 is refused because it needs two.
    const Case cases[] = {
        {"Format=CSVDelimited", true, FieldLayout::CsvDelimited, u','},
        {"format = csvdelimited", true, FieldLayout::CsvDelimited, u','},
        {"Format=TabDelimited", true, FieldLayout::TabDelimited, u'\t'},
        {"Format=FixedLength", true, FieldLayout::FixedLength, 0},
        {"Format=Delimited(;)", true, FieldLayout::Delimited, u';'},
        {"Format=Delimited( )", true, FieldLayout::Delimited, u' '},
        {"Format=Delimited())", true, FieldLayout::Delimited, u')'},
        {"Format=Delimited(，)", true, FieldLayout::Delimited, u'，'},
        {"Format=Delimited()", false, {}, 0},
        {"Format=Delimited(ab)", false, {}, 0},
        {"Format=Delimited(\xF0\x9F\x98\x80)", false, {}, 0},
        {"Format=Excel", false, {}, 0},
    };
    for (const Case& c : cases) {
        const auto layout = parseSchemaSection({c.line});
        // Stops the test on a mismatch, so the layout read below is known to hold a value.
        ASSERT_EQ(layout.has_value(), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(layout->fields, c.fields) << c.line;
        EXPECT_EQ(layout->separator, c.separator) << c.line;
    }
}

TEST(ParseSection, DefaultsAndBadHeaderValue) {
    // No lines at all is still a valid layout: no header, comma separated, no columns.
    const auto empty = parseSchemaSection({});
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->header);
    EXPECT_EQ(empty->fields, FieldLayout::CsvDelimited);
    EXPECT_TRUE(empty->columns.empty());
    EXPECT_TRUE(parseSchemaSection({"colnameheader=TRUE"})->header);
    // An unknown value refuses the whole section instead of falling back to the default.
    EXPECT_FALSE(parseSchemaSection({"ColNameHeader=Maybe"}));
}

// The number in the key sets the position, not the order of the lines: Col3 comes first here but
// lands at index 2, and the highest number gives the count of 3. Lines without a usable number,
// such as colx, are passed over.
TEST(ParseSection, ColumnLinesByNumberWithWidthsAndGaps) {
    const auto layout = parseSchemaSection(
        {"Format=FixedLength", "Col3=Amount Char Width 12", "col1=\"Trade date\" char width 8", "; comment",
         "col1=Again char", "colx=ignored"});
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->columns.size(), 3u);
    // The quotes are dropped, and the later col1=Again does not replace the first col1.
    EXPECT_EQ(layout->columns[0].name, u"Trade date");
    EXPECT_EQ(layout->columns[0].width, 8);
    EXPECT_EQ(layout->columns[1].name, u"F2");  // left out: keeps the later positions in place
    EXPECT_EQ(layout->columns[1].width, 0);
    EXPECT_EQ(layout->columns[2].name, u"Amount");
    EXPECT_EQ(layout->columns[2].width, 12);
}

TEST(ParseSection, ASectionInTheLocalCodePageIsUnderstood) {
    // GBK bytes: A3 FC is the full-width bar "｜", C8 D5 C6 DA is "日期".
    const auto layout = parseSchemaSection({"Format=Delimited(\xA3\xFC)", "col1=\xC8\xD5\xC6\xDA char"});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->separator, u'｜');
    EXPECT_EQ(layout->columns[0].name, u"日期");
}

TEST(ParseSection, ValuesStartingLikeAByteOrderMarkAreNotDecodedByIt) {
    // A name the component writes (UTF-8 of U+FEFF and more) reads back
    // whole; bytes FF FE before other bytes are not read as UTF-16.
    const std::u16string marked = u"\uFEFF日期";
    // U+FEFF is written as EF BB BF, the same bytes as a file's UTF-8 mark, here at the start of a
    // value.
    const std::string section = renderSchemaSection("a.csv", layoutOf(FieldLayout::CsvDelimited, true), {marked});
    const auto written = findSchemaSection(section, "a.csv");
    ASSERT_TRUE(written);
    const auto layout = parseSchemaSection(*written);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->columns.size(), 1u);
    EXPECT_EQ(layout->columns[0].name, marked);

    // The literal is split because "c" is a hex digit and would otherwise be taken into the \xFE
    // escape.
    const auto raw = parseSchemaSection({"Format=CSVDelimited", "col1=\xFF\xFE" "ch char"});
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->columns.size(), 1u);
    // Calling back() on an empty name would be undefined, so this has to stop the test.
    ASSERT_FALSE(raw->columns[0].name.empty());
    // Read as little-endian UTF-16, "c" (63) and "h" (68) would merge into 6863, and the name
    // would not end in "h".
    EXPECT_EQ(raw->columns[0].name.back(), u'h');  // as UTF-16 it would be the one unit U+6863
}

}  // namespace
}  // namespace brevantor::statement
