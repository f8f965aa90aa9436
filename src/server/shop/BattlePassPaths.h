#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the battle passes.
namespace ostras::server {

/// GET "/battlepass/state"; POST "/battlepass/checkin", "/battlepass/claim" and "/battlepass/buy-premium".
void AddBattlePassPaths(PathTable& paths);

} // namespace ostras::server
