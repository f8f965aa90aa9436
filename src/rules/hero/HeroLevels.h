#pragma once

#include <cstdint>

/// The hero's experience curve: how much experience each level takes to leave. It grows a little slower than the
/// level, so that a level never stops being reachable; there is no last level.
namespace ostras {

class HeroLevels {
public:
    static constexpr double EXP_COEFFICIENT = 2929.0;
    /// Kept as the single-precision value that the curve was first tuned with.
    static constexpr double EXP_EXPONENT = static_cast<double>(0.88f);

    /// 2929 × level^0.88, to the nearest whole number, ties to even: 2929 for level 1, 5390 for level 2. A level
    /// below 1 needs nothing.
    static int64_t ExpToNextLevel(int level);
};

} // namespace ostras
