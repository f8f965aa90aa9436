#pragma once

#include <string>

#include "base/Json.h"
#include "rules/hero/DamageTag.h"

/// An enemy's curse: with `chance` a hit puts a silent stack on the hero, and the stack that reaches `maxStacks`
/// within `duration` of the last detonates for `detonationPercent` of the attacker's attack, as an ordinary blow that
/// the hero may dodge, block and armour against. The enemy bodies carry one from their data and copy it into their
/// projectiles.
namespace ostras {

struct OnHitCurse {
    /// 0..1; 0 switches the curse off.
    float chance = 0.0f;
    float duration = 4.0f;
    /// The stack that detonates; 1 or less detonates on every stack.
    int maxStacks = 5;
    float detonationPercent = 1.5f;
    std::string statusVFX;
    std::string detonationVFX;
    float detonationVFXHeight = 1.0f;

    JSON_FIELDS(chance, duration, maxStacks, detonationPercent, statusVFX, detonationVFX, detonationVFXHeight)

    static constexpr float DETONATION_VFX_LIFETIME = 3.0f;

    bool Enabled() const { return chance > 0.0f; }
    OnHitCurse Clone() const { return *this; }

    /// One roll of the curse for one hit on the hero; true when it detonated.
    static bool Apply(const OnHitCurse* cfg, float sourceAttack, float critChance, float critDamage, DamageTag tag,
                      float armorPen, float magicPen, float defIgnorePercent);
};

} // namespace ostras
