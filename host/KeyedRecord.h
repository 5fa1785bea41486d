// A record of the suite's keyed-record library: named values in the order
// they were first set. Setting stores a copy, so a value read from a record
// set's current row stays as it was when set, whatever the record set does
// afterwards.
#pragma once

#include "host/Variant.h"

#include <QString>

#include <utility>
#include <vector>

namespace brevantor::host {

class KeyedRecord {
public:
    // Stores a copy of value under name, replacing an earlier value of that name.
    void set(const QString& name, Variant value) {
        for (auto& entry : entries_)
            if (entry.first == name) { entry.second = std::move(value); return; }
        entries_.emplace_back(name, std::move(value));
    }

    // The value stored under name; null when none is.
    Variant get(const QString& name) const {
        for (const auto& entry : entries_)
            if (entry.first == name) return entry.second;
        return {};
    }

    bool contains(const QString& name) const {
        for (const auto& entry : entries_)
            if (entry.first == name) return true;
        return false;
    }

    // Names and values in the order the names were first set.
    const std::vector<std::pair<QString, Variant>>& entries() const { return entries_; }

private:
    // Records hold a handful of names, so a vector beats a map.
    std::vector<std::pair<QString, Variant>> entries_;
};

}  // namespace brevantor::host
