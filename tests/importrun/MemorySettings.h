// Remembered settings held in memory for the road's tests; a store may be
// made to fail, as a suite that cannot save would.
#pragma once

#include "core/UserSettings.h"

#include <map>
#include <stdexcept>
#include <string>

namespace brevantor::importrun_test {

class MemorySettings : public core::UserSettings {
public:
    std::string loadUserSetting(const std::string&, const std::string&, const std::string& key,
                                const std::string& defaultValue) override {
        const auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void storeUserSetting(const std::string&, const std::string&, const std::string& key,
                          const std::string& value) override {
        if (failStores) throw std::runtime_error("设置无法保存");
        values[key] = value;
    }
    std::map<std::string, std::string> values;
    bool failStores = false;
};

}  // namespace brevantor::importrun_test
