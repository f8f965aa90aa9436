#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the newcomer check-in.
namespace ostras::server {

/// POST "/checkin/claim", GET "/checkin/claims".
void AddCheckinPaths(PathTable& paths);

} // namespace ostras::server
