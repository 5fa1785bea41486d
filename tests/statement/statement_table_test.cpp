// The StatementTable as the formula language walks it: the cursor, values by
// 0-based column, and null outside the table.
#include "statement/StatementReader.h"
#include "statement/StatementRow.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brevantor::statement {
namespace {

TEST(StatementTableCursor, WalksAllRowsInFileOrder) {
    StatementTable table = readStatementBytes("a,1\nb\nc,3\n", StatementLayout{}, "t.csv");
    std::u16string seen;
    std::vector<std::size_t> positions;
    for (table.moveFirst(); !table.atEnd(); table.moveNext()) {
        seen += *table.currentValue(0);
        positions.push_back(table.position());
    }
    EXPECT_EQ(seen, u"abc");
    EXPECT_EQ(positions, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(table.position(), 0u);
    EXPECT_FALSE(table.currentValue(0));
    table.moveNext();  // past the end stays at the end
    EXPECT_TRUE(table.atEnd());
    table.moveFirst();
    EXPECT_EQ(*table.currentValue(1), u"1");
}

TEST(StatementTableCursor, OutsideTheTableIsNull) {
    const StatementTable table = readStatementBytes("a,b\n", StatementLayout{}, "t.csv");
    EXPECT_FALSE(table.value(0, -1));
    EXPECT_FALSE(table.value(0, 2));
    EXPECT_FALSE(table.value(1, 0));
    EXPECT_EQ(*table.value(0, 1), u"b");
}

TEST(StatementTableCursor, EmptyTableStartsAtTheEnd) {
    const StatementTable empty;
    EXPECT_TRUE(empty.atEnd());
    EXPECT_EQ(empty.rowCount(), 0u);
    EXPECT_EQ(empty.columnCount(), 0);
}

TEST(StatementRowView, ReadsTheRowItPointsAt) {
    const StatementTable table = readStatementBytes("a,,c\nd\n", StatementLayout{}, "t.csv");
    StatementRow row(table, 0);
    const formula::FormulaRow& asFormulaRow = row;
    EXPECT_EQ(asFormulaRow.fieldCount(), 3);
    EXPECT_EQ(*asFormulaRow.field(0), u"a");
    EXPECT_FALSE(asFormulaRow.field(1));
    EXPECT_FALSE(asFormulaRow.field(3));
    row.setRow(1);
    EXPECT_EQ(*asFormulaRow.field(0), u"d");
    EXPECT_FALSE(asFormulaRow.field(2));
}


// Values are kept as short distances from their row's start; a row that
// spans 65,536 characters or more turns the table to full offsets. Every
// value of the rows before, in and after such a row reads back the same, at
// the edge and past it, and with a quoted value closed up in the long row.
TEST(StatementTableExtents, LongRowsKeepEveryValueOfEveryRow) {
    for (const std::size_t span : {std::size_t(65535), std::size_t(65536), std::size_t(65537), std::size_t(200000)}) {
        for (const bool quoted : {false, true}) {
            // The long row: "x" + ',' + filler + ',' + "end"; the last value
            // ends `span` characters after the row's first value begins.
            const std::string last = "end";
            const std::size_t filler = span - 1 - 1 - 1 - last.size() - (quoted ? 4 : 0);
            std::string longValue(filler, 'v');
            const std::string stored = quoted ? "\"" + longValue + "\"\"q\"" : longValue;
            if (quoted) longValue += "\"q";
            const std::string bytes = "a,b,c\n" + std::string("x,") + stored + "," + last + "\nd,,f\ng\n";
            const StatementTable table = readStatementBytes(bytes, StatementLayout{}, "t.csv");
            ASSERT_EQ(table.rowCount(), 4u) << span;
            const std::vector<std::vector<std::optional<std::u16string>>> expected = {
                {u"a", u"b", u"c"},
                {u"x", std::u16string(longValue.begin(), longValue.end()), u"end"},
                {u"d", std::nullopt, u"f"},
                {u"g", std::nullopt, std::nullopt}};
            for (std::size_t row = 0; row < expected.size(); ++row)
                for (int col = 0; col < 3; ++col) {
                    const auto value = table.value(row, col);
                    const auto& want = expected[row][static_cast<std::size_t>(col)];
                    ASSERT_EQ(value.has_value(), want.has_value()) << span << " " << row << " " << col;
                    if (want) {
                        ASSERT_EQ(std::u16string(*value), *want) << span << " " << row << " " << col;
                    }
                }
            // The same values fetched a row at a time, columns in any order.
            const int columns[] = {2, 0, 1, 2};
            for (std::size_t row = 0; row < expected.size(); ++row) {
                formula::FieldText fields[4];
                table.rowFields(row, columns, fields);
                for (std::size_t k = 0; k < 4; ++k) {
                    const auto& want = expected[row][static_cast<std::size_t>(columns[k])];
                    ASSERT_EQ(testing::textOf(fields[k]), want.value_or(u"")) << span << " " << row << " " << k;
                }
            }
        }
    }
}

TEST(StatementTableExtents, TheWideFormBeginsOnlyPastTheShortDistance) {
    CellExtents cells(2);
    const StatementCell first[] = {{10, 12}};
    const StatementCell atTheEdge[] = {{100, 100 + 65535}, {100 + 65535, 100 + 65535}};
    const StatementCell pastIt[] = {{200, 200}, {200 + 65535, 200 + 65536}};
    const StatementCell after[] = {{300000, 300003}};
    cells.addRow(first, 1);
    cells.addRow(atTheEdge, 2);
    EXPECT_FALSE(cells.isWide());
    cells.addRow(pastIt, 2);  // one past what 16 bits hold
    EXPECT_TRUE(cells.isWide());
    cells.addRow(after, 1);
    ASSERT_EQ(cells.rows(), 4u);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {10, 12}, {0, 0}, {100, 100 + 65535}, {0, 0}, {0, 0}, {200 + 65535, 200 + 65536}, {300000, 300003}, {0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StatementCell cell = cells.at(i / 2, i % 2);
        if (expected[i].first == expected[i].second)
            EXPECT_EQ(cell.begin, cell.end) << i;  // null: an empty extent anywhere
        else
            EXPECT_EQ(std::make_pair(cell.begin, cell.end), expected[i]) << i;
    }
}

}  // namespace
}  // namespace brevantor::statement
