/*
 * Two lookups without any state: a tier name is matched by its beginning against a colour table,
 * and a rating is placed between bounds that the shared arena rules supply.
 */
#include "game/arena/ArenaRankData.h"

#include <algorithm>
#include <array>
#include <utility>

#include "rules/arena/ArenaTiers.h"

namespace ostras {
namespace {

/// In this order, so that "Grandmaster" is not taken for "Master".
constexpr std::array<std::pair<std::string_view, Color>, 9> ARENA_TIER_COLORS{{
    {"Champion", {1.0f, 0.2f, 0.2f, 1.0f}},
    {"Grandmaster", {1.0f, 0.5f, 0.1f, 1.0f}},
    {"Master", {0.9f, 0.3f, 0.9f, 1.0f}},
    {"Diamond", {0.6f, 0.8f, 1.0f, 1.0f}},
    {"Emerald", {0.2f, 0.9f, 0.4f, 1.0f}},
    {"Platinum", {0.4f, 0.9f, 0.9f, 1.0f}},
    {"Gold", {1.0f, 0.85f, 0.3f, 1.0f}},
    {"Silver", {0.8f, 0.8f, 0.85f, 1.0f}},
    {"Bronze", {0.8f, 0.5f, 0.2f, 1.0f}},
}};
constexpr Color OTHER_ARENA_TIER_COLOR{0.6f, 0.6f, 0.6f, 1.0f};

} // namespace

Color ArenaRankData::GetTierColor(std::string_view tier) {
    for (const auto& [prefix, color] : ARENA_TIER_COLORS)
        if (tier.starts_with(prefix)) return color;
    return OTHER_ARENA_TIER_COLOR;
}

int32_t ArenaRankData::GetTierMin(int32_t rating) {
    return TierMin(rating);
}

int32_t ArenaRankData::GetNextTierMin(int32_t rating) {
    return NextTierMin(rating);
}

float ArenaRankData::TierFraction(int32_t rating) {
    const int32_t low = GetTierMin(rating);
    const int32_t high = GetNextTierMin(rating);
    if (high <= low) return 1.0f;
    // With bounds 1200 and 1300 a rating of 1225 gives 0.25; both sides are cast first because
    // whole-number division would give 0.
    const float fraction = static_cast<float>(rating - low) / static_cast<float>(high - low);
    // A negative rating, whose lower bound is 0, is held at 0.
    return std::clamp(fraction, 0.0f, 1.0f);
}

} // namespace ostras
