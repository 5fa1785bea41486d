// The settings object of the suite's keyed-record library: per-user texts
// stored under (application, section, key). Kept free of Qt so that the
// standard-library-only subsystems (statement/) can remember what they loaded.
#pragma once

#include <string>

namespace brevantor::core {

class UserSettings {
public:
    virtual ~UserSettings() = default;
    // The stored value (UTF-8), or defaultValue when none is stored.
    virtual std::string loadUserSetting(const std::string& application, const std::string& section,
                                        const std::string& key, const std::string& defaultValue) = 0;
    // Stores value for the current user; a failure throws std::runtime_error.
    virtual void storeUserSetting(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& value) = 0;
};

}  // namespace brevantor::core
