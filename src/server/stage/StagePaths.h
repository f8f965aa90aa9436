#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the stage ladder.
namespace ostras::server {

/// POST "/stage/boss-clear".
void AddStagePaths(PathTable& paths);

} // namespace ostras::server
