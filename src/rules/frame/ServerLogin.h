#pragma once

#include <string>

#include "base/Json.h"

/// The game server's side of signing in: a device logs in with the sign-in service's token, and the server answers
/// with the player's identity and a session for this device, or says that another device holds the account.
namespace ostras {

/// The body of POST "/auth/login".
struct DeviceLoginRequest {
    std::string deviceId;
    /// Take the account over from the device that holds it.
    bool force = false;
    /// The application's version, dotted numbers; it decides the 426 of every upload of this session.
    std::string appVersion;
    JSON_FIELDS(deviceId, force, appVersion)
};

/// The reply of "/auth/login". With `deviceConflict` nothing else is filled.
struct ServerLoginResponse {
    std::string heroName;
    /// The player code.
    std::string uid;
    bool deviceConflict = false;
    /// Sent with every upload of this session.
    std::string sessionToken;
    /// The staff member who opened a support session on this account; the local server opens none.
    std::string impersonatedBy;
    JSON_FIELDS(heroName, uid, deviceConflict, sessionToken, impersonatedBy)
};

/// The body of POST "/auth/rename", a settlement: 409 when the name is taken.
struct RenameRequest {
    std::string newName;
    JSON_FIELDS(newName)
};

} // namespace ostras
