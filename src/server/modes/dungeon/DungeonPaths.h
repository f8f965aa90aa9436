#pragma once

#include <array>
#include <cstdint>

#include "rules/arena/Leaderboards.h"
#include "rules/modes/dungeon/DungeonSettlement.h"
#include "server/http/Paths.h"

/// The game server's dungeon paths. A run or a sweep is a settlement: the tickets and the wallet are read from the
/// record its upload has just stored, and each keeps a row of the floor it paid and the floor it cleared, so that the
/// cleared floor comes from the rows, which no upload moves, and a lost run is dropped with its row. A Crucible
/// score is a settlement too: it keeps a row of the damage and one of each milestone it paid, so that each
/// milestone pays once, and the leaderboard ranks players by their best score.
namespace ostras::server {

/// POST "/dungeon/run" and "/dungeon/submit-score", GET "/dungeon/best-score" and "/dungeon/leaderboard".
void AddDungeonPaths(PathTable& paths);

/// The Crucible's damage milestones, in rising order; each pays its diamonds once.
inline constexpr std::array<CrucibleMilestone, 8> CRUCIBLE_MILESTONES{{
    {.idx = 0, .damage = 100'000, .diamond = 50},
    {.idx = 1, .damage = 1'000'000, .diamond = 100},
    {.idx = 2, .damage = 10'000'000, .diamond = 150},
    {.idx = 3, .damage = 100'000'000, .diamond = 200},
    {.idx = 4, .damage = 1'000'000'000, .diamond = 300},
    {.idx = 5, .damage = 10'000'000'000, .diamond = 400},
    {.idx = 6, .damage = 100'000'000'000, .diamond = 500},
    {.idx = 7, .damage = 1'000'000'000'000, .diamond = 1000},
}};

/// Ranks players by their best Crucible score above 0; at equal damage, the one who reached it first ranks higher.
/// A query for RankPlayers, which the Crucible's board and its weekly rewards share.
extern const char* const CRUCIBLE_RANKING;

} // namespace ostras::server
