#pragma once

#include "rules/hero/DamageTag.h"
#include "rules/stage/OnHitBleed.h"
#include "rules/stage/OnHitCurse.h"

/// The rolls of an enemy's on-hit bleed and curse on the hero, shared by the bodies and the shots they fire. A bleed
/// that takes adds a stack to the hero's own bleed; a curse that takes adds a silent stack, and the one that reaches
/// the record's maximum bursts: the stacks are cleared and the hero takes a multiple of the source's attack as an
/// ordinary blow (dodge, block, armour and shield all count), which heals no life-stealing body.
namespace ostras {

/// The attacker's numbers a curse burst hits with.
struct CurseSource {
    float attack = 0.0f;
    float critChance = 0.0f;
    float critDamage = 1.5f;
    DamageTag tag = DamageTag::MeleePhysic;
    float armorPen = 0.0f;
    float magicPen = 0.0f;
    float defIgnorePercent = 0.0f;
};

/// One roll for a living hero; true when a stack was added. Nothing for a record that is switched off.
bool TryBleedHero(const OnHitBleed& bleed, float sourceAttack);
/// One roll; true when the curse burst.
bool TryCurseHero(const OnHitCurse& curse, const CurseSource& source);

} // namespace ostras
