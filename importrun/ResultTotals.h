// The totals of the result grid: its line count and the sums of the debit and
// credit amounts, exact in ten-thousandths. The import dialog's totals line
// and the command line's summary both come from here.
#pragma once

#include "grid/GridModel.h"

#include <QString>

#include <cstdint>

namespace brevantor::importrun {

// A sum of amounts in ten-thousandths. A thousand lines at the largest
// amount a cell holds already pass 64 bits, so sums are kept in 128.
using AmountSum = __int128;

struct ResultTotals {
    int rows = 0;
    AmountSum debit = 0;   // ten-thousandths
    AmountSum credit = 0;  // ten-thousandths
};

ResultTotals totalResultLines(const grid::GridModel& resultGrid);

// The amount a number cell of the grid holds, in ten-thousandths: 0 for a
// blank cell or one that does not read as a currency amount.
std::int64_t cellAmount(const grid::GridModel& grid, int col, int row, QString& scratch);

// A sum as the command line's summary gives it: no trailing zeros after the
// point ("1234.5", "-0.01", "12").
QString sumText(AmountSum tenThousandths);

// The line under the result grid: "共 N 行    借方合计：D    贷方合计：C",
// the sums with two decimals.
QString totalsLineText(const ResultTotals& totals);

}  // namespace brevantor::importrun
