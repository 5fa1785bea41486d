// User settings over the store's per-user settings.
#include "suite/detail/UserSettingsService.h"

#include "suite/EmbeddedSuite.h"
#include "suite/detail/SettingData.h"

#include <stdexcept>

namespace brevantor::suite {
namespace {

// The size is passed along, so the text need not end at its first zero byte.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Looks the setting up under the session's user, so the same key can give another user a different
// value. The session stays in a local because SettingData holds only a reference to its store.
std::string UserSettingsService::loadUserSetting(const std::string& application, const std::string& section,
                                                 const std::string& key, const std::string& defaultValue) {
    Session session = suite_->processSession();
    const auto value = SettingData(session.store).value(session.user, fromUtf8(application), fromUtf8(section), fromUtf8(key));
    // The default stands in only for a setting with no stored value; one stored as an empty string
    // comes back empty.
    return value ? value->toStdString() : defaultValue;
}

void UserSettingsService::storeUserSetting(const std::string& application, const std::string& section,
                                           const std::string& key, const std::string& value) {
    // The interface promises std::runtime_error; a RuntimeError is one.
    Session session = suite_->processSession();
    // User, application, section and key go in the same order as in loadUserSetting, which is how
    // the value is found again.
    SettingData(session.store).setValue(session.user, fromUtf8(application), fromUtf8(section), fromUtf8(key),
                                        fromUtf8(value));
}

}  // namespace brevantor::suite
