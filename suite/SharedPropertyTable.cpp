// Shared properties by process and name.
#include "suite/SharedPropertyTable.h"

namespace brevantor::suite {

// Keeps one value for each pair of process id and name in a map; setting a pair again replaces its
// value, which stays until that same pair is removed.
void SharedPropertyTable::set(std::int32_t processId, const QString& name, suiteapi::SharedProperty value) {
    values_[{processId, name}] = std::move(value);
}

suiteapi::SharedProperty SharedPropertyTable::get(std::int32_t processId, const QString& name) const {
    const auto found = values_.find({processId, name});
    // A missing pair and a stored default value look the same to the caller.
    return found == values_.end() ? suiteapi::SharedProperty{} : found->second;
}

void SharedPropertyTable::remove(std::int32_t processId, const QString& name) { values_.erase({processId, name}); }

}  // namespace brevantor::suite
