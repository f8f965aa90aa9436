/*
 * Finds a dungeon by id with a linear scan; the pointer leads into the table's own list.
 */
#include "rules/modes/dungeon/DungeonPay.h"

#include <algorithm>

namespace ostras {

const DungeonSO* DungeonPayTable::Find(std::string_view dungeonId) const {
    auto found = std::ranges::find(dungeons, dungeonId, &DungeonSO::dungeonId);
    return found == dungeons.end() ? nullptr : &*found;
}

} // namespace ostras
