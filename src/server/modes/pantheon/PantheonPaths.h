#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the pantheon. The floors a player cleared are rows of `pantheon_clears`, one a floor
/// paid, owned by the settlement that paid it, so that no upload moves the player's highest floor and a lost claim
/// takes its row with it. What each floor pays is the tower's own reward list (ServerOptions::pantheonPay).
namespace ostras::server {

/// GET "/pantheon/progress" and "/pantheon/leaderboard" (players by the highest floor paid), POST
/// "/pantheon/clear-floor".
void AddPantheonPaths(PathTable& paths);

} // namespace ostras::server
