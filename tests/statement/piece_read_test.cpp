// The whole-file read and the first preparation pass in pieces against the
// same read in turn: for every file, with pieces as small as a line (so that
// a cut falls inside quotes, between CR and LF, before the header, beside an
// end-of-file mark), the outcome must be the read in turn's: the same table
// (rows, every value, column names, ragged rows) or the same error message
// (with the same line). The ordinary files must really be read in pieces, and
// whatever the read in turn treats otherwise must never be.
#include "StatementTestSupport.h"

#include "core/RuntimeError.h"
#include "statement/detail/StatementPieces.h"
#include "statement/StatementReader.h"

#include <functional>

using namespace brevantor::statement;
using namespace brevantor::statement::testing;
using namespace std::string_literals;

namespace {

// A read's outcome in comparable form.
struct Outcome {
    std::string error;  // the message, or empty
    std::vector<std::string> names;
    Rows rows;
    std::vector<std::pair<std::size_t, long long>> ragged;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    if (!o.error.empty()) return out << "error: " << o.error;
    out << o.names.size() << " columns, " << o.rows.size() << " rows, " << o.ragged.size() << " ragged:";
    for (const auto& row : o.rows) {
        out << "\n ";
        for (const Cell& cell : row) out << " [" << (cell ? *cell : "null") << "]";
    }
    return out;
}

Outcome outcomeOf(const StatementTable& table) {
    Outcome o;
    o.names = namesOf(table);
    o.rows = rowsOf(table);
    for (const RaggedRow& row : table.raggedRows()) o.ragged.emplace_back(row.row, row.fields);
    return o;
}

Outcome outcomeOf(const std::vector<std::u16string>& names) {
    Outcome o;
    for (const auto& name : names) o.names.push_back(brevantor::textforms::toUtf8(name));
    return o;
}

template <class Read>
Outcome tryRead(const Read& read) {
    try {
        return outcomeOf(read());
    } catch (const brevantor::core::RuntimeError& e) {
        return Outcome{e.description(), {}, {}, {}};
    }
}

// Whether the pieces read a file: on every cut, on some (a cut may fall
// inside quotes or before the header), or never (the read in turn decides);
// or the first pass only, which keeps no text, while the table goes to the
// read in turn (bytes that the mark's decoding replaces cannot be kept).
enum class InPieces { Always, Sometimes, Never, FirstPassOnly };

struct Case {
    const char* label;
    std::string bytes;
    std::string section;  // the lines of its Schema.ini section after the name
    InPieces inPieces;
};

// The pieces at most, the bytes a piece takes at least, a piece's window at
// first (as small as a byte, so that a window ends inside quotes, inside a
// character, without a line break).
constexpr PieceSplit kInTurn{1, 1};
constexpr PieceSplit kSplits[] = {{2, 1, 1 << 16}, {3, 1, 1},  {4, 1, 2},    {7, 1, 3},
                                  {16, 1, 5},      {64, 1, 8}, {1000, 1, 64}, {5, 40, 17}};

std::string lines(int count, const std::function<std::string(int)>& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line(i);
    return text;
}

std::string declared(int columns) {
    std::string section;
    for (int c = 1; c <= columns; ++c) section += "col" + std::to_string(c) + "=F" + std::to_string(c) + " char\n";
    return section;
}

const std::string kCsv = "ColNameHeader=False\nFormat=CSVDelimited\n";
const std::string kCsvHeader = "ColNameHeader=True\nFormat=CSVDelimited\n";

std::vector<Case> cases() {
    auto plain = [](int i) { return std::to_string(i) + ",货款," + std::to_string(i * 7) + ".5\n"; };
    const std::string body = lines(40, plain);
    std::string wide(256, ',');
    return {
        {"no header, widest row", lines(40, [](int i) { return std::string(1 + i % 5, 'x') + std::string(i % 6, ',') + "\n"; }),
         kCsv, InPieces::Always},
        {"header, declared columns", "日期,摘要,金额\n" + body, kCsvHeader + declared(3), InPieces::Always},
        {"header, no declared columns", " 日期 ,,金额,x\n" + body, kCsvHeader, InPieces::Always},
        {"a header holding a line break", " 日期 ,,\"金\n额\",x\n" + body, kCsvHeader, InPieces::Sometimes},
        {"declared columns, ragged rows", lines(40, [](int i) { return i % 3 ? "a,b\n"s : "a,b,c,d,e\n"s; }),
         kCsv + declared(3), InPieces::Always},
        {"ragged rows under a header", "h1,h2\n" + lines(40, [](int i) { return std::string(i % 4, ',') + "v\n"; }),
         kCsvHeader, InPieces::Always},
        {"CRLF", lines(40, [](int i) { return std::to_string(i) + ",a,b\r\n"; }), kCsv, InPieces::Always},
        {"CR", lines(40, [](int i) { return std::to_string(i) + ",a,b\r"; }), kCsv + declared(3), InPieces::Always},
        {"LF and blank lines", lines(40, [](int i) { return i % 4 ? "a, b ,c\n"s : "\n  \t\r\n"s; }), kCsv,
         InPieces::Always},
        {"quoted line breaks", lines(40, [](int i) {
             return std::to_string(i) + ",\"多行\n摘要\r\n\r\n\",\"a\"\"\rb\"\r\n";
         }), kCsv, InPieces::Sometimes},
        {"quoted line breaks under a header", "h1,h2,h3\r\n" + lines(40, [](int i) {
             return std::to_string(i) + ",\"x\ny\",z\n";
         }), kCsvHeader + declared(3), InPieces::Sometimes},
        {"header after blank lines", "\n\n\r\n  \nh1,h2\n" + body, kCsvHeader, InPieces::Sometimes},
        {"UTF-8 mark with bad bytes",
         "\xEF\xBB\xBF" + lines(40, [](int i) { return std::to_string(i) + ",a\xFF,b\xE4\xB8\n,\xED\xA0\x80\n"; }),
         kCsv, InPieces::FirstPassOnly},
        {"GB18030", body + "a,\xBB\xF5\xBF\xEE\n" + body, kCsv + declared(3), InPieces::Never},
        {"GB18030 mark", "\x84\x31\x95\x33" + body, kCsv, InPieces::Never},
        {"NUL", body + "a,\0b\n"s + body, kCsv + declared(3), InPieces::Never},
        {"unclosed quote", body + "a,\"b\nc\n" + body, kCsv, InPieces::Never},
        {"unclosed quote with declared columns", body + "a,\"b\nc\n" + body, kCsv + declared(3), InPieces::Never},
        {"unclosed quote in the last line", body + "a,\"b", kCsv, InPieces::Never},
        {"too wide a row", body + wide + "\n" + body, kCsv, InPieces::Never},
        {"too wide a header", wide + "\n" + body, kCsvHeader, InPieces::Never},
        {"too wide a row, columns declared", body + wide + "\n" + body, kCsv + declared(3), InPieces::Always},
        {"too many declared columns", body, kCsv + declared(256), InPieces::Never},
        {"end-of-file marks", body + "\x1A\x1A", kCsv, InPieces::Always},
        {"end-of-file mark after the last line break", body + "x,y\x1A", kCsv + declared(3), InPieces::Always},
        {"end-of-file marks inside", lines(40, [](int i) { return i % 5 ? "a,\x1A\n"s : "\x1A\n"s; }), kCsv,
         InPieces::Always},
        {"no line break at the end", body + "last,row", kCsv, InPieces::Always},
        {"another separator", lines(40, [](int i) { return std::to_string(i) + ";\"a;b\";c\n"; }),
         "ColNameHeader=False\nFormat=Delimited(;)\n", InPieces::Always},
        {"tab", lines(40, [](int i) { return std::to_string(i) + "\t a \t\"b\"\n"; }),
         "ColNameHeader=False\nFormat=TabDelimited\n", InPieces::Always},
        {"fixed length", body, "ColNameHeader=False\nFormat=FixedLength\ncol1=A char width 3\n", InPieces::Never},
        {"lines to skip", "skip me\n" + body, kCsv + "SkipLines=1\n", InPieces::Never},
        {"chosen encoding", body, kCsv + "CharacterSet=65001\n", InPieces::Never},
    };
}

class PieceRead : public ScratchDirectory {
protected:
    void prepare(const Case& c) {
        write("s.csv", c.bytes);
        write("Schema.ini", "[s.csv]\n" + c.section);
    }
};

}  // namespace

