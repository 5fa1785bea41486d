// The hostile statement files of tests/fixtures/bad/statement/ (and the big
// ones, generated here): each is read from memory and from disk under its
// "Schema.ini" section, and each gives its expected rows or the reader's
// message naming the file, the same on both roads, never a crash. Also a
// scheme's formulas on the cells of the worst of them.
#include "StatementTestSupport.h"

#include "core/RuntimeError.h"
#include "formula/FormulaEvaluator.h"
#include "statement/SchemaFile.h"
#include "statement/SchemaIni.h"
#include "statement/StatementReader.h"
#include "statement/StatementRow.h"

#include <fstream>
#include <variant>

namespace brevantor::statement {
namespace {

using testing::Cell;
using testing::Rows;
using testing::rowsOf;

const std::string kBad = std::string(BREVANTOR_FIXTURES) + "/bad/statement/";

std::string fixture(const std::string& name) {
    std::ifstream in(kBad + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Format { Csv, Tab, Fixed, Pipe };

StatementLayout layoutOf(Format format, bool header) {
    StatementLayout layout;
    layout.header = header;
    switch (format) {
        case Format::Csv: break;
        case Format::Tab: layout.fields = FieldLayout::TabDelimited, layout.separator = u'\t'; break;
        case Format::Fixed: layout.fields = FieldLayout::FixedLength, layout.separator = 0; break;
        case Format::Pipe: layout.fields = FieldLayout::Delimited, layout.separator = u'|'; break;
    }
    return layout;
}

std::string formatLine(Format format) {
    switch (format) {
        case Format::Csv: return "Format=CSVDelimited";
        case Format::Tab: return "Format=TabDelimited";
        case Format::Fixed: return "Format=FixedLength";
        case Format::Pipe: return "Format=Delimited(|)";
    }
    return {};
}

// What a read gives: the rows, or the reader's message with "{file}" standing
// for the file's label (its name in memory, its path on disk).
struct Message {
    std::string text;
};
using Outcome = std::variant<Rows, Message>;

std::string withLabel(std::string text, const std::string& label) {
    const std::size_t at = text.find("{file}");
    if (at != std::string::npos) text.replace(at, 6, label);
    return text;
}

// Reads bytes in memory; the rows or the message.
Outcome readInMemory(const std::string& bytes, const StatementLayout& layout, const std::string& label) {
    try {
        return rowsOf(readStatementBytes(bytes, layout, label));
    } catch (const core::RuntimeError& error) {
        return Message{error.description()};
    }
}

void expectOutcome(const Outcome& actual, const Outcome& expected, const std::string& label) {
    if (const auto* message = std::get_if<Message>(&expected)) {
        ASSERT_TRUE(std::holds_alternative<Message>(actual)) << label << ": rows where a message was expected";
        EXPECT_EQ(std::get<Message>(actual).text, withLabel(message->text, label));
    } else {
        ASSERT_TRUE(std::holds_alternative<Rows>(actual)) << label << ": " << std::get<Message>(actual).text;
        EXPECT_EQ(std::get<Rows>(actual), std::get<Rows>(expected)) << label;
    }
}

const std::string kNulMessage = "文件{file}含有空字符,不是文本文件,无法读入!";
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct BadFile {
    const char* name;
    Format format;
    bool header;
    Outcome expected;
};

const BadFile kBadFiles[] = {
    // Binary and NUL bytes: refused under every layout.
    {"binary_with_nul.bin", Format::Csv, false, Message{kNulMessage}},
    {"binary_with_nul.bin", Format::Tab, true, Message{kNulMessage}},
    {"binary_with_nul.bin", Format::Fixed, false, Message{kNulMessage}},
    {"binary_with_nul.bin", Format::Pipe, true, Message{kNulMessage}},
    {"nul_in_value.csv", Format::Csv, false, Message{kNulMessage}},
    // Bytes that are neither UTF-8 nor GB18030: each undecodable byte is one
    // U+FFFD, the ASCII byte after a broken lead byte stays itself.
    {"invalid_utf8.csv", Format::Csv, false,
     Rows{{"20030602", kReplacement + "(", "ok"}, {"20030603", "涓", kReplacement}}},
    {"invalid_gb18030.csv", Format::Csv, false,
     Rows{{"20030602", kReplacement, std::nullopt}, {kReplacement, kReplacement, kReplacement + "0"}}},
    // Byte-order marks with nothing after them: an empty table.
    {"lone_bom_utf8.csv", Format::Csv, false, Rows{}},
    {"lone_bom_utf8.csv", Format::Fixed, true, Rows{}},
    {"lone_bom_utf16le.csv", Format::Tab, false, Rows{}},
    {"lone_bom_utf16be.csv", Format::Pipe, true, Rows{}},
    // Two bytes of a UTF-8 mark are no mark: they are one GB18030 character.
    {"truncated_bom.csv", Format::Csv, false, Rows{{"\xE9\x94\x98"}}},
    {"utf16le_odd_length.csv", Format::Csv, true, Rows{{"1", "2" + kReplacement}}},
    {"only_line_breaks.csv", Format::Csv, false, Rows{}},
    {"only_line_breaks.csv", Format::Fixed, false, Rows{}},
    {"ctrl_z_only.csv", Format::Csv, false, Rows{}},
    // A quote never closed is refused, naming the line it opens on.
    {"unterminated_quote.csv", Format::Csv, true, Message{"文件{file}第2行的引号没有结束,无法读入!"}},
    {"unterminated_quote.csv", Format::Csv, false, Message{"文件{file}第2行的引号没有结束,无法读入!"}},
    {"unterminated_quote_last_line.csv", Format::Csv, false, Message{"文件{file}第3行的引号没有结束,无法读入!"}},
    // Under tabs the quote stands inside a field, where it is an ordinary character.
    {"unterminated_quote_last_line.csv", Format::Tab, false, Rows{{"a,b"}, {"c,d"}, {"e,\"f"}}},
    // Numbers and dates no conversion could take are just texts to the reader.
    {"huge_numbers.csv", Format::Csv, false,
     Rows{{std::string(400, '9'), "1e400", "-1e400", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
           std::nullopt},
          {"1e308", "-0", "NaN", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
          {"0x7fffffff", "99999999999999999999.99", "¥1", "000", "000", "000", "000", "000.00"}}},
    {"dates_out_of_range.csv", Format::Csv, false,
     Rows{{"0099-12-31"}, {"10000-1-1"}, {"0000-00-00"}, {"2003-2-29"}, {"2003-13-1"}, {"9999-12-31"},
          {"0100-1-1"}, {"-1"}}},
};

class BadStatementFile : public testing::ScratchDirectory {};

TEST_F(BadStatementFile, EveryFixtureGivesItsRowsOrItsMessage) {
    for (const BadFile& file : kBadFiles) {
        SCOPED_TRACE(std::string(file.name) + " " + formatLine(file.format) + (file.header ? " header" : ""));
        const std::string bytes = fixture(file.name);
        const StatementLayout layout = layoutOf(file.format, file.header);
        expectOutcome(readInMemory(bytes, layout, file.name), file.expected, file.name);

        // The same from disk, through the file's own section of "Schema.ini".
        write(file.name, bytes);
        ASSERT_TRUE(writeSchemaSection(
            path(), file.name,
            renderSchemaSection(file.name, layout, {})));
        Outcome fromDisk;
        try {
            fromDisk = rowsOf(readStatementFile(path(), file.name));
        } catch (const core::RuntimeError& error) {
            fromDisk = Message{error.description()};
        }
        expectOutcome(fromDisk, file.expected, path() + file.name);
    }
}

// The lines of raw bytes that hold something besides the given blanks; a
// CR or LF byte never belongs to a GB18030 character, so this counts rows
// without decoding.
std::size_t nonBlankLines(const std::string& bytes, std::string_view blanks) {
    std::size_t count = 0;
    bool content = false;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n') {
            if (content) ++count;
            content = false;
            if (i < bytes.size() && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (blanks.find(bytes[i]) == std::string_view::npos) {
            content = true;
        }
    }
    return count;
}

TEST(BadStatementBytes, BinaryWithoutNulIsReadAsTextUnderEveryLayout) {
    // Random bytes without NUL or quote: every non-blank line is a row, nothing
    // is dropped or merged, whatever the layout.
    const std::string bytes = fixture("binary_without_nul.bin");
    struct Case {
        Format format;
        std::string_view blanks;
    };
    for (const Case& c : {Case{Format::Csv, " \t"}, Case{Format::Tab, " "}, Case{Format::Fixed, " "},
                          Case{Format::Pipe, " \t"}}) {
        for (const bool header : {false, true}) {
            SCOPED_TRACE(formatLine(c.format) + (header ? " header" : ""));
            const StatementTable table = readStatementBytes(bytes, layoutOf(c.format, header), "binary.bin");
            EXPECT_EQ(table.rowCount(), nonBlankLines(bytes, c.blanks) - (header ? 1 : 0));
            EXPECT_GE(table.columnCount(), 1);
            EXPECT_LE(table.columnCount(), kMostColumns);
        }
    }
}

std::string tenThousandColumns(char separator) {
    std::string line;
    for (int i = 0; i < 10'000; ++i) {
        if (i) line += separator;
        line += std::to_string(i % 10);
    }
    return line;
}

TEST(BadStatementBytes, TenThousandColumnsAreRefusedWithTheLine) {
    const std::string wide = tenThousandColumns(',');
    struct Case {
        std::string bytes;
        Format format;
        bool header;
        std::string message;
    };
    const Case cases[] = {
        {"a,b\r\n" + wide + "\r\n", Format::Csv, false, "文件wide.csv第2行超过了255列,无法读入!"},
        {wide + "\r\n1,2\r\n", Format::Csv, true, "文件wide.csv第1行超过了255列,无法读入!"},
        {"x\t\r\n" + tenThousandColumns('\t'), Format::Tab, false, "文件wide.csv第2行超过了255列,无法读入!"},
        {tenThousandColumns(' ') + "\r\n", Format::Fixed, false, "文件wide.csv超过了255列,无法读入!"},
        {tenThousandColumns(' ') + "\r\n", Format::Fixed, true, "文件wide.csv超过了255列,无法读入!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatLine(c.format) + (c.header ? " header" : ""));
        const StatementLayout layout = layoutOf(c.format, c.header);
        expectOutcome(readInMemory(c.bytes, layout, "wide.csv"), Message{c.message}, "wide.csv");
        try {
            discoverStatementColumns(c.bytes, layout, "wide.csv");
            ADD_FAILURE() << "the first preparation pass took 10,000 columns";
        } catch (const core::RuntimeError& error) {
            EXPECT_EQ(error.description(), c.message);
        }
    }
    // A file that declares 255 columns reads the first 255 of a wider line.
    StatementLayout declared = layoutOf(Format::Csv, false);
    declared.columns.resize(255, DeclaredColumn{u"c", 0});
    const StatementTable table = readStatementBytes(wide, declared, "wide.csv");
    ASSERT_EQ(table.rowCount(), 1u);
    ASSERT_EQ(table.columnCount(), 255);
    EXPECT_EQ(*table.value(0, 254), u"4");
}

class HundredMegabyteLine : public testing::ScratchDirectory {};

TEST_F(HundredMegabyteLine, IsReadWholeFromDisk) {
    // One line of 100 MB, generated here, read from disk: fixed length in UTF-8
    // (streamed), and with a header in GB18030 (the file is read again once it
    // turns out not to be UTF-8).
    constexpr std::size_t kSize = 100u << 20;
    {
        std::string bytes(kSize, 'x');
        bytes += "\r\nyy\r\n";
        write("fixed.txt", bytes);
    }
    ASSERT_TRUE(writeSchemaSection(path(), "fixed.txt",
                                   renderSchemaSection("fixed.txt", layoutOf(FieldLayout::FixedLength, false), {})));
    {
        const StatementTable table = readStatementFile(path(), "fixed.txt");
        ASSERT_EQ(table.rowCount(), 2u);
        ASSERT_EQ(table.columnCount(), 1);
        EXPECT_EQ(table.value(0, 0)->size(), kSize);
        EXPECT_EQ(*table.value(1, 0), u"yy");
    }
    {
        // "货款" in GB18030 is four bytes (not UTF-8); the line holds kSize / 4 of them.
        std::string bytes = "\xBB\xF5,F2\r\n";
        const std::string word = "\xBB\xF5\xBF\xEE";
        std::string line = word;
        while (line.size() < kSize) line += line;
        line.resize(kSize);  // a multiple of four: whole characters
        bytes += line;
        bytes += ",1\r\n";
        write("gb.csv", bytes);
    }
    ASSERT_TRUE(writeSchemaSection(path(), "gb.csv",
                                   renderSchemaSection("gb.csv", layoutOf(FieldLayout::CsvDelimited, true), {})));
    const StatementTable table = readStatementFile(path(), "gb.csv");
    ASSERT_EQ(table.rowCount(), 1u);
    ASSERT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.columnName(0), u"货");
    const std::u16string value = *table.value(0, 0);
    ASSERT_EQ(value.size(), kSize / 2);
    EXPECT_EQ(value.substr(0, 4), u"货款货款");
    EXPECT_EQ(value.find_first_not_of(u"货款"), std::u16string::npos);
    EXPECT_EQ(*table.value(0, 1), u"1");
}

// "text" for a success, "!" + message for a failure.
std::vector<std::string> evaluateEveryRow(const StatementTable& table, std::u16string_view formulaText) {
    formula::FormulaEvaluator evaluator;
    std::vector<std::string> results;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const formula::FormulaResult result = evaluator.EvaluateFormula(formulaText, StatementRow(table, r));
        results.push_back(result.failed() ? "!" + textforms::toUtf8(result.message)
                                          : textforms::toUtf8(formula::valueText(result.value)));
    }
    return results;
}

TEST(BadStatementCells, FormulasOnHostileCellsFailQuietlyOrGiveTheirValue) {
    const StatementLayout csv = layoutOf(Format::Csv, false);
    const StatementTable dates = readStatementBytes(fixture("dates_out_of_range.csv"), csv, "dates.csv");
    // Only 0100-01-01 to 9999-12-31 are dates; the rest fails without a message.
    EXPECT_EQ(evaluateEveryRow(dates, u"cdate(f0)"),
              (std::vector<std::string>{"!", "!", "!", "!", "!", "9999-12-31", "0100-1-1", "!"}));
    EXPECT_EQ(evaluateEveryRow(dates, u"iif(f0>'2003',left(f0,4),'-')"),
              (std::vector<std::string>{"-", "-", "-", "2003", "2003", "9999", "-", "-"}));

    const StatementTable numbers = readStatementBytes(fixture("huge_numbers.csv"), csv, "numbers.csv");
    // Beyond the range of a double, or not a number text: a quiet failure.
    EXPECT_EQ(evaluateEveryRow(numbers, u"cdbl(f0)"), (std::vector<std::string>{"!", "1E+308", "!"}));
    EXPECT_EQ(evaluateEveryRow(numbers, u"cdbl(f1)"), (std::vector<std::string>{"!", "0", "1E+20"}));
    EXPECT_EQ(evaluateEveryRow(numbers, u"cdbl(f0)*10"), (std::vector<std::string>{"!", "!", "!"}));
    // A null cell is the empty text.
    EXPECT_EQ(evaluateEveryRow(numbers, u"cstr(len(f7))&f2"), (std::vector<std::string>{"0-1e400", "0NaN", "6¥1"}));
}

}  // namespace
}  // namespace brevantor::statement
