#pragma once

#include <cstdint>
#include <span>

#include "base/Random.h"
#include "rules/shop/SigilPulls.h"
#include "server/http/Paths.h"

/// The game server's path of the rune-shard summon. Each summon is a row of its pulls, so that the pity counter
/// is the server's own count of pulls made, whatever a request says of it.
namespace ostras::server {

/// POST "/gacha/sigil".
void AddSigilPaths(PathTable& paths);

/// Rolls `pulls` pulls over `pins` (not empty) after `pullsBefore` pulls: a pull's shards by the tiers, its type
/// one of the pins, and every tenth pull of the running count the locked type.
SigilPullResponse RollSigilPulls(std::span<const SigilPullTier> tiers, std::span<const int32_t> pins,
                                 int32_t lockedType, int32_t pulls, int64_t pullsBefore, Random& random);

} // namespace ostras::server
