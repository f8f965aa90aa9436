#pragma once

#include <cstdint>
#include <string>

#include "base/Json.h"

/// A bleed that an enemy's hits may open on the hero: each successful roll adds a stack that hurts every tick, and
/// every new stack pushes back the end of them all. A chance of 0 switches it off. The bodies and their
/// projectiles roll it and carry copies of it.
namespace ostras {

struct OnHitBleed {
    /// Per hit, 0..1.
    float chance = 0.0f;
    /// One stack's damage per tick, as a share of the source's attack.
    float percentPerTick = 0.15f;
    float duration = 4.0f;
    float tickInterval = 1.0f;
    int32_t maxStacks = 5;
    /// The effect shown on the hero while bleeding; empty for none.
    std::string statusVFX;

    bool Enabled() const { return chance > 0.0f; }
    OnHitBleed Clone() const { return *this; }

    JSON_FIELDS(chance, percentPerTick, duration, tickInterval, maxStacks, statusVFX)
    bool operator==(const OnHitBleed&) const = default;
};

} // namespace ostras
