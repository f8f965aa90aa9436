#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the idle reward.
namespace ostras::server {

/// GET "/idle/status", POST "/idle/claim".
void AddIdlePaths(PathTable& paths);

} // namespace ostras::server
