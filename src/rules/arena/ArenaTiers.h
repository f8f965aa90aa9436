#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The arena's rating ladder, which the server names tiers by and the arena panel measures progress on: 39 tiers of
/// 100 points each from "Iron IV" at 1100 up to "Master I" at 4900, division I the highest of each metal. The
/// ladder's top for progress is 5000.
namespace ostras {

struct ArenaTier {
    int32_t minRating = 0;
    std::string_view name;
};

inline constexpr int32_t ARENA_LADDER_TOP = 5000;

/// From the highest minimum down.
inline constexpr std::array<ArenaTier, 39> ARENA_TIERS{{
    {4900, "Master I"},   {4800, "Master II"},   {4700, "Master III"},   {4600, "Master IV"},   {4500, "Master V"},
    {4400, "Diamond I"},  {4300, "Diamond II"},  {4200, "Diamond III"},  {4100, "Diamond IV"},  {4000, "Diamond V"},
    {3900, "Emerald I"},  {3800, "Emerald II"},  {3700, "Emerald III"},  {3600, "Emerald IV"},  {3500, "Emerald V"},
    {3400, "Platinum I"}, {3300, "Platinum II"}, {3200, "Platinum III"}, {3100, "Platinum IV"}, {3000, "Platinum V"},
    {2900, "Gold I"},     {2800, "Gold II"},     {2700, "Gold III"},     {2600, "Gold IV"},     {2500, "Gold V"},
    {2400, "Silver I"},   {2300, "Silver II"},   {2200, "Silver III"},   {2100, "Silver IV"},   {2000, "Silver V"},
    {1900, "Bronze I"},   {1800, "Bronze II"},   {1700, "Bronze III"},   {1600, "Bronze IV"},   {1500, "Bronze V"},
    {1400, "Iron I"},     {1300, "Iron II"},     {1200, "Iron III"},     {1100, "Iron IV"},
}};

/// The minimum of the tier that holds `rating`; 0 below the ladder.
constexpr int32_t TierMin(int32_t rating) {
    for (const ArenaTier& tier : ARENA_TIERS)
        if (tier.minRating <= rating) return tier.minRating;
    return 0;
}

/// The minimum of the tier above the one that holds `rating`: the top of the ladder above "Master I", and the
/// ladder's foot below it.
constexpr int32_t NextTierMin(int32_t rating) {
    int32_t above = ARENA_LADDER_TOP;
    for (const ArenaTier& tier : ARENA_TIERS) {
        if (tier.minRating <= rating) return above;
        above = tier.minRating;
    }
    return above;
}

/// The name the server gives a rating; a rating below the ladder is still "Iron IV".
constexpr std::string_view TierNameOf(int32_t rating) {
    for (const ArenaTier& tier : ARENA_TIERS)
        if (tier.minRating <= rating) return tier.name;
    return ARENA_TIERS.back().name;
}

} // namespace ostras
