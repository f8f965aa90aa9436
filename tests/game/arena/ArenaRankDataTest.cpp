/*
 * Checks how ArenaRankData turns a rating into the bounds of its tier and a fraction between them,
 * and a tier's name into a colour, each from a table of cases.
 */
#include "game/arena/ArenaRankData.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

// The fraction is (rating − min) / (next − min), held within 0 and 1: 1499 gives 99 / 100. A bound
// belongs to the tier above it, so 3000 starts at 0. The lowest tier spans 0 to 1100, and above
// the top the last tier stays in force, so 5200 would give 3 and is cut to 1.
TEST(ArenaRankData, PlacesARatingBetweenItsTierAndTheNext) {
    struct Case {
        int32_t rating;
        int32_t min;
        int32_t next;
        float fraction;
    };
    for (auto [rating, min, next, fraction] : {Case{2550, 2500, 2600, 0.5f},
                                               {3000, 3000, 3100, 0.0f},
                                               {4950, 4900, 5000, 0.5f},
                                               {5200, 4900, 5000, 1.0f},
                                               {1100, 1100, 1200, 0.0f},
                                               {1099, 0, 1100, 1099.0f / 1100.0f},
                                               {800, 0, 1100, 800.0f / 1100.0f},
                                               {-40, 0, 1100, 0.0f},
                                               {1499, 1400, 1500, 0.99f}}) {
        EXPECT_EQ(ArenaRankData::GetTierMin(rating), min) << rating;
        EXPECT_EQ(ArenaRankData::GetNextTierMin(rating), next) << rating;
        // Fractions such as 99 / 100 have no exact float, hence the small tolerance.
        EXPECT_NEAR(ArenaRankData::TierFraction(rating), fraction, 1e-6f) << rating;
    }
}

// The match is case-sensitive and bound to the start of the name, so "master I" and "Old Master"
// find nothing.
TEST(ArenaRankData, ColoursATierByTheStartOfItsName) {
    struct Case {
        const char* tier;
        Color color;
    };
    // Iron and unknown names share this grey, so the colour alone cannot tell them apart.
    const Color grey{0.6f, 0.6f, 0.6f, 1.0f};
    for (auto [tier, color] : {Case{"Champion", {1.0f, 0.2f, 0.2f, 1.0f}},
                               {"Grandmaster I", {1.0f, 0.5f, 0.1f, 1.0f}},
                               {"Master III", {0.9f, 0.3f, 0.9f, 1.0f}},
                               {"Diamond V", {0.6f, 0.8f, 1.0f, 1.0f}},
                               {"Emerald I", {0.2f, 0.9f, 0.4f, 1.0f}},
                               {"Platinum II", {0.4f, 0.9f, 0.9f, 1.0f}},
                               {"Gold IV", {1.0f, 0.85f, 0.3f, 1.0f}},
                               {"Silver I", {0.8f, 0.8f, 0.85f, 1.0f}},
                               {"Bronze V", {0.8f, 0.5f, 0.2f, 1.0f}},
                               {"Iron II", grey},
                               {"", grey},
                               {"master I", grey},
                               {"Old Master", grey}})
        EXPECT_EQ(ArenaRankData::GetTierColor(tier), color) << '"' << tier << '"';
}

} // namespace
} // namespace ostras
