#pragma once

#include <string>

#include "base/Json.h"

/// An enemy's bleed: with `chance` a hit opens a wound on the hero that deals `percentPerTick` of the attacker's
/// attack a stack every `tickInterval` seconds, up to `maxStacks` stacks, until `duration` passes without a new
/// stack. The enemy bodies carry one from their data and copy it into every projectile they fire; the body or the
/// projectile rolls it and hands the stack to `PlayerController::ApplyBleedStack`.
namespace ostras {

struct OnHitBleed {
    /// 0..1; 0 switches the bleed off.
    float chance = 0.0f;
    float percentPerTick = 0.15f;
    float duration = 4.0f;
    /// The hero takes at least 0.1 s between ticks.
    float tickInterval = 1.0f;
    int maxStacks = 5;
    /// Shown on the hero while it bleeds.
    std::string statusVFX;

    JSON_FIELDS(chance, percentPerTick, duration, tickInterval, maxStacks, statusVFX)

    bool Enabled() const { return chance > 0.0f; }
    OnHitBleed Clone() const { return *this; }

    /// One roll of the bleed for one hit on a living hero, by an attacker of `sourceAttack`; true when a stack was
    /// added.
    static bool Apply(const OnHitBleed* cfg, float sourceAttack);
};

} // namespace ostras
