// Column settings of the result grid.
#include "importrun/ResultGrid.h"

#include <QString>

namespace brevantor::importrun {

// Gives an empty result grid its columns; the captions are indexed by ResultColumn minus 1. The
// kinds must be set before lines are written, since ResultComputation reads them to make amount
// texts and to tell which refusals count.
const std::array<const char16_t*, kResultColumnCount> kResultCaptions = {
    u"日期", u"摘要", u"结算方式", u"结算号", u"借方金额", u"贷方金额"};

void setupResultGrid(grid::GridModel& grid) {
    using grid::GridCellKind;
    static const double kWidths[kResultColumnCount] = {8.62, 10, 6.87, 6.5, 11.62, 11.62};
    grid.setMaxRows(0);
    grid.setMaxCols(kResultColumnCount);
    for (int col = 1; col <= kResultColumnCount; ++col) {
        // Without a length, fromUtf16 reads up to the terminating zero that each literal carries.
        grid.setCaption(col, QString::fromUtf16(kResultCaptions[static_cast<std::size_t>(col - 1)]));
        grid.setColumnWidth(col, kWidths[col - 1]);
    }
    grid.setColumnKind(kDateColumn, GridCellKind::resultDate());
    for (int col : {kSummaryColumn, kSettleTypeColumn, kSettleCodeColumn})
        grid.setColumnKind(col, GridCellKind::resultText());
    for (int col : {kDebitColumn, kCreditColumn}) grid.setColumnKind(col, GridCellKind::resultAmount());
}

}  // namespace brevantor::importrun
