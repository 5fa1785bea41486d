// Halvermoor.SystemInfo: the bank accounts and the suite's latest period.
#pragma once

#include "host/KeyedRecord.h"
#include "host/RecordSet.h"
#include "host/SuiteObject.h"

#include <QString>

namespace brevantor::host {

class SystemInfo : public SuiteObject {
public:
    // The bank accounts in the order to list them: FItemID (32-bit), FNumber, FName.
    virtual RecordSet GetAcctList(const QString& propsString) = 0;
    // "Year" and "Period" of the latest period known to the suite.
    virtual KeyedRecord GetMaxPeriod(const QString& propsString) = 0;
};

}  // namespace brevantor::host
