#pragma once

#include <cstdint>
#include <string_view>

#include "base/Color.h"

/// The client's knowledge of the arena's rating ladder: the colour a tier's name is drawn in, and where the tiers
/// around a rating begin, for the progress bar of the arena window. The server names the tiers; the client never
/// derives a name from a rating.
namespace ostras {

class ArenaRankData {
public:
    /// By the first of the known metals the name starts with; grey for the Iron tiers and any other name.
    static Color GetTierColor(std::string_view tier);
    /// The minimum of the tier that holds `rating`; 0 below the ladder.
    static int32_t GetTierMin(int32_t rating);
    /// The minimum of the tier above; the ladder's top above "Master I", its foot below the ladder.
    static int32_t GetNextTierMin(int32_t rating);
    /// How far `rating` is through its tier, 0..1; 1 when the tier has no room above.
    static float TierFraction(int32_t rating);
};

} // namespace ostras
