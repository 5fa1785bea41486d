// Pyrewick.AppPub: settings remembered for the user under application,
// section and key.
#pragma once

#include "suiteapi/SuiteObject.h"

#include <QString>

namespace brevantor::suiteapi {

class AppPub : public SuiteObject {
public:
    virtual void SaveSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value) = 0;
    // The stored value, or defaultValue when none is stored.
    virtual QString GetSetting(const QString& application, const QString& section, const QString& key,
                               const QString& defaultValue) = 0;
};

}  // namespace brevantor::suiteapi
