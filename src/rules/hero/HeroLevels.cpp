/*
 * Evaluates the experience curve afresh on each call, with no table behind it.
 */
#include "rules/hero/HeroLevels.h"

#include <cmath>

#include "base/Numbers.h"

namespace ostras {

int64_t HeroLevels::ExpToNextLevel(int level) {
    // Also keeps negative levels from std::pow, which gives NaN for a negative base and a
    // fractional exponent.
    if (level < 1) return 0;
    return RoundToLong(EXP_COEFFICIENT * std::pow(static_cast<double>(level), EXP_EXPONENT));
}

} // namespace ostras