TEST_F(PieceRead, GivesTheReadInTurnsOutcome) {
    for (const Case& c : cases()) {
        prepare(c);
        const Outcome inTurn = tryRead([&] { return readStatementFile(path(), "s.csv", kInTurn); });
        const Outcome discoveredInTurn =
            tryRead([&] { return discoverStatementFileColumns(path(), "s.csv", kInTurn); });
        std::size_t readInPieces = 0;
        for (const PieceSplit split : kSplits) {
            const std::string where = std::string(c.label) + ", " + std::to_string(split.pieces) + " pieces of " +
                                      std::to_string(split.leastPieceBytes) + ", windows of " +
                                      std::to_string(split.windowBytes);
            EXPECT_EQ(tryRead([&] { return readStatementFile(path(), "s.csv", split); }), inTurn) << where;
            EXPECT_EQ(tryRead([&] { return discoverStatementFileColumns(path(), "s.csv", split); }),
                      discoveredInTurn)
                << where;
            if (const std::optional<StatementTable> table = readFileInPieces(path(), "s.csv", split)) {
                ++readInPieces;
                EXPECT_EQ(outcomeOf(*table), inTurn) << where;
            }
            if (c.inPieces == InPieces::Always || c.inPieces == InPieces::FirstPassOnly) {
                EXPECT_TRUE(discoverFileColumnsInPieces(path(), "s.csv", split)) << where;
            }
        }
        switch (c.inPieces) {
            case InPieces::Always: EXPECT_EQ(readInPieces, std::size(kSplits)) << c.label; break;
            case InPieces::Sometimes:
                EXPECT_GT(readInPieces, 0u) << c.label;
                EXPECT_LT(readInPieces, std::size(kSplits)) << c.label;
                break;
            case InPieces::Never:
            case InPieces::FirstPassOnly: EXPECT_EQ(readInPieces, 0u) << c.label; break;
        }
    }
}

