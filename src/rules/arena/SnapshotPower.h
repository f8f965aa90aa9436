#pragma once

#include <algorithm>
#include <cmath>

#include "rules/arena/ArenaRecords.h"

/// How strong a build is as the arena matches it: its blows per second times its HP as its defences stretch it,
/// under a square root, so that doubling either side raises the power alike. The server orders opponents by it and
/// spreads its house opponents over its range; it is no figure the player sees.
namespace ostras {

/// 0 for a build that cannot hurt or cannot last; never NaN, however the snapshot reads.
inline double SnapshotPower(const GhostHeroStats& stats) {
    const auto finite = [](float value) { return std::isfinite(value) ? static_cast<double>(value) : 0.0; };
    const double attack = std::max(finite(stats.attack), 0.0);
    const double crit =
        1.0 + std::max(finite(stats.critDamage) - 1.0, 0.0) * std::clamp(finite(stats.critChance), 0.0, 1.0);
    const double speed = std::clamp(finite(stats.attackSpeed), 0.5, 5.0);
    const double hp = std::max(finite(stats.maxHP), 0.0);
    const double guard = (std::max(finite(stats.defense), 0.0) + std::max(finite(stats.magicResist), 0.0)) / 2.0;
    const double taken = 1.0 - std::clamp(finite(stats.damageReduction), 0.0, 0.8);
    const double offense = attack * crit * speed;
    const double survival = hp * (1.0 + guard / (guard + 1000.0)) / taken;
    if (offense <= 0.0 || survival <= 0.0) return 0.0;
    return std::sqrt(offense * survival);
}

} // namespace ostras
