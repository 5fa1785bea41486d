// The grid's table view; see GridView.h.
#include "grid/GridView.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace brevantor::grid {

namespace {
// A character unit of a column is the width of "0" in the grid's font and the
// spacing that the grid keeps between characters and around the cell's text;
// at 宋体 9 pt that is 8 pixels, the size the forms' grids were laid out for.
constexpr int kUnitSpacing = 2;

// The grid's font: the form's font, in 宋体 where it exists, else in a CJK
// font whose Latin letters and digits are half-width as in 宋体, so that
// dates and amounts fit the columns laid out for it.
QFont gridFont(QFont font) {
    font.setFamilies({QString::fromUtf8("宋体"), "SimSun", "NSimSun", "Noto Sans Mono CJK SC", "Noto Sans CJK SC"});
    return font;
}
}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setFont(gridFont(font()));
    // Fixed row heights: a million rows must not be measured one by one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        emit gridDoubleClicked(section + 1, 0, QGuiApplication::keyboardModifiers());
    });
}

void GridView::setGridModel(GridModel* model) {
    if (grid_) disconnect(grid_, nullptr, this, nullptr);
    grid_ = model;
    setModel(model);
    if (!grid_) return;
    connect(grid_, &GridModel::columnWidthChanged, this, &GridView::applyColumnWidth);
    connect(grid_, &GridModel::columnsInserted, this, &GridView::applyAllColumnWidths);
    connect(grid_, &GridModel::modelReset, this, &GridView::applyAllColumnWidths);
    connect(grid_, &GridModel::activeCellChanged, this, &GridView::showActiveCell);
    // Deleting rows leaves the active row where it is, so the line that moves
    // up takes its place; the view's own move of its current cell away from a
    // removed row must not reach the model.
    connect(grid_, &GridModel::rowsRemoved, this, [this] {
        syncing_ = false;
        showActiveCell(grid_->activeCol(), grid_->activeRow());
    });
    connect(grid_, &GridModel::rowsInserted, this, [this] { showActiveCell(grid_->activeCol(), grid_->activeRow()); });
    connect(grid_, &GridModel::modelReset, this, [this] { showActiveCell(grid_->activeCol(), grid_->activeRow()); });
    applyAllColumnWidths();
    showActiveCell(grid_->activeCol(), grid_->activeRow());
}

int GridView::unitsToPixels(double units, const QFontMetrics& metrics) {
    if (units <= 0) return 0;
    return static_cast<int>(std::lround(units * (metrics.horizontalAdvance(QLatin1Char('0')) + kUnitSpacing)));
}

bool GridView::withoutShiftCtrlAlt(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::NoModifier;
}

void GridView::applyColumnWidth(int col) {
    if (!grid_) return;
    const int pixels = unitsToPixels(grid_->columnWidth(col), fontMetrics());
    if (col == 0) {
        verticalHeader()->setVisible(pixels > 0);
        // Room for the row number of the largest sheet a statement comes
        // from (1048576 rows), whatever the rows are when the width is set:
        // Qt's own hint counts only the rows there are then.
        const int widest = verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("1048576")) +
                           2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader()) + 4;
        verticalHeader()->setFixedWidth(pixels > 0 ? std::max({pixels, verticalHeader()->sizeHint().width(), widest})
                                                   : 0);
        return;
    }
    if (col > grid_->maxCols()) return;
    setColumnHidden(col - 1, pixels == 0);
    if (pixels > 0) setColumnWidth(col - 1, pixels);
}

void GridView::applyAllColumnWidths() {
    if (!grid_) return;
    for (int col = 0; col <= grid_->maxCols(); ++col) applyColumnWidth(col);
}

// The model's active cell becomes the view's current cell.
void GridView::showActiveCell(int col, int row) {
    if (!grid_ || syncing_) return;
    const QModelIndex cell = grid_->index(row - 1, col - 1);
    if (!cell.isValid() || cell == currentIndex()) return;
    syncing_ = true;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

// The view moves its current cell off rows about to go; the model keeps its
// active row, which the rows moving up fill.
void GridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    syncing_ = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

// The user's current cell becomes the model's active cell.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!grid_ || syncing_ || !current.isValid()) return;
    syncing_ = true;
    grid_->setActiveCell(current.column() + 1, current.row() + 1);
    syncing_ = false;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    emit gridKeyPressed(event->key(), event->modifiers());
    QTableView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid()) emit gridDoubleClicked(cell.column() + 1, cell.row() + 1, event->modifiers());
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace brevantor::grid