// The errors the pieces leave to the read in turn keep their line numbers:
// the line of the unclosed quote and of the row too wide, counted over the
// whole file, however it was cut.
TEST_F(PieceRead, ErrorsNameTheirLines) {
    const std::string body = lines(30, [](int i) { return std::to_string(i) + ",\"a\nb\",c\n"; });
    const std::string after = lines(30, [](int i) { return std::to_string(i) + ",a,b\n"; });
    write("s.csv", body + "x,\"open\ny\n" + after);
    write("Schema.ini", "[s.csv]\n" + kCsv);
    for (const PieceSplit split : kSplits) {
        const Outcome read = tryRead([&] { return readStatementFile(path(), "s.csv", split); });
        EXPECT_NE(read.error.find("第61行的引号没有结束"), std::string::npos) << read.error;
    }
    write("s.csv", body + std::string(300, ',') + "\n" + after);
    for (const PieceSplit split : kSplits) {
        const Outcome discovered = tryRead([&] { return discoverStatementFileColumns(path(), "s.csv", split); });
        EXPECT_NE(discovered.error.find("第61行超过了255列"), std::string::npos) << discovered.error;
    }
}

// Bytes in memory go the same way as a file.
TEST_F(PieceRead, BytesReadInPiecesGiveTheSameTable) {
    StatementLayout layout;
    layout.header = true;
    const std::string bytes = "\xEF\xBB\xBF" "日期,金额\r\n" + lines(50, [](int i) {
        return std::to_string(i) + ",\"1,0" + std::to_string(i) + "\"\r\n";
    });
    const Outcome inTurn = tryRead([&] { return readStatementBytes(bytes, layout, "s.csv", kInTurn); });
    ASSERT_EQ(inTurn.rows.size(), 50u);
    for (const PieceSplit split : kSplits) {
        const std::optional<StatementTable> table = readTableInPieces(bytes, layout, split);
        ASSERT_TRUE(table);
        EXPECT_EQ(outcomeOf(*table), inTurn);
        EXPECT_EQ(tryRead([&] { return readStatementBytes(bytes, layout, "s.csv", split); }), inTurn);
        EXPECT_EQ(tryRead([&] { return discoverStatementColumns(bytes, layout, "s.csv", split); }).names, inTurn.names);
    }
}
