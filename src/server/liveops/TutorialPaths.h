#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the guided tutorial.
namespace ostras::server {

/// POST "/tutorial/claim".
void AddTutorialPaths(PathTable& paths);

} // namespace ostras::server
