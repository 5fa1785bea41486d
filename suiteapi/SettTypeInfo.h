// Quillastor.SettTypeInfo: the settlement types.
#pragma once

#include "core/RecordSet.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

namespace brevantor::suiteapi {

class SettTypeInfo : public SuiteObject {
public:
    // The settlement types: FName (text) and FItemID (32-bit).
    virtual core::RecordSet GetList(const QString& propsString) = 0;
};

}  // namespace brevantor::suiteapi
