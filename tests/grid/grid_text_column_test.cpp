// A grid column reserved ahead from its first block keeps every text when the
// later blocks are longer than the reservation foresaw, shorter, or rewrite
// earlier rows; any mix of writes, rewrites, erasures and squeezes leaves the
// same texts as a plain list of strings would, in either storage form.
#include "grid/GridTextColumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace brevantor::grid {
namespace {

QString textOfRow(std::size_t row, std::size_t block) {
    // Block 0 short, block 1 much longer, block 2 empty every third row.
    if (block == 2 && row % 3 == 0) return {};
    return QString(static_cast<qsizetype>(1 + block * 7 + row % 5), QChar(u'a' + static_cast<char16_t>(row % 26)));
}

TEST(GridTextColumn, ReservedAheadKeepsEveryTextBeyondTheReservation) {
    constexpr std::size_t kBlock = 1000;
    grid::GridTextColumn column;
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
    grid::GridTextColumn column;
    for (std::size_t row = 0; row < 10; ++row) column.setText(row, QString::number(row));
    column.reserveLikeWritten(5);
    grid::GridTextColumn empty;
    empty.reserveLikeWritten(100);  // nothing written: room for the rows only
    EXPECT_EQ(empty.text(0).size(), 0);
    for (std::size_t row = 0; row < 10; ++row) EXPECT_EQ(column.text(row).toString(), QString::number(row));
}

// The same operations on a plain list of texts: rows past the end are empty.
struct ReferenceColumn {
    std::vector<QString> rows;
    QString text(std::size_t row) const { return row < rows.size() ? rows[row] : QString(); }
    void setText(std::size_t row, const QString& text) {
        if (row >= rows.size()) {
            if (text.isEmpty()) return;
            rows.resize(row + 1);
        }
        rows[row] = text;
    }
    void eraseRows(std::size_t row, std::size_t count) {
        if (row >= rows.size()) return;
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row),
                   rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), row + count)));
    }
};

TEST(GridTextColumn, AnyMixOfChangesKeepsTheTextsOfAPlainList) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        auto below = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        auto someText = [&](std::size_t row) {
            const std::size_t length = below(4) == 0 ? 0 : 1 + below(seed % 2 ? 3 : 9);
            return QString(static_cast<qsizetype>(length), QChar(u'a' + static_cast<char16_t>((row + seed) % 26)));
        };
        grid::GridTextColumn column;
        ReferenceColumn reference;
        for (int step = 0; step < 600; ++step) {
            const std::size_t size = reference.rows.size();
            const std::size_t choice = below(20);
            if (choice < 9) {  // a fill from the top
                const QString text = someText(size);
                column.put(size, text);
                reference.setText(size, text);
            } else if (choice < 13) {  // any row, at times with the length it had
                const std::size_t row = below(size + 4);
                QString text = someText(row);
                if (below(2) == 0) text = QString(reference.text(row).size(), QChar(u'x'));
                column.setText(row, text);
                reference.setText(row, text);
            } else if (choice == 13 && size > 0) {  // a text taken from the column itself
                const std::size_t from = below(size), row = below(size + 2);
                const QString expected = reference.text(from);
                column.setText(row, column.text(from));
                reference.setText(row, expected);
            } else if (choice == 14) {
                const std::size_t row = below(size + 2), count = 1 + below(4);
                column.eraseRows(row, count);
                reference.eraseRows(row, count);
            } else if (choice == 15 && size > 0) {  // a tail
                const std::size_t row = below(size);
                column.truncate(row);
                reference.eraseRows(row, size);
            } else if (choice == 16) {
                column.squeeze();
            } else if (choice == 17) {
                column.reserveLikeWritten(size + below(50));
            } else if (choice == 18) {
                column.reserveMore(size + below(50), below(100));
            }
            for (std::size_t row = 0; row < reference.rows.size() + 3; ++row)
                ASSERT_EQ(column.text(row).toString(), reference.text(row))
                    << "seed " << seed << ", step " << step << ", row " << row;
        }
    }
}

TEST(GridTextColumn, AFillFromTheTopStaysCompactAndRewritesComeBackToIt) {
    grid::GridTextColumn column;
    column.reserve(3000, 4);
    for (std::size_t row = 0; row < 3000; ++row) column.put(row, row % 7 ? QString::number(row) : QString());
    EXPECT_TRUE(column.isCompact());
    EXPECT_LE(column.memoryBytes(), 3000 * 4 + 3000 * 4 * 2 + 1024);

    column.setText(10, QString::number(10));  // same length: still in order
    EXPECT_TRUE(column.isCompact());
    for (std::size_t row = 0; row < 3000; ++row) column.setText(row, QStringLiteral("a longer text"));
    EXPECT_FALSE(column.isCompact());
    column.squeeze();  // the first texts' room is garbage now
    EXPECT_TRUE(column.isCompact());
    for (std::size_t row = 0; row < 3000; ++row) ASSERT_EQ(column.text(row), QStringLiteral("a longer text"));
}

// Rows appended in one go read back as put() one by one leaves them, empty
// texts at the end included; where the short way does not apply (rows not
// following the written ones, no room, a text from the column itself, the
// general form) nothing is written and put() still gives the same texts.
TEST(GridTextColumn, RowsAppendedInOneGoAreThoseOfPutOneByOne) {
    const std::vector<QString> block = {QStringLiteral("2003-06-19"), QString(), QStringLiteral("支票"),
                                        QStringLiteral("12.30"), QString(), QString()};
    const std::vector<QStringView> views(block.begin(), block.end());
    struct Case {
        const char* name;
        std::size_t written;  // rows put before the block
        std::size_t at;       // the block's first row
        std::size_t reserve;  // rows and characters reserved beforehand
        bool general;         // a rewrite to another length first
        bool appends;
    };
    const Case cases[] = {
        {"after the written rows", 3, 3, 64, false, true},
        {"into an empty column", 0, 0, 64, false, true},
        {"past a gap", 3, 5, 64, false, false},
        {"over written rows", 3, 1, 64, false, false},
        {"without room", 3, 3, 0, false, false},
        {"in the general form", 3, 3, 64, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::GridTextColumn column, reference;
        for (grid::GridTextColumn* target : {&column, &reference}) {
            if (c.reserve > 0) target->reserve(c.reserve, c.reserve);
            for (std::size_t row = 0; row < c.written; ++row) target->put(row, QString::number(row * 7));
            if (c.general) target->setText(0, QStringLiteral("longer"));
        }
        EXPECT_EQ(column.appendRows(c.at, views), c.appends);
        if (!c.appends) {
            for (std::size_t i = 0; i < views.size(); ++i) column.put(c.at + i, views[i]);
        }
        for (std::size_t i = 0; i < views.size(); ++i) reference.put(c.at + i, views[i]);
        EXPECT_EQ(column.writtenRows(), reference.writtenRows());
        for (std::size_t row = 0; row < c.at + views.size() + 2; ++row)
            ASSERT_EQ(column.text(row).toString(), reference.text(row).toString()) << "row " << row;
    }

    // A text that views into the column itself is left to put().
    grid::GridTextColumn column;
    column.reserve(16, 16);
    column.put(0, QStringLiteral("abc"));
    const QStringView own[] = {column.text(0)};
    EXPECT_FALSE(column.appendRows(1, own));
}

}  // namespace
}  // namespace brevantor::grid
