// The keyed-record library's settings in the embedded suite
// (LoadUserSetting, StoreUserSetting): the per-user settings of the process's
// store, the same ones the application services keep.
#pragma once

#include "core/UserSettings.h"

#include <memory>

namespace brevantor::suite {

class EmbeddedSuite;

class UserSettingsService : public core::UserSettings {
public:
    explicit UserSettingsService(std::shared_ptr<EmbeddedSuite> suite) : suite_(std::move(suite)) {}

    std::string loadUserSetting(const std::string& application, const std::string& section, const std::string& key,
                                const std::string& defaultValue) override;
    void storeUserSetting(const std::string& application, const std::string& section, const std::string& key,
                          const std::string& value) override;

private:
    std::shared_ptr<EmbeddedSuite> suite_;
};

}  // namespace brevantor::suite
