#pragma once

#include <cstdint>
#include <vector>

#include "base/Random.h"
#include "rules/progression/SoulConvert.h"
#include "server/http/Paths.h"

/// The game server's path of the soul stone. Feeding it souls is a settlement: the souls held and the stone's level
/// and experience are read from the record the settlement's upload has just stored, and each soul consumed gives one
/// experience and its rolls from the shared roll table. Each feed keeps a row of the souls it consumed and the
/// rolls it made, so that a lost feed is dropped with its row.
namespace ostras::server {

/// POST "/rune/convert".
void AddSoulStonePaths(PathTable& paths);

/// The reply for `souls` souls consumed from a stone in `stone` whose roll counter stood at `totalRolls`: the rolls
/// of each soul, their exact sum by type and rarity, and the stone after the experience.
ConvertResponse ConvertSouls(int32_t souls, SoulStoneCurve::State stone, int64_t totalRolls, Random& random);

} // namespace ostras::server
