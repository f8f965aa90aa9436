#pragma once

#include <string>

#include "base/Json.h"

namespace ostras {

/// Why the player has to stop: the server is closed, this version is too old, the account is suspended, the
/// upload was refused, the connection was lost, or another device took the account over. The server sends one as
/// the body of a 503, 426, 403 or 422; the client makes the last two kinds itself. Every field may be missing, and
/// a gate without a status is no gate.
struct ServerGateInfo {
    static constexpr const char* MAINTENANCE = "maintenance";
    static constexpr const char* UPDATE_REQUIRED = "update_required";
    static constexpr const char* BANNED = "banned";
    static constexpr const char* INTEGRITY = "integrity";
    static constexpr const char* CONNECTION_LOST = "connection_lost";
    static constexpr const char* DEVICE_CONFLICT = "device_conflict";

    std::string status;
    /// The line shown under the title.
    std::string message;
    /// Maintenance: when it is expected to end, ISO 8601.
    std::string endsAt;
    /// Forced update: the lowest version accepted, and the one the client reported.
    std::string minVersion;
    std::string currentVersion;
    std::string storeUrlAndroid;
    std::string storeUrlIos;
    /// A suspension's reason, or what a gate the client made explains.
    std::string reason;
    /// A suspension's end, ISO 8601; ignored when it is permanent.
    std::string until;
    bool permanent = false;
    JSON_FIELDS(status, message, endsAt, minVersion, currentVersion, storeUrlAndroid, storeUrlIos, reason, until,
                permanent)

    bool IsGate() const { return !status.empty(); }
    bool IsMaintenance() const { return status == MAINTENANCE; }
    bool IsUpdateRequired() const { return status == UPDATE_REQUIRED; }
    bool IsBanned() const { return status == BANNED; }
    bool IsConnectionLost() const { return status == CONNECTION_LOST; }
    bool IsDeviceConflict() const { return status == DEVICE_CONFLICT; }
    bool IsIntegrityBlocked() const { return status == INTEGRITY; }
    const std::string& StoreUrl() const { return storeUrlAndroid; }
};

} // namespace ostras
