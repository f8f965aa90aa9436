#pragma once

#include "engine/scene/Ref.h"
#include "rules/hero/DamageTag.h"
#include "rules/items/EquipmentTypes.h"

/// One blow on the hero, as whatever deals it describes it: the attacker's numbers, the kind of blow, how it is to
/// be taken, and who to tell how much HP it took. The hero's damage intake rolls it through the enemy-to-hero
/// formula, so an enemy body, a projectile, a boss special or a bleed tick all hit the hero the same way:
///
///     hero->ReceiveDamage({.attack = attack, .critChance = critChance, .tag = row.damageTag, .dealer = this});
namespace ostras {

/// Anything that hurts the hero and wants to know by how much (an enemy that heals by what it takes).
class IPlayerDamageDealer {
public:
    /// The HP the hero lost to this dealer's hit, after shield and every reduction.
    virtual void OnDamageDealtToPlayer(float hpLost) = 0;

protected:
    ~IPlayerDamageDealer() = default;
};

struct EnemyHit {
    float attack = 0.0f;
    float critChance = 0.0f;
    float critDamage = 1.5f;
    DamageTag tag = DamageTag::MeleePhysic;
    float armorPen = 0.0f;
    float magicPen = 0.0f;
    WeaponAffinity affinity = WeaponAffinity::None;
    /// The share of the hero's defence the blow ignores; 1 or more ignores all of it, below 0 none.
    float defIgnorePercent = 0.0f;
    /// Shows no number.
    bool silent = false;
    /// `attack` itself, never dodged, blocked or critical.
    bool trueDamage = false;
    /// Told of the HP lost; may be gone by the time the blow lands.
    Ref<IPlayerDamageDealer> dealer;
};

} // namespace ostras
