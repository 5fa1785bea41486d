// The memory budget of a million-row grid: a 1,000,000 x 7 grid filled the
// way the result computation fills it must stay far below a few hundred MB,
// and a grid that shows a source holds nothing per cell. Measured on the
// heap (glibc's mallinfo2), not only by the model's own count.
#include "grid/GridModel.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <vector>

namespace grid = brevantor::grid;
namespace core = brevantor::core;
using namespace brevantor::grid;
using namespace brevantor::core;

namespace {

constexpr int kRows = 1000000;

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Typical texts of the result lines: a date, a Chinese summary, a settlement
// type, a settlement number, two amounts, and a file column.
QString cellOf(int col, int row) {
    switch (col) {
    case 1: return QStringLiteral("2003-6-%1").arg(row % 28 + 1);
    case 2: return QStringLiteral("转账收入第%1笔").arg(row);
    case 3: return QStringLiteral("转账");
    case 4: return QString::number(10000000 + row);
    case 5: return row % 2 ? QStringLiteral("1234.5") : QStringLiteral("0");
    case 6: return row % 2 ? QStringLiteral("0") : QString::number(row % 100000) + QStringLiteral(".25");
    default: return QStringLiteral("%1").arg(row % 1000, 5, 10, QLatin1Char('0'));
    }
}

TEST(GridMemory, MillionBySevenResultGridStaysCompact) {
    const std::size_t before = heapInUse();
    {
        grid::GridModel grid;
        grid.setMaxCols(7);
        grid.setMaxRows(kRows);
        grid.setColumnKind(1, grid::GridCellKind::resultDate());
        for (int col = 2; col <= 4; ++col) grid.setColumnKind(col, grid::GridCellKind::resultText());
        grid.setColumnKind(5, grid::GridCellKind::resultAmount());
        grid.setColumnKind(6, grid::GridCellKind::resultAmount());
        {
            grid::GridBulkUpdate bulk(grid);
            for (int col = 1; col <= 7; ++col) {
                std::vector<QString> texts;
                texts.reserve(kRows);
                for (int row = 1; row <= kRows; ++row) texts.push_back(cellOf(col, row));
                ASSERT_EQ(grid.setColumnTexts(col, 1, texts).firstRejectedRow, 0);
            }
            grid.setBlockLocked(1, 1, grid.maxCols(), grid.maxRows(), true);
        }
        const std::size_t heap = heapInUse() - before;
        std::printf("1,000,000 x 7 grid: %.1f MB on the heap, %.1f MB counted by the model\n", heap / 1048576.0,
                    grid.cellMemoryBytes() / 1048576.0);
        EXPECT_LT(heap, 200u * 1024 * 1024);
        EXPECT_LT(grid.cellMemoryBytes(), 200u * 1024 * 1024);

        // Everything is still there, in the shown form of each kind.
        EXPECT_EQ(grid.cellText(1, kRows), QStringLiteral("2003-6-%1").arg(kRows % 28 + 1));
        EXPECT_EQ(grid.cellText(2, 500000), QStringLiteral("转账收入第500000笔"));
        EXPECT_EQ(grid.cellText(5, 999999), "1234.50");
        EXPECT_EQ(grid.cellText(6, kRows), "0.25");
        EXPECT_TRUE(grid.isLocked(7, kRows));
    }
}

class SyntheticSource : public GridColumnSource {
public:
    int columnCount() const override { return 7; }
    int rowCount() const override { return kRows; }
    QString text(int column, int row) const override { return cellOf(column + 1, row + 1); }
};

TEST(GridMemory, SourcedMillionRowGridHoldsNothingPerCell) {
    const std::size_t before = heapInUse();
    grid::GridModel grid;
    grid.showSource(std::make_shared<SyntheticSource>());
    grid.setBlockLocked(1, 1, grid.maxCols(), grid.maxRows(), true);  // locks: one bit a cell
    EXPECT_EQ(grid.maxRows(), kRows);
    EXPECT_LT(heapInUse() - before, 2u * 1024 * 1024);
    EXPECT_EQ(grid.cellText(4, kRows), QString::number(10000000 + kRows));
}

}  // namespace
