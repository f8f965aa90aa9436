#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the membership ladder. The tiers are claimed in order, each once the player's Divine
/// Points reach its threshold; the claimed tier's benefits are the ladder's (rules/shop/DivineLadder.h), and a tier
/// from which arena tickets come each day has them mailed, once a game day, whenever the state is asked for or a tier
/// is claimed. The tiers' packages are sold by the shop's "/shop/buy".
namespace ostras::server {

/// GET "/divine/state", POST "/divine/claim".
void AddDivinePaths(PathTable& paths);

} // namespace ostras::server
