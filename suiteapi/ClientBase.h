// Olvistane.ClientBase and the system data of the logged-on user that its
// property SystemData hands out.
#pragma once

#include "suiteapi/SuiteObject.h"

#include <QString>

#include <memory>

namespace brevantor::suiteapi {

class SystemData : public SuiteObject {
public:
    // The name of the logged-on user.
    virtual QString CurrentUserName() = 0;
};

class ClientBase : public SuiteObject {
public:
    // The property SystemData.
    virtual std::shared_ptr<suiteapi::SystemData> SystemData() = 0;
};

}  // namespace brevantor::suiteapi
