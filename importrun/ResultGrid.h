// The result grid of the import dialog: six fixed columns (date, summary,
// settlement type, settlement number, debit, credit), one line per file row.
// The dialog and the command line set it up the same way.
#pragma once

#include "grid/GridModel.h"

#include <array>

namespace brevantor::importrun {

// Grid columns of the result grid, 1-based as the grid counts.
enum ResultColumn : int {
    kDateColumn = 1,
    kSummaryColumn = 2,
    kSettleTypeColumn = 3,
    kSettleCodeColumn = 4,
    kDebitColumn = 5,
    kCreditColumn = 6,
    kResultColumnCount = 6,
};

// Captions of the six columns, in column order.
extern const std::array<const char16_t*, kResultColumnCount> kResultCaptions;

// Six columns with their captions, kinds and widths; no rows.
void setupResultGrid(grid::GridModel& grid);

}  // namespace brevantor::importrun
