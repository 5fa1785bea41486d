// The grid's entry of a text into a date or number column, for the bulk fill,
// without a QString per cell: the spellings the result computation writes
// (plain decimals such as "-1234.5", dates as "2003-06-19") are entered here
// directly; every other text, and every entry that is not held, is left to
// enterGridText. Where it answers, it answers exactly as enterGridText.
#pragma once

#include "host/GridCellKind.h"

#include <QStringView>

namespace brevantor::host {

// Room for the shown text of a fast entry.
struct FastEntryBuffer {
    char16_t units[48];
};

// The shown text of `text` entered into a date or number column when it is
// held and of a spelling handled here; false otherwise (enter it through
// enterGridText then). `shown` may view `buffer` or `text`.
bool enterGridTextFast(const GridCellKind& kind, QStringView text, FastEntryBuffer& buffer, QStringView& shown);

}  // namespace brevantor::host
