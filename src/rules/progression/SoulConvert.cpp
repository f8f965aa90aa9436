/*
 * Computes the soul stone's level costs and spends experience on them, one level at a time.
 */
#include "rules/progression/SoulConvert.h"

#include <algorithm>
#include <cmath>

namespace ostras {

int32_t SoulStoneCurve::ExpRequired(int32_t level) {
    if (level >= MAX_LEVEL) return -1;
    const float curve = std::pow(static_cast<float>(level), 0.523f) * 9.4f;
    // Level 1 costs floor(9.4) = 9; the minimum of 1 keeps level 0 from costing nothing.
    return std::max(1, static_cast<int32_t>(std::floor(curve)));
}

SoulStoneCurve::State SoulStoneCurve::Grow(State from, int64_t exp) {
    State state{.level = std::clamp(from.level, 1, MAX_LEVEL), .currentExp = std::max(0, from.currentExp)};
    int64_t held = static_cast<int64_t>(state.currentExp) + std::max<int64_t>(0, exp);
    // From level 1 with 20 held: 9 are paid, and the 11 left fall short of level 2's 13.
    while (state.level < MAX_LEVEL) {
        const int32_t needed = ExpRequired(state.level);
        if (held < needed) break;
        held -= needed;
        ++state.level;
    }
    state.currentExp = state.level >= MAX_LEVEL ? 0 : static_cast<int32_t>(held);
    return state;
}

} // namespace ostras
