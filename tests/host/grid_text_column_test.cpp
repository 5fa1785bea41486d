// A grid column reserved ahead from its first block keeps every text when the
// later blocks are longer than the reservation foresaw, shorter, or rewrite
// earlier rows.
#include "host/GridTextColumn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevantor::host {
namespace {

QString textOfRow(std::size_t row, std::size_t block) {
    // Block 0 short, block 1 much longer, block 2 empty every third row.
    if (block == 2 && row % 3 == 0) return {};
    return QString(static_cast<qsizetype>(1 + block * 7 + row % 5), QChar(u'a' + static_cast<char16_t>(row % 26)));
}

TEST(GridTextColumn, ReservedAheadKeepsEveryTextBeyondTheReservation) {
    constexpr std::size_t kBlock = 1000;
    GridTextColumn column;
    std::vector<QString> expected;
    for (std::size_t block = 0; block < 3; ++block) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            const std::size_t row = block * kBlock + i;
            expected.push_back(textOfRow(row, block));
            column.setText(row, expected.back());
        }
        if (block == 0) {
            column.reserveLikeWritten(3 * kBlock);
            EXPECT_GE(column.reservedRows(), 3 * kBlock);
        }
    }
    // Rewrites: longer and shorter than before.
    expected[5] = QStringLiteral("a much longer text than before");
    column.setText(5, expected[5]);
    expected[1500] = QStringLiteral("b");
    column.setText(1500, expected[1500]);
    column.squeeze();
    for (std::size_t row = 0; row < expected.size(); ++row)
        ASSERT_EQ(column.text(row).toString(), expected[row]) << "row " << row;
}

TEST(GridTextColumn, ReservingFewerRowsThanWrittenChangesNothing) {
    GridTextColumn column;
    for (std::size_t row = 0; row < 10; ++row) column.setText(row, QString::number(row));
    column.reserveLikeWritten(5);
    GridTextColumn empty;
    empty.reserveLikeWritten(100);  // nothing written: room for the rows only
    EXPECT_EQ(empty.text(0).size(), 0);
    for (std::size_t row = 0; row < 10; ++row) EXPECT_EQ(column.text(row).toString(), QString::number(row));
}

}  // namespace
}  // namespace brevantor::host
