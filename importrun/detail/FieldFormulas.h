// The formulas of one scheme's target fields, looked up once per computation from the
// scheme rows the bank-statement server delivered.
#pragma once

#include "core/KeyedRecord.h"
#include "core/RecordSet.h"
#include "importrun/ResultGrid.h"

#include <QString>

namespace brevantor::importrun {

// A record of formula texts under the target fields' keys ("Date", "Exp",
// "Jsfs", "Jsh", "Jfje", "Dfje"; core/TargetFields.h): walks
// schemeRecords from its first row to its end and takes FFormula of each row whose FDesignname is schemeName and whose
// FColumnName is one of the target fields' captions, both compared exactly.
// Rows of other schemes and other column names are skipped.
core::KeyedRecord FieldFormulas(core::RecordSet& schemeRecords, const QString& schemeName);

// The formula of a result column from such a record; a field the scheme lacks
// counts as a blank formula ("").
QString fieldFormula(const core::KeyedRecord& formulas, int column);

}  // namespace brevantor::importrun
