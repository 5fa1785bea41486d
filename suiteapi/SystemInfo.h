// Halvermoor.SystemInfo: the bank accounts and the suite's latest period.
#pragma once

#include "core/KeyedRecord.h"
#include "core/RecordSet.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

namespace brevantor::suiteapi {

class SystemInfo : public SuiteObject {
public:
    // The bank accounts in the order to list them: FItemID (32-bit), FNumber, FName.
    virtual core::RecordSet GetAcctList(const QString& propsString) = 0;
    // "Year" and "Period" of the latest period known to the suite.
    virtual core::KeyedRecord GetMaxPeriod(const QString& propsString) = 0;
};

}  // namespace brevantor::suiteapi
