#pragma once

#include <string_view>
#include <vector>

#include "rules/modes/dungeon/DungeonSO.h"

namespace ostras {

/// The dungeons the server settles runs of, as the game plays them: a floor pays its previewed rewards
/// (`DungeonReward::GetAmount`), so that what the detail panel promises is what the server grants.
struct DungeonPayTable {
    std::vector<DungeonSO> dungeons;

    /// None for an id the table lacks.
    const DungeonSO* Find(std::string_view dungeonId) const;
};

} // namespace ostras
