// Settings remembered per user in a store, under application, section and key:
// what the application services and the keyed-record library's settings keep.
#pragma once

#include "suite/Store.h"

#include <QString>

#include <optional>

namespace brevantor::suite {

class SettingData {
public:
    explicit SettingData(Store& store) : store_(store) {}

    std::optional<QString> value(const QString& user, const QString& application, const QString& section,
                                 const QString& key);
    void setValue(const QString& user, const QString& application, const QString& section, const QString& key,
                  const QString& value);

private:
    Store& store_;
};

}  // namespace brevantor::suite
