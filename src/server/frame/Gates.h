#pragma once

#include <string_view>

#include "rules/frame/ServerGateInfo.h"
#include "server/frame/Players.h"
#include "server/frame/ServerSettings.h"

/// The gates the game server puts up, and when. The login answers 503 for maintenance, 426 for a version below
/// the minimum and 403 for a ban; an upload answers 426 and 403 the same way, judging the version its session
/// logged in with.
namespace ostras::server {

ServerGateInfo MaintenanceGate(const ServerSettings& settings);
ServerGateInfo UpdateGate(const ServerSettings& settings, std::string_view currentVersion);
ServerGateInfo BanGate(const Player& player);

/// Whether a client of `version` is refused. A client that names no version while a minimum is set is refused
/// too: leaving the version out must not get round the gate.
bool IsRefusedVersion(const ServerSettings& settings, std::string_view version);

} // namespace ostras::server
