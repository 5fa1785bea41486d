// Per-user settings in the store.
#include "suite/detail/SettingData.h"

namespace brevantor::suite {

// Keeps one text for each user, application, section and key: value reads it, and setValue
// replaces it under the table's lock. A setting never stored gives nullopt, which differs from one
// stored as the empty text.
std::optional<QString> SettingData::value(const QString& user, const QString& application, const QString& section,
                                          const QString& key) {
    QSqlQuery query = store_.run(
        "SELECT value FROM user_settings WHERE user_name = ? AND application = ? AND section = ? AND setting_key = ?",
        {user, application, section, key});
    if (!query.next()) return std::nullopt;
    return query.value(0).toString();
}

void SettingData::setValue(const QString& user, const QString& application, const QString& section,
                           const QString& key, const QString& value) {
    store_.write([&] {
        store_.lock("user_settings");
        // Deleting first lets one path serve new and existing settings. Both steps share the
        // transaction, so a failed insert brings the old value back.
        store_.run(
            "DELETE FROM user_settings WHERE user_name = ? AND application = ? AND section = ? AND setting_key = ?",
            {user, application, section, key});
        store_.run(
            "INSERT INTO user_settings (user_name, application, section, setting_key, value) VALUES (?, ?, ?, ?, ?)",
            {user, application, section, key, value});
    });
}

}  // namespace brevantor::suite
