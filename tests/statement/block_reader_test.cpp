// The statement read a run of lines at a time against the whole-file read:
// for every file the block reader takes, the rows of its runs put together
// must be the whole read's rows, with runs as small as a few bytes so that
// every cut falls somewhere (inside quotes, between CR and LF, beside a
// Chinese character, before an end-of-file mark), read whole or in pieces
// split at once (each piece as small as a line, so that a piece starts
// inside quotes, between CR and LF, before the header); and every file the
// whole read refuses or reads another way must make the block reader give up.
#include "StatementTestSupport.h"

#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"

#include <random>

using namespace brevantor::statement;
using namespace brevantor::statement::testing;
using namespace std::string_literals;

namespace {

class BlockReader : public ScratchDirectory {
protected:
    // Writes name with bytes and its Schema.ini section of `columns` columns.
    void prepare(const std::string& name, const std::string& bytes, int columns = 3, bool header = false,
                 const std::string& format = "CSVDelimited") {
        write(name, bytes);
        std::string section = "[" + name + "]\nColNameHeader=" + (header ? "True" : "False") + "\nFormat=" + format + "\n";
        for (int c = 1; c <= columns; ++c)
            section += "col" + std::to_string(c) + "=F" + std::to_string(c) + " char" +
                       (format == "FixedLength" ? " width 4" : "") + "\n";
        write("Schema.ini", section);
    }

    // The rows of every run put together, or std::nullopt when the reader
    // gave up (at opening or on the way).
    std::optional<Rows> readInRuns(const std::string& name, std::size_t pieceBytes, std::size_t* runs = nullptr,
                                   unsigned pieces = 1, std::size_t leastPieceBytes = 1) {
        auto reader = StatementBlockReader::open(path(), name, pieceBytes);
        if (!reader) return std::nullopt;
        reader->setPieces(pieces, leastPieceBytes);
        Rows rows;
        StatementTable block;
        std::size_t count = 0;
        for (;;) {
            const auto status = reader->next(block);
            if (status == StatementBlockReader::Status::NeedsWholeFile) return std::nullopt;
            if (status == StatementBlockReader::Status::End) break;
            EXPECT_GT(block.rowCount(), 0u);
            EXPECT_EQ(block.columnCount(), reader->columnCount());
            const Rows part = rowsOf(block);
            rows.insert(rows.end(), part.begin(), part.end());
            ++count;
        }
        EXPECT_EQ(reader->bytesRead(), reader->fileBytes());
        if (runs) *runs = count;
        return rows;
    }

    std::optional<Rows> readWhole(const std::string& name) {
        try {
            return rowsOf(readStatementFile(path(), name));
        } catch (const brevantor::core::RuntimeError&) {
            return std::nullopt;
        }
    }
};

constexpr std::size_t kPieceSizes[] = {4, 5, 7, 11, 16, 64, 1 << 20};

// Runs read in pieces: the run's bytes, the pieces it is cut into at most,
// the bytes a piece takes at least.
struct Cut {
    std::size_t runBytes;
    unsigned pieces;
    std::size_t leastPieceBytes;
};
constexpr Cut kCuts[] = {{4, 2, 1},  {7, 3, 1},  {16, 2, 1},  {16, 5, 2},      {64, 4, 1},
                         {64, 8, 8}, {1 << 20, 2, 1}, {1 << 20, 3, 1}, {1 << 20, 15, 1}, {1 << 20, 64, 1}};

}  // namespace

