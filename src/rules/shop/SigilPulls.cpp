/*
 * Picks a pull's tier by cumulative probability and checks that a number lies within the rune type
 * range.
 */
#include "rules/shop/SigilPulls.h"

namespace ostras {

size_t SigilTierOf(std::span<const SigilPullTier> tiers, double draw) {
    double running = 0.0;
    for (size_t index = 0; index < tiers.size(); ++index) {
        running += static_cast<double>(tiers[index].probability);
        if (draw < running) return index;
    }
    // A draw at or past the sum, as rounding can cause, falls to the last tier.
    return tiers.empty() ? 0 : tiers.size() - 1;
}

bool IsRuneType(int32_t type) {
    return type >= static_cast<int32_t>(RuneType::CritDamage) && type <= static_cast<int32_t>(RuneType::GodslayerStaff);
}

} // namespace ostras
