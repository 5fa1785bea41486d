// The StatementTable as the formula language walks it: the cursor, values by
// 0-based column, and null outside the table.
#include "statement/StatementReader.h"
#include "statement/StatementRow.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brevantor::statement
