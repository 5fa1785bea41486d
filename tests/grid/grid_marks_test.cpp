// Marks on cells: kept by the cell they were put on, moved with its row by
// deleteRows, and dropped whenever the cell is written again, the grid
// cleared or its row dropped; a mark's text goes with it and never outlives
// it.
#include "grid/GridModel.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace brevantor::grid {
namespace {

class GridMarks : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setMaxCols(2);
        grid.setMaxRows(4);
        grid.setMarked(2, 2, true);
        grid.setMarked(2, 4, true);
    }
    std::vector<int> markedRows() const {
        std::vector<int> rows;
        for (int row = 1; row <= grid.maxRows(); ++row)
            if (grid.isMarked(2, row)) rows.push_back(row);
        return rows;
    }
    GridModel grid;
};

TEST_F(GridMarks, StayOnTheirCellsAndMoveWithTheirRows) {
    EXPECT_EQ(markedRows(), (std::vector<int>{2, 4}));
    EXPECT_FALSE(grid.isMarked(1, 2));
    EXPECT_FALSE(grid.isMarked(2, 9));  // outside the grid
    grid.deleteRows(1);
    EXPECT_EQ(markedRows(), (std::vector<int>{1, 3}));
    grid.setMarked(2, 3, false);
    EXPECT_EQ(markedRows(), (std::vector<int>{1}));
}

TEST_F(GridMarks, GoWhenTheCellIsWrittenOrDropped) {
    struct Case {
        const char* name;
        void (*change)(GridModel&);
        std::vector<int> left;
    };
    const Case cases[] = {
        {"setCellText", [](GridModel& g) { g.setCellText(2, 2, u"5"); }, {4}},
        {"setColumnTexts", [](GridModel& g) {
             const std::vector<QString> texts{"a", "b"};
             g.setColumnTexts(2, 3, texts);
         }, {2}},
        {"clear", [](GridModel& g) { g.clear(); }, {}},
        {"shrinking", [](GridModel& g) {
             g.setMaxRows(3);
             g.setMaxRows(4);
         }, {2}},
        {"another column written", [](GridModel& g) { g.setCellText(1, 2, u"x"); }, {2, 4}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(grid);
        EXPECT_EQ(markedRows(), c.left) << c.name;
    }
}

TEST_F(GridMarks, TheirTextsMoveWithThemAndGoWithThem) {
    grid.markWithText(2, 3, "1234567890123.00");
    grid.markWithText(2, 4, "¥1E+13");
    EXPECT_EQ(grid.markText(2, 3), "1234567890123.00");
    EXPECT_EQ(grid.markText(2, 2), "");  // marked without a text
    EXPECT_EQ(grid.markText(1, 3), "");  // not marked
    grid.deleteRows(2);
    EXPECT_EQ(markedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(grid.markText(2, 2), "1234567890123.00");
    EXPECT_EQ(grid.markText(2, 3), "¥1E+13");

    // A mark's text goes with the mark, and a mark made again without a
    // text has none.
    const struct {
        const char* name;
        void (*change)(GridModel&);
    } cases[] = {
        {"setCellText", [](GridModel& g) { g.setCellText(2, 3, u"5"); }},
        {"setColumnTexts", [](GridModel& g) {
             const std::vector<QString> texts{"a", "b"};
             g.setColumnTexts(2, 2, texts);
         }},
        {"shrinking", [](GridModel& g) {
             g.setMaxRows(1);
             g.setMaxRows(4);
         }},
        {"clear", [](GridModel& g) { g.clear(); }},
        {"marked again", [](GridModel& g) { g.setMarked(2, 3, true); }},
    };
    for (const auto& c : cases) {
        grid.markWithText(2, 3, "old");
        c.change(grid);
        EXPECT_EQ(grid.markText(2, 3), "") << c.name;
    }
}

}  // namespace
}  // namespace brevantor::grid
