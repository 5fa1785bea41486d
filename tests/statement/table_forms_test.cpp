// The two forms of a statement table: read whole (in turn or in pieces), a
// UTF-8 file keeps its own bytes, read in runs it is decoded, and every road
// gives the same values as the same file read as UTF-16; fields are handed
// over as ASCII only where they are, and a separator that is not ASCII keeps
// the UTF-16 form and still splits right.
#include "StatementTestSupport.h"

#include "textforms/Utf.h"
#include "statement/StatementBlockReader.h"
#include "statement/detail/StatementPieces.h"
#include "statement/StatementReader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace brevantor::statement;
using namespace brevantor::statement::testing;
using Form = brevantor::formula::FieldText::Form;
using namespace std::string_literals;

namespace {

// A statement with what splitting must get right: a header, quoted values
// (separators, doubled quotes, line breaks inside), CR, LF and CR LF, blank
// lines, ragged rows, non-ASCII values of two, three and four bytes, and a
// row of more than 65,536 bytes. Quoted line breaks only in the first rows,
// so that the pieces' cuts fall outside quotes.
std::string generatedStatement() {
    const char* const ends[] = {"\n", "\r\n", "\r"};
    std::string text = "日期,\"摘 要\",金额,备注\r\n";
    text += "1,\"多\r\n行\",\"a\nb\",c\n";
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 7) {
            case 0: text += "  \t"; break;                                       // a blank line
            case 1: text += n + ",\"say \"\"hi\"\", \"\"x\"\"\",-" + n + ",ok"; break;  // doubled quotes
            case 2: text += n + ",货款" + n + ",\"上海,浦东\",€"; break;
            case 3: text += n + ",a,b,c,d,e"; break;                             // ragged
            case 4: text += n; break;                                            // fewer fields
            case 5: text += n + ",\U0001F600 ," + "  \"q\"  tail  ,"; break;
            default: text += n + ",plain,1.5,"; break;
        }
        text += ends[i % 3];
    }
    std::string longValue;
    while (longValue.size() < 70000) longValue += "长x";
    text += "long,\"" + longValue + "\"\"\",end,\n";
    for (int i = 0; i < 50; ++i) text += std::to_string(i) + ",after,货,x\n";
    return text;
}