TEST_F(BlockReader, RunsGiveTheWholeReadsRows) {
    const std::pair<const char*, std::string> cases[] = {
        {"line ends", "a,b,c\nd,e,f\r\ng,h,i\rj,k,l\r\n\r\nm,n,o"},
        {"blank lines", "\n\n  \t \r\n a ,b\n\n   \nc\n  \n"},
        {"quotes", "\"x,y\",\"say \"\"hi\"\"\",z\n  \"q\"  tail  ,\"\",\"a\"\"\"\n"},
        {"line breaks in quotes", "\"one\ntwo\",\"three\r\nfour\",5\n\"\n\n\n\",b,c\r\n\"x\ry\"\n"},
        {"short and long rows", "a\nb,c\nd,e,f,g,h\n,,\n"},
        {"no line break at the end", "a,b,c\nd,e"},
        {"end-of-file marks", "a,b\nc,d\n\x1A\x1A\x1A"},
        {"marks inside", "a,\x1A,b\n\x1A\nc\x1A\x1A"},
        {"mark only after the last break", "a,b\x1A"},
        {"Chinese", "20030619,  货款  ,\"上海贸易,浦东\"\n摘要,结算方式,支票-5\n中中中中,文,字\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF" "日期,b\nc,d\n"},
        {"UTF-8 mark with bad bytes", "\xEF\xBB\xBF" "a\xFF,b\xE4\xB8\nc,\xED\xA0\x80\n"},
        {"a quote inside a value", "ab\"c,d\"e\nf,g\"\n"},
        {"a long line", std::string(200, 'x') + ",\"" + std::string(300, ',') + "\"\n"},
        {"empty file", ""},
        {"blank lines only", "\n\r\n  \n"},
    };
    for (const auto& [label, bytes] : cases) {
        prepare("s.csv", bytes);
        const std::optional<Rows> whole = readWhole("s.csv");
        ASSERT_TRUE(whole) << label;
        for (const std::size_t piece : kPieceSizes) {
            EXPECT_EQ(readInRuns("s.csv", piece), whole) << label << ", runs of " << piece << " bytes";
        }
        for (const Cut& cut : kCuts)
            EXPECT_EQ(readInRuns("s.csv", cut.runBytes, nullptr, cut.pieces, cut.leastPieceBytes), whole)
                << label << ", runs of " << cut.runBytes << " bytes in " << cut.pieces << " pieces";
    }
}

TEST_F(BlockReader, SmallRunsCutTheFileIntoManyBlocks) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += std::to_string(i) + ",\"v," + std::to_string(i) + "\",中\r\n";
    prepare("s.csv", text);
    std::size_t runs = 0;
    const auto rows = readInRuns("s.csv", 64, &runs);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, *readWhole("s.csv"));
    EXPECT_GT(runs, 100u);
}

TEST_F(BlockReader, HeaderRowIsSkippedWhereverItStands) {
    for (const std::string text : {"h1,h2\na,b\nc,d\n", "\n\n   \nh1,h2\na,b\n", "h1,h2\n", "\"h\n1\",h2\r\na,b"}) {
        prepare("s.csv", text, 2, true);
        const auto whole = readWhole("s.csv");
        ASSERT_TRUE(whole);
        for (const std::size_t piece : kPieceSizes) EXPECT_EQ(readInRuns("s.csv", piece), whole) << text;
        for (const Cut& cut : kCuts)
            EXPECT_EQ(readInRuns("s.csv", cut.runBytes, nullptr, cut.pieces, cut.leastPieceBytes), whole)
                << text << ", runs of " << cut.runBytes << " bytes in " << cut.pieces << " pieces";
    }
}

// A statement of a few hundred lines with every kind of line the pieces may
// be cut beside: quoted line breaks (LF, CRLF, CR, a run of them), a header,
// CRLF line ends, ragged rows, blank lines, Chinese; read at every run size
// and piece count around its length, so each boundary falls everywhere.
TEST_F(BlockReader, PiecesCutAnywhereGiveTheWholeReadsRows) {
    std::string text = "\xEF\xBB\xBF" "日期,摘要,金额\r\n";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 7) {
            case 0: text += n + ",\"多行\n摘要\",1.5\r\n"; break;
            case 1: text += n + ",\"a\r\nb\r\n\r\nc\",\"\"\"\n\"\r\n"; break;
            case 2: text += n + ",x,y,z,ragged\r\n"; break;
            case 3: text += "\r\n  \r\n"; break;
            case 4: text += n + ",\"cr\rinside\"\r"; break;
            case 5: text += n + ",bad\xFF\n"; break;  // replaced: the file has the UTF-8 mark
            default: text += n + ",货款,\"1,000\"\r\n"; break;
        }
    }
    text += "\x1A";
    prepare("s.csv", text, 3, true);
    const std::optional<Rows> whole = readWhole("s.csv");
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->size(), 200u);
    for (std::size_t runBytes = 64; runBytes < 2 * text.size(); runBytes = runBytes * 5 / 4 + 1)
        for (const unsigned pieces : {2u, 3u, 4u, 7u, 16u})
            for (const std::size_t least : {1u, 40u, 300u})
                ASSERT_EQ(readInRuns("s.csv", runBytes, nullptr, pieces, least), whole)
                    << "runs of " << runBytes << " bytes in " << pieces << " pieces of " << least;
}

