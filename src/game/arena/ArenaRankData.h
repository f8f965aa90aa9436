#pragma once

#include <cstdint>
#include <string_view>

#include "base/Color.h"

/// What the client knows of the arena's rating ladder: where each tier begins, the colour a tier's name is drawn
/// in, and how far a rating has come inside its tier, for the arena panel's progress bar. The server names the
/// tiers; the client never derives a name from a rating.
namespace ostras {

class ArenaRankData {
public:
    /// By the first prefix the name begins with, from "Champion" down to "Bronze"; grey for any other name.
    static Color GetTierColor(std::string_view tier);
    /// The minimum of the tier that holds `rating`, 0 below the ladder.
    static int32_t GetTierMin(int32_t rating);
    /// The minimum of the tier above: the ladder's top above its highest tier, its foot below its lowest.
    static int32_t GetNextTierMin(int32_t rating);
    /// How far `rating` has come from its tier's minimum to the next, 0..1; 1 where there is no next.
    static float TierFraction(int32_t rating);
};

} // namespace ostras
