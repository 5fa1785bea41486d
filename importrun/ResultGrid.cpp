// Column settings of the result grid, read from the target field table.
#include "importrun/ResultGrid.h"

#include "core/TextViews.h"

#include <QString>

namespace brevantor::importrun {

namespace {

// Sets a grid up from the target field table: each column takes its caption, width and cell kind
// from the table row resultField gives for it, the field's kind being translated into the grid's
// own cell kind.
grid::GridCellKind cellKindOf(core::TargetFieldKind kind) {
    switch (kind) {
    case core::TargetFieldKind::Date: return grid::GridCellKind::resultDate();
    case core::TargetFieldKind::Text: return grid::GridCellKind::resultText();
    case core::TargetFieldKind::Amount: return grid::GridCellKind::resultAmount();
    }
    return {};
}

}  // namespace

// The column must lie in 1..kResultColumnCount, since resultField indexes the table with column -
// 1 unchecked.
QString resultCaption(int column) {
    return core::qText(resultField(column).caption);
}

void setupResultGrid(grid::GridModel& grid) {
    grid.setMaxRows(0);
    grid.setMaxCols(kResultColumnCount);
    for (int col = 1; col <= kResultColumnCount; ++col) {
        grid.setCaption(col, resultCaption(col));
        grid.setColumnWidth(col, resultField(col).width);
    }
    for (int col = 1; col <= kResultColumnCount; ++col) grid.setColumnKind(col, cellKindOf(resultField(col).kind));
}

}  // namespace brevantor::importrun
