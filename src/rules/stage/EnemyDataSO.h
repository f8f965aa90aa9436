#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ContentJson.h"
#include "rules/hero/DamageTag.h"
#include "rules/stage/EnemyPrefab.h"

/// One kind of enemy or boss as the designers wrote it in content/enemies/NAME.json: its body, its base stats
/// before the stage's scaling, what it does on dying and what a kill pays. A boss is the same record with `isBoss`,
/// which its body turns into eight times the hit points and seven times the attack. Chapters name kinds by file.
namespace ostras {

/// An item a boss is shown to drop.
struct BossRewardEntry {
    std::string itemId;
    int32_t amount = 1;
    /// An icon of content/icons.txt; empty: the item's own.
    std::string icon;

    JSON_FIELDS(itemId, amount, icon)
    bool operator==(const BossRewardEntry&) const = default;
};

/// An enemy's reductions of the hero's damage, as fractions, as its body takes them over.
struct EnemyResistanceDef {
    float physicReduction = 0.0f;
    float magicReduction = 0.0f;
    float divineReduction = 0.0f;
    float godslayerReduction = 0.0f;
    float allReduction = 0.0f;

    JSON_FIELDS(physicReduction, magicReduction, divineReduction, godslayerReduction, allReduction)
    bool operator==(const EnemyResistanceDef&) const = default;
};

struct EnemyDataSO {
    /// The file's name, which chapters use; not written in the file.
    std::string id;

    std::string enemyName;
    EnemyPrefab prefab;
    bool isBoss = false;
    float maxHP = 100.0f;
    float attack = 10.0f;
    float attackSpeed = 1.0f;
    float defense = 5.0f;
    float magicResist = 5.0f;
    float moveSpeed = 2.0f;
    float critChance = 0.05f;
    float critDamage = 1.5f;
    float armorPenetration = 0.0f;
    float magicPenetration = 0.0f;
    float defenseIgnorePercent = 0.0f;
    float critResist = 0.0f;
    float lifeSteal = 0.0f;
    /// On death, a blast of this share of the maximum hit points; 0 for none.
    float deathExplosionPercent = 0.0f;
    float deathExplosionRadius = 3.0f;
    std::string deathExplosionVFX;
    DamageTag deathExplosionTag = DamageTag::MeleePhysic;
    /// Hints the overlay shows for a boss; absent is not the same as empty.
    std::optional<std::vector<std::string>> mechanicNotes;
    std::optional<EnemyResistanceDef> resistances;
    float evasionChance = 0.0f;
    float detectRange = 8.0f;
    float attackRange = 1.5f;
    int32_t baseExpReward = 10;
    int32_t baseGoldReward = 5;
    std::optional<std::vector<BossRewardEntry>> bossRewards;

    bool HasDeathExplosion() const { return deathExplosionPercent > 0.0f; }
    bool HasMechanicNotes() const { return mechanicNotes && !mechanicNotes->empty(); }
    /// How close its agent stops short of the hero: a little inside its reach, so that it swings from there.
    float StoppingDistance() const { return attackRange * 0.9f; }

    JSON_FIELDS(enemyName, prefab, isBoss, maxHP, attack, attackSpeed, defense, magicResist, moveSpeed, critChance,
                critDamage, armorPenetration, magicPenetration, defenseIgnorePercent, critResist, lifeSteal,
                deathExplosionPercent, deathExplosionRadius, deathExplosionVFX, deathExplosionTag, mechanicNotes,
                resistances, evasionChance, detectRange, attackRange, baseExpReward, baseGoldReward, bossRewards)
};

} // namespace ostras
