// Rows with more fields than the file's rows are expected to have are
// recorded, by the whole read (in turn and in pieces) and by the read in runs
// alike (wherever a run is cut), whether "Schema.ini" was written for this
// file or for an older one; rows with fewer fields are not (their missing
// values are null).
#include "StatementTestSupport.h"

#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"
#include "statement/StatementSchema.h"

#include <utility>
#include <vector>

using namespace brevantor::statement;
using namespace brevantor::statement::testing;

namespace {

using Ragged = std::vector<std::pair<std::size_t, long long>>;

Ragged raggedOf(const StatementTable& table, std::size_t firstRow = 0) {
    Ragged rows;
    for (const RaggedRow& r : table.raggedRows()) rows.emplace_back(firstRow + r.row, r.fields);
    return rows;
}

class RaggedRows : public ScratchDirectory {
protected:
    void prepare(const std::string& name, const std::string& bytes, int columns, bool header = false) {
        write(name, bytes);
        std::string section = "[" + name + "]\nColNameHeader=" + (header ? "True" : "False") + "\nFormat=CSVDelimited\n";
        for (int c = 1; c <= columns; ++c) section += "col" + std::to_string(c) + "=F" + std::to_string(c) + " char\n";
        write("Schema.ini", section);
    }
    // Prepared as the open options dialog prepares it, headerless.
    void prepareFresh(const std::string& name, const std::string& bytes) {
        write(name, bytes);
        RecordingMessages messages;
        ASSERT_TRUE(PrepareStatementSchema(path(), name, layoutOf(FieldLayout::CsvDelimited, false), messages));
    }
    // The rows' widths of every run taken together, as the command line
    // takes them; expected receives their expected width.
    Ragged readInRuns(const std::string& name, std::size_t pieceBytes, unsigned pieces = 1,
                      long long* expected = nullptr) {
        auto reader = StatementBlockReader::open(path(), name, pieceBytes);
        EXPECT_NE(reader, nullptr);
        Ragged rows;
        if (!reader) return rows;
        reader->setPieces(pieces, 1);
        StatementTable block;
        RowWidths widths;
        std::size_t blocks = 0;
        while (reader->next(block) == StatementBlockReader::Status::Block) {
            widths.append(block.rowWidths());
            ++blocks;
        }
        runs = blocks;
        const long long width = widths.expectedWidth(reader->columnCount());
        if (expected) *expected = width;
        for (const RaggedRow& r : widths.rowsWiderThan(width)) rows.emplace_back(r.row, r.fields);
        return rows;
    }
    std::size_t runs = 0;  // of the last readInRuns
};

TEST_F(RaggedRows, RowsWiderThanTheColumnsAreRecordedWithTheirFieldCount) {
    const std::string file =
        "a,b,c\r\n"          // 0: as wide as the columns
        "1,234.50,b,c\r\n"   // 1: an unquoted amount with a comma: 4 fields
        "a,b\r\n"            // 2: fewer: not ragged
        "\"x,y\",b,c\r\n"    // 3: the comma is quoted
        "a,b,c,d,e\r\n"      // 4: 5 fields
        ",,,\r\n"            // 5: 4 empty fields
        "中,文,字,多\r\n";   // 6: 4
    prepare("s.csv", file, 3);
    const StatementTable table = readStatementFile(path(), "s.csv");
    const Ragged expected{{1, 4}, {4, 5}, {5, 4}, {6, 4}};
    EXPECT_EQ(raggedOf(table), expected);
    EXPECT_EQ(table.value(1, 0), std::u16string_view(u"1"));  // the fields past the last column are not read
    EXPECT_EQ(table.value(1, 2), std::u16string_view(u"b"));
    EXPECT_EQ(table.value(2, 2), std::nullopt);
    for (std::size_t piece : {4u, 5u, 7u, 11u, 16u, 64u, 1u << 20})
        for (unsigned pieces : {1u, 2u, 3u, 7u})
            EXPECT_EQ(readInRuns("s.csv", piece, pieces), expected) << piece << " bytes in " << pieces << " pieces";
}

TEST_F(RaggedRows, AHeaderIsNotARowAndRowsAreCountedAfterIt) {
    prepare("h.csv", "A,B\r\n1,2\r\n1,2,3\r\n", 2, true);
    EXPECT_EQ(raggedOf(readStatementFile(path(), "h.csv")), (Ragged{{1, 3}}));
    EXPECT_EQ(readInRuns("h.csv", 4), (Ragged{{1, 3}}));
    EXPECT_EQ(readInRuns("h.csv", 1 << 20, 3), (Ragged{{1, 3}}));
    prepare("n.csv", "1,2\r\n1\r\n", 2);
    EXPECT_TRUE(readStatementFile(path(), "n.csv").raggedRows().empty());
}

// A file prepared for itself: its column count is its widest line's, so the
// measure is the width most of its lines have. One line's unquoted 1,234.50
// makes it one field wider than the others: that line, and no other, is
// ragged, on every road; the column count stays the widest line's.
struct WideLineCase {
    std::size_t line;   // 1-based
    std::size_t lines;
    std::size_t runBytes;  // of the read in runs
};

class WideLineInAFreshFile : public RaggedRows, public ::testing::WithParamInterface<WideLineCase> {};

TEST_P(WideLineInAFreshFile, IsTheOnlyRaggedLineOnEveryRoad) {
    const WideLineCase c = GetParam();
    std::string file;
    for (std::size_t line = 1; line <= c.lines; ++line) {
        const std::string number = std::to_string(line);
        const std::string amount = line == c.line ? "1,234.50" : number + ".25";
        file += "20030605,货款" + number + ",1001,\"乙\",CNY,支票-" + number + "," + amount + "\r\n";
    }
    prepareFresh("f.csv", file);
    const Ragged expected{{c.line - 1, 8}};

    const StatementTable whole = readStatementFile(path(), "f.csv", PieceSplit{});
    EXPECT_EQ(whole.columnCount(), 8);  // Schema.ini declares the widest line, as before
    EXPECT_EQ(whole.expectedWidth(), 7);
    EXPECT_EQ(raggedOf(whole), expected);
    EXPECT_EQ(whole.value(c.line - 1, 6), std::u16string_view(u"1"));

    const StatementTable inPieces = readStatementFile(path(), "f.csv", PieceSplit{4, 1, 256});
    EXPECT_EQ(inPieces.expectedWidth(), 7);
    EXPECT_EQ(raggedOf(inPieces), expected);

    long long width = 0;
    EXPECT_EQ(readInRuns("f.csv", c.runBytes, 3, &width), expected);
    EXPECT_EQ(width, 7);
    if (c.runBytes < file.size()) {
        EXPECT_GT(runs, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, WideLineInAFreshFile,
                         ::testing::Values(WideLineCase{2, 3, 1 << 20}, WideLineCase{2, 3, 64},
                                           WideLineCase{151, 199, 1 << 20}, WideLineCase{151, 199, 4096},
                                           WideLineCase{55001, 60000, 256 << 10},
                                           // the wide line is the first of a run: its width differs
                                           // from the run's, and the run's own most frequent width
                                           // would not tell
                                           WideLineCase{1, 3, 64}, WideLineCase{3, 3, 64}));

// The measure: a header's width when there is one, else the width most rows
// have (the wider of a tie: the shorter is a summary line), never above the
// declared columns, whose extra fields are not read.
struct MeasureCase {
    const char* name;
    std::string file;
    int columns;  // declared in Schema.ini
    bool header;
    Ragged ragged;
};

class RaggedMeasure : public RaggedRows, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(RaggedMeasure, OnTheWholeReadAndInRuns) {
    const MeasureCase& c = GetParam();
    prepare("m.csv", c.file, c.columns, c.header);
    EXPECT_EQ(raggedOf(readStatementFile(path(), "m.csv")), c.ragged);
    for (std::size_t bytes : {5u, 9u, 1u << 20}) EXPECT_EQ(readInRuns("m.csv", bytes, 2), c.ragged) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RaggedMeasure,
    ::testing::Values(
        MeasureCase{"SummaryLineAfterALineIsNotRagged", "1,2,3\r\n合计\r\n", 3, false, {}},
        MeasureCase{"TieOfTwoWidthsGoesToTheWider", "1,2\r\n1,2,3\r\n", 3, false, {}},
        MeasureCase{"MostRowsDecideNotTheFirst", "1,2,3,4\r\n1,2,3\r\n1,2,3\r\n1\r\n", 4, false, {{0, 4}}},
        MeasureCase{"HeaderWidthDecides", "A,B,C\r\n1,2,3,4\r\n1,2,3,4\r\n1,2,3\r\n", 4, true,
                    {{0, 4}, {1, 4}}},
        MeasureCase{"OlderSchemaOfFewerColumnsStillCounts", "1,2,3\r\n1,2,3\r\n", 2, false, {{0, 3}, {1, 3}}},
        MeasureCase{"BlankLinesAreNoRows", "\r\n\r\n\r\n1,2,3\r\n1,2\r\n1,2\r\n", 3, false, {{0, 3}}}),
    [](const ::testing::TestParamInfo<MeasureCase>& param) { return std::string(param.param.name); });

}  // namespace
