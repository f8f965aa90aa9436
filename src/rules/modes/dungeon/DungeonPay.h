#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What each ticketed dungeon pays a floor, from the same figures that its detail panel previews, so that the
/// amounts the panel promises are the ones the server grants.
namespace ostras {

/// A reward previewed for a floor f: max(f, 1) to the power `floorExponent`, times `baseAmount`, all in single
/// precision, truncated toward zero into 64 bits (saturating). With base 180000 and exponent 1.5, floor 1 gives
/// 180000 and floor 4 gives 1440000.
int64_t DungeonRewardAmount(int64_t baseAmount, float floorExponent, int32_t floor);

/// One reward of a dungeon's floor: a stock item or a currency ("gold", "diamond", "crystal").
struct DungeonPayReward {
    std::string itemId;
    int64_t baseAmount = 180000;
    float floorExponent = 1.5f;
};

/// A ticketed dungeon as the server settles it.
struct DungeonPay {
    std::string dungeonId;
    std::string ticketItemId;
    int32_t ticketCost = 1;
    /// The last floor; 0 or less for no end.
    int32_t maxFloor = 180;
    std::vector<DungeonPayReward> rewards;
};

struct DungeonPayTable {
    std::vector<DungeonPay> dungeons;

    /// None for an id the table lacks.
    const DungeonPay* Find(std::string_view dungeonId) const;
};

} // namespace ostras
