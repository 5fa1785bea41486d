// The result grid of the import dialog: one fixed column per target field
// (date, summary, settlement type, settlement number, debit, credit, as the
// table of suiteapi/TargetFields.h orders them), one line per file row. The
// dialog and the command line set it up the same way.
#pragma once

#include "grid/GridModel.h"
#include "suiteapi/TargetFields.h"

namespace brevantor::importrun {

// The grid column of a target field, 1-based as the grid counts.
constexpr int resultColumn(suiteapi::TargetField field) { return static_cast<int>(field) + 1; }

// The target field of a grid column (1..kResultColumnCount).
constexpr const suiteapi::TargetFieldRow& resultField(int column) {
    return suiteapi::kTargetFields[static_cast<std::size_t>(column - 1)];
}

// Grid columns of the result grid, one per target field in the table's order.
enum ResultColumn : int {
    kDateColumn = resultColumn(suiteapi::TargetField::Date),
    kSummaryColumn = resultColumn(suiteapi::TargetField::Summary),
    kSettleTypeColumn = resultColumn(suiteapi::TargetField::SettleType),
    kSettleCodeColumn = resultColumn(suiteapi::TargetField::SettleCode),
    kDebitColumn = resultColumn(suiteapi::TargetField::Debit),
    kCreditColumn = resultColumn(suiteapi::TargetField::Credit),
    kResultColumnCount = static_cast<int>(suiteapi::kTargetFieldCount),
};

// The caption of a grid column (1..kResultColumnCount).
QString resultCaption(int column);

// Six columns with their captions, kinds and widths; no rows.
void setupResultGrid(grid::GridModel& grid);

}  // namespace brevantor::importrun
