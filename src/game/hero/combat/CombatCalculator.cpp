/*
 * Works out single hits between hero and enemies, and how much an enemy's resistances let through.
 * Both hit directions run evasion, defence, crit and random spread in that order, and share one
 * static armour constant through `Mitigation`. They return a result and change no HP. The
 * resistance multiplier is separate from them and depends on the equipped weapon, which is looked
 * up once a frame.
 */
#include "game/hero/combat/CombatCalculator.h"

#include <algorithm>

#include "base/Math.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/HeroWeapon.h"
#include "game/hero/PlayerStats.h"

namespace ostras {

void CombatCalculator::SetArmorConstant(float value) {
    if (!_resetAtShutdown) {
        _resetAtShutdown = true;
        Engine::AtShutdown([] {
            _armorConstant = 1000.0f;
            _resetAtShutdown = false;
        });
    }
    // Takes the value as given, even a smaller one, unlike `PlayerStats::RaiseArmorReference`,
    // which only grows.
    _armorConstant = value;
}

// Defence has falling returns: with a constant of 1000, a defence of 200 stops 200 / 1200, a
// sixth. Negative defence counts as 0, so it never adds damage.
float CombatCalculator::Mitigation(float defense) {
    const float d = std::max(defense, 0.0f);
    const float total = d + _armorConstant;
    if (total <= 0.0f) return 0.0f;
    return std::min(d / total, MAX_MITIGATION);
}

DamageResult CombatCalculator::CalcPlayerToEnemy(const PlayerStats& atk, float enemyDef, float enemyEvasion,
                                                 float enemyCritResist, float enemyMagicResist, DamageTag dmgTag) {
    Random& random = Services::Random();
    const float evasion = std::max(enemyEvasion, 0.0f);
    // Against an enemy without evasion no number is drawn and accuracy has no effect. Otherwise
    // accuracy 1 against evasion 0.2 hits 80 % of the time.
    if (evasion > 0.0f) {
        const float hitChance = Clamp(atk.accuracy - evasion, 0.0f, 1.0f);
        if (random.Value() > hitChance) return DamageResult::Miss();
    }
    const bool magic = dmgTag.IsMagic();
    const float penetration = magic ? atk.magicPenetration : atk.armorPenetration;
    // A negative magic resist means the enemy has none of its own, and magic falls back to its
    // ordinary defence. A resist of 0 is used as it is.
    const float defense0 = magic && enemyMagicResist >= 0.0f ? enemyMagicResist : enemyDef;
    const float defense = std::max(defense0 - penetration, 0.0f);
    float base = atk.attack * (1.0f - Mitigation(defense));

    DamageResult result;
    const float critChance = Clamp(atk.EffectiveCritChance() - enemyCritResist, 0.0f, 1.0f);
    if (random.Value() < critChance) {
        result.isCrit = true;
        base *= atk.critDamage;
    }
    const float variance = random.Float(0.95f, 1.05f);
    // A hit that lands deals at least 1. `GetOutgoingMultiplier` is not part of this figure, nor
    // of the life steal taken from it.
    result.finalDamage = std::max(base * variance, 1.0f);
    result.lifeStealHeal = atk.lifeSteal * result.finalDamage;
    return result;
}

DamageResult CombatCalculator::CalcEnemyToPlayer(const EnemyHit& hit, const PlayerStats& def) {
    Random& random = Services::Random();
    if (def.evasionChance > 0.0f && random.Value() < def.evasionChance) return DamageResult::Miss();

    const bool magic = hit.tag.IsMagic();
    const float defense0 = magic ? def.magicResist : def.defense;
    const float penetration = magic ? hit.magicPen : hit.armorPen;
    // A negative ignore share counts as none; 1 or more removes all defence.
    const float ignore = hit.defIgnorePercent < 0.0f ? 1.0f : 1.0f - std::min(hit.defIgnorePercent, 1.0f);
    // Flat penetration goes first, then the share: 300 defence, 50 penetration and 20 % ignore
    // leave 250 * 0.8 = 200. The other order would leave 190.
    const float defense = std::max(defense0 - penetration, 0.0f) * ignore;
    float base = hit.attack * (1.0f - Mitigation(defense));

    DamageResult result;
    const float critChance = std::max(hit.critChance - def.critResist, 0.0f);
    if (random.Value() < critChance) {
        result.isCrit = true;
        // The floor of 1 keeps crit damage reduction from making a crit weaker than a normal hit.
        base *= std::max(hit.critDamage - def.critDamageReduction, 1.0f);
    }
    float byTag = (hit.tag.IsMelee() ? def.meleeDmgTakenReduction : def.rangedDmgTakenReduction) +
                  (magic ? def.magicDmgTakenReduction : def.physicDmgTakenReduction);
    // Only the resistance matching the hit's affinity counts.
    if (hit.affinity == WeaponAffinity::Godslayer)
        byTag += def.godslayerDmgResistance;
    else if (hit.affinity == WeaponAffinity::Divine)
        byTag += def.divineDmgResistance;

    const float variance = random.Float(0.95f, 1.05f);
    // The general reductions multiply, while the tag and affinity ones are summed and held to 0.8.
    // At their hard caps those reach 0.3 + 0.3 + 0.4 = 1.0, which would otherwise cancel the hit.
    result.finalDamage = std::max(variance * base * (1.0f - def.damageTakenReduction) *
                                      (1.0f - def.reduceDmgFromMonsterPercent) * (1.0f - std::min(byTag, 0.8f)),
                                  1.0f);
    return result;
}

bool EnemyDamageResistance::IsIdle() const {
    return physicReduction <= 0.0f && magicReduction <= 0.0f && divineReduction <= 0.0f && godslayerReduction <= 0.0f &&
           allReduction <= 0.0f;
}

float EnemyDamageResistance::GetMultiplier() const {
    // Skips the weapon lookup when no reduction is positive. A negative value therefore counts
    // only beside a positive one.
    if (IsIdle()) return 1.0f;
    RefreshWeaponCache();
    float m = 1.0f;
    if (_haveWeapon) {
        const float byKind = _weaponType == WeaponType::Staff ? magicReduction : physicReduction;
        const float byAffinity = _affinity == WeaponAffinity::Divine ? divineReduction : godslayerReduction;
        // Unarmed hits skip this and meet only `allReduction`. For a divine staff, 0.2 magic and
        // 0.5 divine leave 0.4 of the damage.
        m = (1.0f - byKind) * (1.0f - byAffinity);
    }
    m = m * (1.0f - allReduction);
    return std::max(m, MIN_TAKEN);
}

void EnemyDamageResistance::RefreshWeaponCache() {
    // A weapon swapped after the first lookup of a frame is noticed on the next frame.
    if (_cacheFrame == Time::Frame()) return;
    if (!_cacheResetAtShutdown) {
        // A new run counts its frames from the start again, and must not read the last run's weapon.
        _cacheResetAtShutdown = true;
        Engine::AtShutdown([] {
            _cacheFrame = -1;
            _cacheResetAtShutdown = false;
        });
    }
    _cacheFrame = Time::Frame();
    // Cleared first, so an unequipped hero does not keep the previous weapon.
    _haveWeapon = false;
    if (const auto weapon = HeroWeapon::Equipped()) {
        _haveWeapon = true;
        _weaponType = weapon->type;
        _affinity = weapon->affinity;
    }
}

} // namespace ostras
