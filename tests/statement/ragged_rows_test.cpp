// Rows with more fields than the file's columns are recorded, by the whole
// read and by the read in runs alike (wherever a run is cut); rows with fewer
// fields are not (their missing values are null).
#include "StatementTestSupport.h"

#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"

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
    Ragged readInRuns(const std::string& name, std::size_t pieceBytes, unsigned pieces = 1) {
        auto reader = StatementBlockReader::open(path(), name, pieceBytes);
        EXPECT_NE(reader, nullptr);
        Ragged rows;
        if (!reader) return rows;
        reader->setPieces(pieces, 1);
        StatementTable block;
        std::size_t lines = 0;
        while (reader->next(block) == StatementBlockReader::Status::Block) {
            const Ragged part = raggedOf(block, lines);
            rows.insert(rows.end(), part.begin(), part.end());
            lines += block.rowCount();
        }
        return rows;
    }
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

}  // namespace
