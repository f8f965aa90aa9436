#include "rules/modes/dungeon/DungeonPay.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"

namespace ostras {

int64_t DungeonRewardAmount(int64_t baseAmount, float floorExponent, int32_t floor) {
    const float x = std::pow(static_cast<float>(std::max(floor, 1)), floorExponent);
    return SaturateCast<int64_t>(x * static_cast<float>(baseAmount));
}

const DungeonPay* DungeonPayTable::Find(std::string_view dungeonId) const {
    auto found = std::ranges::find(dungeons, dungeonId, &DungeonPay::dungeonId);
    return found == dungeons.end() ? nullptr : &*found;
}

} // namespace ostras
