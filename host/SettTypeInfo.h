// Quillastor.SettTypeInfo: the settlement types.
#pragma once

#include "host/RecordSet.h"
#include "host/SuiteObject.h"

#include <QString>

namespace brevantor::host {

class SettTypeInfo : public SuiteObject {
public:
    // The settlement types: FName (text) and FItemID (32-bit).
    virtual RecordSet GetList(const QString& propsString) = 0;
};

}  // namespace brevantor::host
