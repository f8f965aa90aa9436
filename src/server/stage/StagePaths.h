#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the stage ladder.
namespace ostras::server {

/// POST "/stage/boss-clear", and GET "/player/stage-leaderboard", which ranks players by the bosses paid.
void AddStagePaths(PathTable& paths);

} // namespace ostras::server
