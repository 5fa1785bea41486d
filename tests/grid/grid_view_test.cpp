// The grid view: captions as headers, widths from character units, the
// active cell kept in step both ways, and keys and double-clicks passed on
// with their modifiers.
#include "grid/GridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace grid = brevantor::grid;
namespace core = brevantor::core;
using namespace brevantor::grid;
using namespace brevantor::core;

namespace {

// The widgets need an application; the test executable has no Qt main.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
}

struct WithApplication {
    WithApplication() { ensureApplication(); }
};

// The application comes first, before the view is built.
class GridViewTest : public ::testing::Test, private WithApplication {
protected:
    GridViewTest() {
        grid.setMaxCols(3);
        grid.setMaxRows(4);
        grid.setCaption(1, QStringLiteral("日期"));
        view.setGridModel(&grid);
        view.resize(600, 300);
        view.show();
    }
    grid::GridModel grid;
    grid::GridView view;
};

TEST_F(GridViewTest, HeaderShowsTheCaptionsOfRowZero) {
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("日期"));
    grid.setCaption(2, "F1");
    EXPECT_EQ(view.horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), "F1");
}

TEST_F(GridViewTest, WidthsFollowTheModelInCharacterUnits) {
    const QFontMetrics metrics = view.fontMetrics();
    grid.setColumnWidth(1, 12);
    grid.setColumnWidth(2, 6.5);
    EXPECT_EQ(view.columnWidth(0), grid::GridView::unitsToPixels(12, metrics));
    EXPECT_GT(view.columnWidth(0), view.columnWidth(1));
    EXPECT_EQ(grid::GridView::unitsToPixels(0, metrics), 0);
    grid.setColumnWidth(3, 0);
    EXPECT_TRUE(view.isColumnHidden(2));
    grid.setColumnWidth(0, 0);
    EXPECT_FALSE(view.verticalHeader()->isVisible());
}

TEST_F(GridViewTest, ActiveCellAndViewCurrentCellMoveTogether) {
    grid.setActiveCell(2, 3);
    EXPECT_EQ(view.currentIndex(), grid.index(2, 1));
    view.setCurrentIndex(grid.index(3, 0));
    EXPECT_EQ(grid.activeCol(), 1);
    EXPECT_EQ(grid.activeRow(), 4);
}

TEST_F(GridViewTest, KeysArePassedOnWithTheirModifiers) {
    QSignalSpy keys(&view, &grid::GridView::gridKeyPressed);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    // QTest presses Shift as a key of its own first; the dialogs ignore it.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> pressed;
    for (const QList<QVariant>& signal : keys)
        if (signal[0].toInt() != Qt::Key_Shift) pressed.emplace_back(signal[0].toInt(), signal[1].value<Qt::KeyboardModifiers>());
    ASSERT_EQ(pressed.size(), 3u);
    EXPECT_EQ(pressed[0].first, Qt::Key_Delete);
    EXPECT_TRUE(grid::GridView::withoutShiftCtrlAlt(pressed[0].second));
    EXPECT_EQ(pressed[1].first, Qt::Key_Delete);
    EXPECT_FALSE(grid::GridView::withoutShiftCtrlAlt(pressed[1].second));
    EXPECT_EQ(pressed[2].first, Qt::Key_Enter);
    EXPECT_TRUE(grid::GridView::withoutShiftCtrlAlt(pressed[2].second));  // keypad Enter
    EXPECT_FALSE(grid::GridView::withoutShiftCtrlAlt(Qt::ControlModifier));
    EXPECT_FALSE(grid::GridView::withoutShiftCtrlAlt(Qt::AltModifier));
}

TEST_F(GridViewTest, DoubleClickNamesTheCellInGridNumbering) {
    grid.setBlockLocked(1, 1, 3, 4, true);  // no editor opens on a locked cell
    QSignalSpy clicks(&view, &grid::GridView::gridDoubleClicked);
    const QRect cell = view.visualRect(grid.index(1, 2));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_GE(clicks.count(), 1);
    EXPECT_EQ(clicks.last()[0].toInt(), 3);
    EXPECT_EQ(clicks.last()[1].toInt(), 2);
}

}  // namespace
