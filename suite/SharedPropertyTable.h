// The shared properties of the embedded suite: what each host process stored
// under a name, above all "PropsString". Dunmereth.ShareProps reads them.
#pragma once

#include "suiteapi/ShareProps.h"

#include <QString>

#include <cstdint>
#include <map>
#include <utility>

namespace brevantor::suite {

class SharedPropertyTable {
public:
    void set(std::int32_t processId, const QString& name, suiteapi::SharedProperty value);
    // What is stored, or a null value.
    suiteapi::SharedProperty get(std::int32_t processId, const QString& name) const;
    void remove(std::int32_t processId, const QString& name);

private:
    std::map<std::pair<std::int32_t, QString>, suiteapi::SharedProperty> values_;
};

}  // namespace brevantor::suite
