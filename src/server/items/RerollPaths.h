#pragma once

#include "server/http/Paths.h"

/// The game server's path of the option reroll: it charges reroll stones from the stored record, which the
/// settlement's own upload has just brought up to date, and rolls the lines from the tables the game shows. What is
/// rolled is the client's to write into its record; the next upload carries it, and the stones it spent.
namespace ostras::server {

/// POST "/equipment/reroll".
void AddRerollPaths(PathTable& paths);

} // namespace ostras::server
