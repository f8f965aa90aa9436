/*
 * Turns a stage's place in the ladder into its factors. The place is clamped to one index,
 * GetShape grows the curve from the knot before it, and the enemy factors and armour constant are
 * powers of that shape. Reward skips the shape and follows the square root of the index.
 */
#include "rules/stage/StageScaling.h"

#include <algorithm>
#include <cmath>

namespace ostras {
namespace {

// Each rate is a segment's whole growth taken to the root of its length: 1.67 over 9 steps gives
// about 1.0586.
std::array<float, StageScaling::KNOT_COUNT - 1> BuildShapeRates() {
    std::array<float, StageScaling::KNOT_COUNT - 1> rates{};
    for (size_t i = 0; i < rates.size(); ++i) {
        const float ratio = StageScaling::SHAPE_MULT[i + 1] / StageScaling::SHAPE_MULT[i];
        const auto steps = static_cast<float>(StageScaling::SHAPE_N[i + 1] - StageScaling::SHAPE_N[i]);
        rates[i] = powf(ratio, 1.0f / steps);
    }
    return rates;
}

} // namespace

const std::array<float, StageScaling::KNOT_COUNT - 1>& StageScaling::SegmentRates() {
    static const std::array<float, KNOT_COUNT - 1> rates = BuildShapeRates();
    return rates;
}

int StageScaling::GlobalIndexClamped(int tier, int chapter, int stage) {
    // Clamping part by part keeps an oversized chapter inside its tier: 0, 12, 3 becomes 93, not
    // 123.
    return std::clamp(tier, 0, MAX_TIER) * 100 + std::clamp(chapter, 0, 9) * 10 + std::clamp(stage, 0, 9);
}

// Index 54 lies 45 steps into the segment from 9 to 99, so it gets 1.67 × rate^45, about 4.71.
float StageScaling::GetShape(int n) {
    if (n <= SHAPE_N[0]) return SHAPE_MULT[0];
    const auto& rates = SegmentRates();
    // An index on a knot belongs to the segment that ends there.
    for (size_t i = 0; i + 1 < KNOT_COUNT; ++i)
        if (SHAPE_N[i + 1] >= n) return SHAPE_MULT[i] * powf(rates[i], static_cast<float>(n - SHAPE_N[i]));
    return SHAPE_MULT[KNOT_COUNT - 1] * powf(rates[KNOT_COUNT - 2], static_cast<float>(n - SHAPE_N[KNOT_COUNT - 1]));
}

float StageScaling::GetAtkMultiplier(int n) {
    return powf(GetShape(n), 1.0505f);
}

float StageScaling::GetDefMultiplier(int n) {
    return powf(GetShape(n), 0.9982f);
}

float StageScaling::GetPenMultiplier(int n) {
    return powf(GetShape(n), 0.9979f);
}

float StageScaling::GetArmorConstantAt(int globalIndex) {
    return powf(GetShape(std::clamp(globalIndex, 0, MAX_GLOBAL_INDEX)), 0.7402f) * 1000.0f;
}

float StageScaling::GetArmorConstant(int tier, int chapter, int stage) {
    return GetArmorConstantAt(GlobalIndexClamped(tier, chapter, stage));
}

float StageScaling::GetRewardMultiplier(int tier, int chapter, int stage) {
    // Adding 1 keeps the first stage at 1 instead of 0; index 99 gives 10.
    return sqrtf(static_cast<float>(GlobalIndexClamped(tier, chapter, stage) + 1));
}

float StageScaling::GetBossDropMultiplier(int tier, int chapter, int stage) {
    return powf(GetRewardMultiplier(tier, chapter, stage), 0.55f) * 0.8f;
}

StageMultipliers StageScaling::GetMultipliers(int tier, int chapter, int stage) {
    const int n = GlobalIndexClamped(tier, chapter, stage);
    return {GetHpMultiplier(n), GetAtkMultiplier(n), GetDefMultiplier(n), GetPenMultiplier(n),
            GetRewardMultiplier(tier, chapter, stage)};
}

std::string_view StageScaling::GetTierName(int tier) {
    // Bounded by the name list, not by MAX_TIER: tier 15 reads "Godfall VI" but scales as tier 11.
    return TIER_NAMES[static_cast<size_t>(std::clamp(tier, 0, static_cast<int>(TIER_NAMES.size()) - 1))];
}

} // namespace ostras
