#pragma once

#include <cstdint>
#include <string>

#include "base/Json.h"

/// A curse that an enemy's hits may lay on the hero: the stacks do nothing until they reach `maxStacks`, then burst
/// for a multiple of the source's attack and are gone. A chance of 0 switches it off.
namespace ostras {

struct OnHitCurse {
    /// Per hit, 0..1.
    float chance = 0.0f;
    float duration = 4.0f;
    /// The stack that detonates.
    int32_t maxStacks = 5;
    /// The burst, as a multiple of the source's attack.
    float detonationPercent = 1.5f;
    /// Effects on the hero while cursed and at the burst; empty for none.
    std::string statusVFX;
    std::string detonationVFX;
    float detonationVFXHeight = 1.0f;

    bool Enabled() const { return chance > 0.0f; }
    OnHitCurse Clone() const { return *this; }

    JSON_FIELDS(chance, duration, maxStacks, detonationPercent, statusVFX, detonationVFX, detonationVFXHeight)
    bool operator==(const OnHitCurse&) const = default;
};

} // namespace ostras
