// The spreadsheet grid on screen: a table view over a GridModel with the
// captions of row 0 as its column headers, column widths taken from the
// model's character units, the view's current cell kept in step with the
// model's active cell, and key presses and double-clicks passed on with their
// modifiers for the dialogs to act on.
#pragma once

#include "grid/GridModel.h"

#include <QTableView>

class QFontMetrics;

namespace brevantor::grid {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    void setGridModel(GridModel* model);
    GridModel* gridModel() const { return grid_; }

    // Pixels of a width in the grid's character units: the advance of "0"
    // per unit plus the cell's margins; 0 stays 0 (a hidden column).
    static int unitsToPixels(double units, const QFontMetrics& metrics);

    // True when none of Shift, Ctrl and Alt is held (the keypad flag and
    // Meta do not count).
    static bool withoutShiftCtrlAlt(Qt::KeyboardModifiers modifiers);

signals:
    // Every key pressed in the grid, before the view handles it.
    void gridKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // A double-click on a data cell (grid numbering) or, with row 0, on a
    // column header.
    void gridDoubleClicked(int col, int row, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected slots:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void applyColumnWidth(int col);
    void applyAllColumnWidths();
    void showActiveCell(int col, int row);

    GridModel* grid_ = nullptr;
    bool syncing_ = false;
};

}  // namespace brevantor::grid
