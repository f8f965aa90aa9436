#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the daily and weekly quests.
namespace ostras::server {

/// POST "/quest/claim" and "/quest/claim-milestone", GET "/quest/claims".
void AddQuestPaths(PathTable& paths);

} // namespace ostras::server
