// The grid's entry of a text into a date or number column, for the bulk fill,
// without a QString per cell: the spellings the result computation writes
// (plain decimals such as "-1234.5", dates as "2003-6-19" or "2003-06-19") are entered here
// directly; every other text, and every entry that is not held, is left to
// enterGridText. Where it answers, it answers exactly as enterGridText.
#pragma once

#include "grid/GridCellKind.h"

#include <QStringView>

#include <cstdint>

namespace brevantor::grid {

// Room for the shown text of a fast entry.
struct FastEntryBuffer {
    char16_t units[48];
};

// The shown text of `text` entered into a date or number column when it is
// held and of a spelling handled here; false otherwise (enter it through
// enterGridText then). `shown` may view `buffer` or `text`.
bool enterGridTextFast(const GridCellKind& kind, QStringView text, FastEntryBuffer& buffer, QStringView& shown);

// The value (see GridValueEntry) of `text` entered into a date or number
// column when it is held and of a spelling handled here; false otherwise
// (enter it through enterGridValue then).
bool enterGridValueFast(const GridCellKind& kind, QStringView text, std::int64_t& value);

// The text a number column shows once the currency text of an amount (in
// ten-thousandths, as currencyText writes it) is entered into it, worked out
// from the amount itself; false where that entry is not a plain held one
// (an amount of 15 digits and more, or one outside the column's range):
// enter the currency text then. Entering the text given here shows it as it
// stands.
bool shownAmountText(const GridCellKind& kind, std::int64_t tenThousandths, FastEntryBuffer& buffer,
                     QStringView& shown);

// Whether `text`, a plain decimal spelling ("-1234.56") of the amount
// `tenThousandths`, is exactly what shownAmountText gives for that amount in
// a column of `kind`: a sign only when below zero, no leading zero, as many
// decimals as the column shows. Such a text goes into the grid as it stands.
bool isShownAmountText(const GridCellKind& kind, QStringView text, std::int64_t tenThousandths);

// Whether a date text that reads as the day `serial` (days from 1899-12-30,
// as the formula language counts them) is what a date column of `kind` shows
// for it, held: "yyyy-M-d" in a column that separates with "-", a day
// within the column's range and not the zero date.
bool isShownDateText(const GridCellKind& kind, QStringView text, double serial);

}  // namespace brevantor::grid
