// Dunmereth.ShareProps: the values a host stores for its process, above all
// "PropsString", the properties text every server call receives. A value may
// be an object.
#pragma once

#include "core/Variant.h"
#include "suiteapi/SuiteObject.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace brevantor::suiteapi {

// A shared property: a value, or an object.
struct SharedProperty {
    core::Variant value;
    std::shared_ptr<SuiteObject> object;
    bool isObject() const { return object != nullptr; }
};

class ShareProps : public SuiteObject {
public:
    // What the host stored under name for process processId; a null value
    // when nothing is stored.
    virtual SharedProperty GetProperty(std::int32_t processId, const QString& name) = 0;
};

}  // namespace brevantor::suiteapi
