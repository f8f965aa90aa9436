#pragma once

#include "server/http/Paths.h"

/// The game server's paths of the equipment summon. Every summon is a row of `gacha_summons`: the player's summon
/// experience is the pulls of their rows, one a pull, and the free summons of a game day are the day's free rows,
/// so no upload can move either. The summon level adds the passes the server knows of: the lifetime summon pass in
/// the stored record, and a running monthly summon pass.
namespace ostras::server {

/// POST "/gacha/summon", GET "/gacha/free-state".
void AddGachaPaths(PathTable& paths);

} // namespace ostras::server
