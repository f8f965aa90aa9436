/*
 * Builds the bodies that tell a client why it is turned away, and decides whether its version is
 * too old. Login sends them with 503, 426 and 403, checking maintenance first, then the version,
 * then the ban.
 */
#include "server/frame/Gates.h"

#include "rules/frame/AppVersion.h"

namespace ostras::server {

ServerGateInfo MaintenanceGate(const ServerSettings& settings) {
    return ServerGateInfo{
        .status = ServerGateInfo::MAINTENANCE,
        .message = settings.maintenanceMessage.empty() ? "The server is temporarily unavailable."
                                                       : settings.maintenanceMessage,
        .endsAt = settings.maintenanceEndsAt,
    };
}

ServerGateInfo UpdateGate(const ServerSettings& settings, std::string_view currentVersion) {
    return ServerGateInfo{
        .status = ServerGateInfo::UPDATE_REQUIRED,
        .message = "A new version is required to continue.",
        .minVersion = settings.minVersion,
        .currentVersion = std::string(currentVersion),
    };
}

ServerGateInfo BanGate(const Player& player) {
    return ServerGateInfo{
        .status = ServerGateInfo::BANNED,
        .message = "This account has been suspended.",
        .reason = player.banReason,
        .permanent = true,
    };
}

// With no minimum set, every version passes, even an empty one. Once a minimum is set, a client
// that names no version is refused like an older one.
bool IsRefusedVersion(const ServerSettings& settings, std::string_view version) {
    if (settings.minVersion.empty()) return false;
    return version.empty() || IsOlderVersion(version, settings.minVersion);
}

} // namespace ostras::server
