// The bank-statement server's second look at a posting, beside Append:
// CheckAppend runs every check that Append makes without keeping anything,
// for a dry run. Append itself stays as it is.
#pragma once

#include "core/KeyedRecordList.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

#include <cstdint>

namespace brevantor::suiteapi {

class BankNoteReview : public SuiteObject {
public:
    // Everything Append(propsString, …, lines, 1) would do, in one
    // transaction that is rolled back: throws what Append would throw and
    // otherwise leaves the store as it was.
    virtual void CheckAppend(const QString& propsString, std::int32_t accountItemId, std::int32_t year,
                             std::int32_t period, const QString& userName, const core::KeyedRecordList& lines) = 0;
};

}  // namespace brevantor::suiteapi
