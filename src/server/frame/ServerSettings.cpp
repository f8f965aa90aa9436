/*
 * Turns the rows of the settings table into a ServerSettings and writes single rows back. A
 * setting without a row keeps its field's default, which is why WriteSetting deletes the row for
 * an empty value. Keys that Read does not know, such as weekly_rewards_paid, are passed over.
 */
#include "server/frame/ServerSettings.h"

#include "server/store/Sql.h"

namespace ostras::server {

ServerSettings ServerSettings::Read(SQLite::Database& db) {
    ServerSettings settings;
    SQLite::Statement query(db, "SELECT key, value FROM settings");
    while (query.executeStep()) {
        std::string key = query.getColumn(0).getString();
        std::string value = query.getColumn(1).getString();
        // Only the exact text "on" counts; "ON" or "1" leaves maintenance off.
        if (key == setting::MAINTENANCE) settings.maintenance = value == "on";
        if (key == setting::MAINTENANCE_MESSAGE) settings.maintenanceMessage = value;
        if (key == setting::MAINTENANCE_ENDS_AT) settings.maintenanceEndsAt = value;
        if (key == setting::MIN_VERSION) settings.minVersion = value;
        if (key == setting::ANNOUNCEMENT) settings.announcement = value;
    }
    return settings;
}

void WriteSetting(SQLite::Database& db, std::string_view key, std::string_view value) {
    if (value.empty()) {
        sql::Run(db, "DELETE FROM settings WHERE key = ?", key);
    } else {
        sql::Run(
            db,
            "INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            key, value);
    }
}

} // namespace ostras::server
