#pragma once

#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

namespace ostras::server {

/// What the operator sets while the server runs, read afresh by every call that needs it.
struct ServerSettings {
    bool maintenance = false;
    std::string maintenanceMessage;
    /// ISO 8601, or empty.
    std::string maintenanceEndsAt;
    /// Empty: every version may play.
    std::string minVersion;
    /// Empty: none.
    std::string announcement;

    static ServerSettings Read(SQLite::Database& db);
};

/// Sets one setting; an empty value removes it.
void WriteSetting(SQLite::Database& db, std::string_view key, std::string_view value);

namespace setting {
inline constexpr const char* MAINTENANCE = "maintenance";
inline constexpr const char* MAINTENANCE_MESSAGE = "maintenance_message";
inline constexpr const char* MAINTENANCE_ENDS_AT = "maintenance_ends_at";
inline constexpr const char* MIN_VERSION = "min_version";
inline constexpr const char* ANNOUNCEMENT = "announcement";
/// Kept by the server itself: the last game week whose weekly board rewards were paid.
inline constexpr const char* WEEKLY_REWARDS_PAID = "weekly_rewards_paid";
} // namespace setting

} // namespace ostras::server
