#include "game/arena/ArenaRankData.h"

#include <array>

#include "base/Math.h"
#include "rules/arena/ArenaTiers.h"

namespace ostras {

namespace {

struct TierShade {
    std::string_view prefix;
    Color color;
};

/// Tested in this order from the start of the name, so "Grandmaster" is never taken for "Master". The two names
/// above the rating table come only from the server.
constexpr std::array<TierShade, 9> TIER_SHADES{{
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

constexpr Color UNLISTED_TIER{0.6f, 0.6f, 0.6f, 1.0f};

} // namespace

Color ArenaRankData::GetTierColor(std::string_view tier) {
    for (const TierShade& shade : TIER_SHADES)
        if (tier.starts_with(shade.prefix)) return shade.color;
    return UNLISTED_TIER;
}

int32_t ArenaRankData::GetTierMin(int32_t rating) {
    return TierMin(rating);
}

int32_t ArenaRankData::GetNextTierMin(int32_t rating) {
    return NextTierMin(rating);
}

float ArenaRankData::TierFraction(int32_t rating) {
    const int32_t min = GetTierMin(rating);
    const int32_t next = GetNextTierMin(rating);
    if (next <= min) return 1.0f;
    return Clamp01(static_cast<float>(rating - min) / static_cast<float>(next - min));
}

} // namespace ostras
