// A list of the suite's keyed-record library: KeyedRecord items in the order
// they were added. The posting hands one to the bank-statement server, which
// may replace its content; the count after the call is what was posted.
#pragma once

#include "core/KeyedRecord.h"
#include "core/LargeArray.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace brevantor::core {

class KeyedRecordList {
public:
    void add(KeyedRecord item) { items_.push_back(std::move(item)); }
    std::size_t count() const { return items_.size(); }
    const KeyedRecord& item(std::size_t index) const { return items_.at(index); }
    const auto& items() const { return items_; }
    void clear() { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }

private:
    // A posting's list can hold a million records: malloc's memory, allocated once.
    std::vector<KeyedRecord, core::LargeAllocator<KeyedRecord>> items_;
};

}  // namespace brevantor::core