// The same characters as UTF-16 LE with its mark: read on the UTF-16 road.
std::string asUtf16Le(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : brevantor::textforms::toUtf16(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct Read {
    Rows rows;
    std::vector<std::string> names;
    std::vector<std::pair<std::size_t, long long>> ragged;
    bool bytes = true;  // every table held the file's bytes
    bool operator==(const Read& other) const {
        return rows == other.rows && names == other.names && ragged == other.ragged;
    }
};

Read readOf(const StatementTable& table) {
    Read read{rowsOf(table), namesOf(table), {}, table.holdsBytes()};
    for (const RaggedRow& row : table.raggedRows()) read.ragged.emplace_back(row.row, row.fields);
    return read;
}

class TableForms : public ScratchDirectory {
protected:
    void prepare(const std::string& bytes, const std::string& section) {
        write("s.csv", bytes);
        write("Schema.ini", "[s.csv]\n" + section);
    }

    // The tables of every road that reads a prepared file: each handed to
    // visit; false when a road did not read the file.
    using Visit = std::function<void(const StatementTable&)>;
    struct Road {
        const char* name;
        std::function<bool(const std::string&, const Visit&)> read;
        bool keepsBytes;  // a whole table keeps a UTF-8 file's bytes; a run is decoded
    };
    static std::vector<Road> roads() {
        return {
            {"in turn",
             [](const std::string& dir, const Visit& visit) {
                 visit(readStatementFile(dir, "s.csv", PieceSplit{1, 1}));
                 return true;
             },
             true},
            {"in pieces",
             [](const std::string& dir, const Visit& visit) {
                 const std::optional<StatementTable> table = readFileInPieces(dir, "s.csv", PieceSplit{5, 1024, 256});
                 if (table) visit(*table);
                 return table.has_value();
             },
             true},
            {"in runs",
             [](const std::string& dir, const Visit& visit) {
                 auto reader = StatementBlockReader::open(dir, "s.csv", 4096);
                 if (!reader) return false;
                 reader->setPieces(3, 512);
                 StatementTable block;
                 for (;;) {
                     const StatementBlockReader::Status status = reader->next(block);
                     if (status == StatementBlockReader::Status::NeedsWholeFile) return false;
                     if (status == StatementBlockReader::Status::End) return true;
                     visit(block);
                 }
             },
             false},
        };
    }

    // What a road reads, its runs put together (ragged rows numbered per run).
    std::optional<Read> readBy(const Road& road) {
        Read all;
        const bool read = road.read(path(), [&](const StatementTable& table) {
            const Read part = readOf(table);
            all.rows.insert(all.rows.end(), part.rows.begin(), part.rows.end());
            all.names = part.names;
            all.bytes = all.bytes && part.bytes;
        });
        if (!read) return std::nullopt;
        return all;
    }
};

const std::string kDeclared = "ColNameHeader=True\nFormat=CSVDelimited\ncol1=日期 char\ncol2=摘要 char\n"
                              "col3=金额 char\ncol4=备注 char\n";

}  // namespace

TEST_F(TableForms, EveryRoadReadsTheValuesOfUtf16AndWholeTablesKeepTheBytes) {
    const std::string text = generatedStatement();
    prepare(asUtf16Le(text), kDeclared);
    const StatementTable wide = readStatementFile(path(), "s.csv");
    ASSERT_FALSE(wide.holdsBytes());
    const Read expected = readOf(wide);
    // A few values as the file holds them, so that the comparison has a
    // known side.
    ASSERT_GT(wide.rowCount(), 500u);
    EXPECT_EQ(wide.value(0, 1), u"多\r\n行");
    EXPECT_EQ(wide.value(1, 1), u"say \"hi\", \"x\"");
    EXPECT_EQ(wide.value(5, 2), u"q  tail");
    EXPECT_EQ(wide.value(5, 1), u"\U0001F600 ");
    ASSERT_FALSE(wide.raggedRows().empty());

    for (const std::string& marked : {std::string(), std::string("\xEF\xBB\xBF")}) {
        prepare(marked + text, kDeclared);
        for (const Road& road : roads()) {
            const std::optional<Read> read = readBy(road);
            ASSERT_TRUE(read) << road.name;
            EXPECT_EQ(read->bytes, road.keepsBytes) << road.name;
            EXPECT_EQ(read->rows, expected.rows) << road.name << (marked.empty() ? "" : ", marked");
            EXPECT_EQ(read->names, expected.names) << road.name;
        }
        // The whole table numbers its ragged rows as the UTF-16 one does.
        EXPECT_EQ(readOf(readStatementFile(path(), "s.csv", PieceSplit{1, 1})), expected);
        EXPECT_EQ(readOf(*readFileInPieces(path(), "s.csv", PieceSplit{5, 1024, 256})), expected);
    }

    // Columns learnt from the header and from the widest row, in turn and in pieces.
    for (const char* section : {"ColNameHeader=True\nFormat=CSVDelimited\n", "ColNameHeader=False\nFormat=CSVDelimited\n"}) {
        prepare(asUtf16Le(text), section);
        const Read utf16 = readOf(readStatementFile(path(), "s.csv"));
        prepare(text, section);
        const StatementTable inTurn = readStatementFile(path(), "s.csv", PieceSplit{1, 1});
        EXPECT_TRUE(inTurn.holdsBytes()) << section;
        EXPECT_EQ(readOf(inTurn), utf16) << section;
        const std::optional<StatementTable> inPieces = readFileInPieces(path(), "s.csv", PieceSplit{5, 1024, 256});
        ASSERT_TRUE(inPieces) << section;
        EXPECT_TRUE(inPieces->holdsBytes()) << section;
        EXPECT_EQ(readOf(*inPieces), utf16) << section;
    }
}

TEST_F(TableForms, FieldsAreAsciiExactlyWhereTheyAre) {
    std::string ascii, mixed;
    for (int i = 0; i < 400; ++i) {
        ascii += std::to_string(i) + ",\"a,\"\"b\",,x\n";
        mixed += std::to_string(i) + (i < 5 ? ",货款,,é\n" : ",\"a,\"\"b\",,x\n");
    }
    const std::string section = "ColNameHeader=False\nFormat=CSVDelimited\ncol1=A char\ncol2=B char\ncol3=C char\n"
                                "col4=D char\n";
    const int columns[] = {3, 0, 1, 2};
    for (const bool isMixed : {false, true}) {
        prepare(isMixed ? mixed : ascii, section);
        for (const Road& road : roads()) {
            const bool read = road.read(path(), [&](const StatementTable& table) {
                ASSERT_EQ(table.holdsBytes(), road.keepsBytes) << road.name;
                if (!isMixed && road.keepsBytes) {
                    EXPECT_TRUE(table.allAscii()) << road.name;
                }
                for (std::size_t r = 0; r < table.rowCount(); ++r) {
                    brevantor::formula::FieldText fields[4];
                    table.rowFields(r, columns, fields);
                    for (std::size_t k = 0; k < 4; ++k) {
                        const brevantor::formula::FieldText one = table.fieldText(r, columns[k]);
                        const std::optional<std::u16string> value = table.value(r, columns[k]);
                        const bool nonAscii = value && std::any_of(value->begin(), value->end(),
                                                                   [](char16_t c) { return c >= 0x80; });
                        const Form form = !road.keepsBytes ? Form::Wide : nonAscii ? Form::Utf8 : Form::Ascii;
                        EXPECT_EQ(one.form, form) << road.name << " " << r;
                        // The hot road does not look: an ASCII value of a
                        // table that is not all ASCII comes as UTF-8.
                        const Form hot = road.keepsBytes && !table.allAscii() ? Form::Utf8 : one.form;
                        EXPECT_EQ(fields[k].form, hot) << road.name << " " << r;
                        EXPECT_EQ(fields[k].data, one.data) << road.name << " " << r;
                        EXPECT_EQ(textOf(one), value.value_or(u"")) << road.name << " " << r;
                    }
                }
                EXPECT_EQ(table.fieldText(table.rowCount(), 0).size, 0u);
                EXPECT_EQ(table.fieldText(0, 4).size, 0u);
                EXPECT_EQ(table.fieldText(0, -1).size, 0u);
            });
            ASSERT_TRUE(read) << road.name;
        }
    }
}

TEST_F(TableForms, ASeparatorBeyondAsciiKeepsUtf16AndSplitsRight) {
    // "；" is EF BC 9B; "＃" (EF BC 83) and "ａ" (EF BD 81) share its first
    // bytes, and "；" inside quotes is no separator.
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::to_string(i) + "；＃ａ；\"x；y\"；货\r\n";
    prepare(text, "ColNameHeader=False\nFormat=Delimited(；)\ncol1=A char\ncol2=B char\ncol3=C char\ncol4=D char\n");
    for (const Road& road : roads()) {
        std::size_t rows = 0;
        const bool read = road.read(path(), [&](const StatementTable& table) {
            EXPECT_FALSE(table.holdsBytes()) << road.name;
            for (std::size_t r = 0; r < table.rowCount(); ++r) {
                EXPECT_EQ(table.value(r, 1), u"＃ａ") << road.name;
                EXPECT_EQ(table.value(r, 2), u"x；y") << road.name;
                EXPECT_EQ(table.value(r, 3), u"货") << road.name;
                EXPECT_EQ(table.fieldText(r, 3).form, Form::Wide) << road.name;
            }
            rows += table.rowCount();
        });
        ASSERT_TRUE(read) << road.name;
        EXPECT_EQ(rows, 300u) << road.name;
    }
}

TEST_F(TableForms, MarkedBadBytesAreReplacedInUtf16OnEveryRoad) {
    std::string text = "\xEF\xBB\xBF";
    for (int i = 0; i < 300; ++i) text += std::to_string(i) + ",a\xFF,b\n";
    prepare(text, "ColNameHeader=False\nFormat=CSVDelimited\ncol1=A char\ncol2=B char\ncol3=C char\n");
    const StatementTable whole = readStatementFile(path(), "s.csv", PieceSplit{1, 1});
    EXPECT_FALSE(whole.holdsBytes());
    EXPECT_EQ(whole.value(0, 1), u"a\uFFFD");
    const Rows expected = rowsOf(whole);
    Rows runs;
    auto reader = StatementBlockReader::open(path(), "s.csv", 1024);
    ASSERT_TRUE(reader);
    reader->setPieces(3, 256);
    StatementTable block;
    while (reader->next(block) == StatementBlockReader::Status::Block) {
        EXPECT_FALSE(block.holdsBytes());
        const Rows part = rowsOf(block);
        runs.insert(runs.end(), part.begin(), part.end());
    }
    EXPECT_EQ(runs, expected);
}

TEST_F(TableForms, ValuesAppendAsTheUtf8OfTheirText) {
    // A byte table appends its bytes; a UTF-16 one encodes, a lone surrogate
    // as U+FFFD, as the command line's output always has.
    const std::string utf8 = "a,货款,\xF0\x9F\x98\x80\n,x\n";
    std::string utf16 = asUtf16Le(utf8);
    utf16 += "\x00\xD8,\x00\n\x00"s;  // a lone high surrogate, then an empty field
    const std::string section = "ColNameHeader=False\nFormat=CSVDelimited\ncol1=A char\ncol2=B char\ncol3=C char\n";
    for (const std::string& bytes : {utf8, utf16}) {
        prepare(bytes, section);
        const StatementTable table = readStatementFile(path(), "s.csv");
        EXPECT_EQ(table.holdsBytes(), bytes == utf8);
        ASSERT_EQ(table.rowCount(), bytes == utf8 ? 2u : 3u);
        for (std::size_t r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < 4; ++c) {
                std::string out = "<";
                const bool some = table.appendUtf8(r, c, out);
                const std::optional<std::u16string> value = table.value(r, c);
                EXPECT_EQ(some, value.has_value()) << r << " " << c;
                EXPECT_EQ(out, "<" + (value ? brevantor::textforms::toUtf8(*value) : "")) << r << " " << c;
            }
    }
}