// A run whose second piece ends inside quotes (so that the third starts
// inside them) keeps only its first piece: the rest is read by the runs after.
TEST_F(BlockReader, PiecesAfterOneEndingInsideQuotesAreLeftForTheNextRun) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "plain,row\n";
    text += "\"quoted";
    for (int i = 0; i < 60; ++i) text += "\nline";
    text += "\",end\n";
    for (int i = 0; i < 30; ++i) text += "after,row\n";
    prepare("s.csv", text, 2);
    const std::optional<Rows> whole = readWhole("s.csv");
    ASSERT_TRUE(whole);
    std::size_t runs = 0;
    EXPECT_EQ(readInRuns("s.csv", 1 << 20, &runs), whole);
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(readInRuns("s.csv", 1 << 20, &runs, 3, 1), whole);
    EXPECT_GT(runs, 1u);
}

TEST_F(BlockReader, GivesUpOnWhatTheWholeReadTreatsOtherwise) {
    const std::pair<const char*, std::string> cases[] = {
        {"NUL", "a,b\nc,\0d\n"s},
        {"NUL late", std::string(100, 'a') + "\n" + std::string(1, '\0')},
        {"GB18030 text", "a,\xBB\xF5\xBF\xEE\nb,c\n"},
        {"bad UTF-8 late", "a,b\nc,d\ne,\xC0\xAF\n"},
        {"UTF-16 mark", "\xFF\xFE" "a\0,\0b\0"s},
        {"UTF-16 big-endian mark", "\xFE\xFF\0a\0,\0b"s},
        {"GB18030 mark", "\x84\x31\x95\x33" "a,b\n"},
        {"unclosed quote", "a,b\n\"c,d\ne,f\n"},
        {"unclosed quote on the last line", "a,b\nc,\"d"},
    };
    for (const auto& [label, bytes] : cases) {
        prepare("s.csv", bytes);
        for (const std::size_t piece : kPieceSizes)
            EXPECT_EQ(readInRuns("s.csv", piece), std::nullopt) << label << ", runs of " << piece << " bytes";
        for (const Cut& cut : kCuts)
            EXPECT_EQ(readInRuns("s.csv", cut.runBytes, nullptr, cut.pieces, cut.leastPieceBytes), std::nullopt)
                << label << ", runs of " << cut.runBytes << " bytes in " << cut.pieces << " pieces";
    }
}

TEST_F(BlockReader, LeavesOtherLayoutsAndMissingFilesToTheWholeRead) {
    prepare("s.txt", "abcdefgh\n", 2, false, "FixedLength");
    EXPECT_EQ(StatementBlockReader::open(path(), "s.txt"), nullptr);
    write("Schema.ini", "[s.csv]\nColNameHeader=False\nFormat=CSVDelimited\n");  // no col lines
    write("s.csv", "a,b\n");
    EXPECT_EQ(StatementBlockReader::open(path(), "s.csv"), nullptr);
    write("Schema.ini", "[other.csv]\nFormat=CSVDelimited\ncol1=F1 char\n");
    EXPECT_EQ(StatementBlockReader::open(path(), "s.csv"), nullptr);
    EXPECT_EQ(StatementBlockReader::open(path(), "missing.csv"), nullptr);
}

// Random files over the characters that change the scan's state: the block
// reader gives up exactly where the whole read fails, and gives its rows
// everywhere else.
TEST_F(BlockReader, RandomFilesMatchTheWholeRead) {
    static const char* const kPieces[] = {"a", "中", ",", "\"", "\"\"", " ", "\t", "\r", "\n", "\r\n", "\x1A", ";"};
    std::mt19937 random(20261222);
    int refused = 0, read[2] = {0, 0};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) text += kPieces[random() % std::size(kPieces)];
        const bool semicolons = round % 4 == 3;
        prepare("s.csv", text, 1 + static_cast<int>(random() % 4), round % 5 == 4,
                semicolons ? "Delimited(;)" : "CSVDelimited");
        const std::optional<Rows> whole = readWhole("s.csv");
        const std::size_t piece = 4 + random() % 12;
        const unsigned pieces = 1 + static_cast<unsigned>(random() % 4);
        const std::size_t least = 1 + random() % 8;
        ASSERT_EQ(readInRuns("s.csv", piece, nullptr, pieces, least), whole)
            << "round " << round << ", runs of " << piece << " bytes in " << pieces << " pieces of " << least;
        ++(whole ? read[semicolons] : refused);
    }
    // Both outcomes, and both separators, came up often.
    EXPECT_GT(refused, 300);
    EXPECT_GT(read[false], 1000);
    EXPECT_GT(read[true], 300);
}
