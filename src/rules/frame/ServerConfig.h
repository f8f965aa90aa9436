#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Json.h"

/// What the game asks the server before and beside signing in: whether it is open, the lowest version it still
/// serves, the one-line announcement, and its clock. Both are answered without a token.
namespace ostras {

struct MaintenanceBlock {
    bool enabled = false;
    std::string message;
    /// ISO 8601, or empty when nobody said.
    std::string endsAt;
    JSON_FIELDS(enabled, message, endsAt)
};

struct ForceUpdateBlock {
    bool enabled = false;
    /// Dotted numbers, compared with IsOlderVersion.
    std::string minVersion;
    std::string message;
    std::string storeUrlAndroid;
    std::string storeUrlIos;
    JSON_FIELDS(enabled, minVersion, message, storeUrlAndroid, storeUrlIos)
};

struct AnnouncementBlock {
    bool enabled = false;
    std::string text;
    JSON_FIELDS(enabled, text)
};

/// The reply of GET "/config". A missing block reads as disabled.
struct ServerConfigResponse {
    MaintenanceBlock maintenance;
    ForceUpdateBlock forceUpdate;
    AnnouncementBlock announcement;
    JSON_FIELDS(maintenance, forceUpdate, announcement)
};

/// The reply of GET "/time".
struct ServerTimeResponse {
    /// Unix milliseconds, UTC. Absent in a reply that lacks it, which is unreadable rather than 1970.
    std::optional<int64_t> serverTime;
    JSON_FIELDS(serverTime)
};

} // namespace ostras
