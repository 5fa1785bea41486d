// The result grid of the import dialog: one fixed column per target field
// (date, summary, settlement type, settlement number, debit, credit, as the
// table of core/TargetFields.h orders them), one line per file row. The
// dialog and the command line set it up the same way.
#pragma once

#include "core/TargetFields.h"
#include "grid/GridModel.h"

namespace brevantor::importrun {

// The grid column of a target field, 1-based as the grid counts.
constexpr int resultColumn(core::TargetField field) { return static_cast<int>(field) + 1; }

// The target field of a grid column (1..kResultColumnCount).
constexpr const core::TargetFieldRow& resultField(int column) {
    return core::kTargetFields[static_cast<std::size_t>(column - 1)];
}

// Grid columns of the result grid, one per target field in the table's order.
enum ResultColumn : int {
    kDateColumn = resultColumn(core::TargetField::Date),
    kSummaryColumn = resultColumn(core::TargetField::Summary),
    kSettleTypeColumn = resultColumn(core::TargetField::SettleType),
    kSettleCodeColumn = resultColumn(core::TargetField::SettleCode),
    kDebitColumn = resultColumn(core::TargetField::Debit),
    kCreditColumn = resultColumn(core::TargetField::Credit),
    kResultColumnCount = static_cast<int>(core::kTargetFieldCount),
};

// The caption of a grid column (1..kResultColumnCount).
QString resultCaption(int column);

// Six columns with their captions, kinds and widths; no rows.
void setupResultGrid(grid::GridModel& grid);

}  // namespace brevantor::importrun
