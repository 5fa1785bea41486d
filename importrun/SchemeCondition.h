// Whether a scheme has a row condition, and its formula, as the scheme rows
// of the bank-statement server hold it (core/RowCondition.h): what a caller
// of the computation asks to know whether rows may have been left out.
#pragma once

#include "core/RecordSet.h"

#include <QString>

namespace brevantor::importrun {

// The row condition of schemeName in schemeRecords (walked to its end): the
// formula of its row under core::kRowConditionCaption, "" when it has none.
QString rowConditionFormula(core::RecordSet& schemeRecords, const QString& schemeName);

// Whether that formula is not blank: the scheme keeps only some rows.
bool hasRowCondition(core::RecordSet& schemeRecords, const QString& schemeName);

}  // namespace brevantor::importrun
