#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ContentJson.h"
#include "rules/hero/DamageTag.h"
#include "rules/modes/pantheon/GodMechanics.h"
#include "rules/stage/BossAttackConfig.h"
#include "rules/stage/BossSpecialAttackConfig.h"
#include "rules/stage/EnemyDataSO.h"
#include "rules/stage/OnHitBleed.h"
#include "rules/stage/OnHitCurse.h"
#include "rules/stage/ProjectileMode.h"

/// One enemy or boss body of the fights away from the main map, as content/dungeon_enemies/NAME.json writes it: the
/// figure that shows it, its one collider and its agent, how it fights (its reach, its pace, its blow or its shot,
/// what its hits leave on the hero, its attack rows and its special attacks), and its look on being hit and dying.
/// Its hit points and attack are not here: each fight gives them when it makes the body. A body with rows or
/// special attacks is made as a boss brain. Effects, sounds and shots are named as content names them; an empty
/// name is none.
namespace ostras {

struct DungeonEnemyPrefab {
    /// The file's name, which fights use; not written in the file.
    std::string id;

    /// Names its object and its bar; its log lines call it so.
    std::string enemyName = "Enemy";
    /// A figure of content/figures, animated by its own controller.
    std::string figure;
    /// The one upright capsule the hero's blows find, on the body's root.
    float colliderRadius = 0.6f;
    float colliderHeight = 1.8f;
    /// How wide the body is to the others on the navigation mesh, how fast it walks, and how far short of the hero
    /// it halts: every attack must reach past that.
    float agentRadius = 0.5f;
    float moveSpeed = 3.5f;
    float stoppingDistance = 2.0f;
    Vec3 hpBarOffset{0.0f, 2.5f, 0.0f};

    float attackRange = 2.5f;
    float attackInterval = 2.0f;
    /// Ranged: the body shoots, and then it needs a shot.
    DamageTag damageTag = DamageTag::MeleePhysic;
    std::string projectilePrefab;
    std::string projectileHitVFX;
    float projectileSpeed = 10.0f;
    /// A point of the figure the shot leaves from; empty: 1.2 m above the body.
    std::string projectileSpawnPoint;
    ProjectileMode projectileMode = ProjectileMode::Homing;
    float projectileMaxRange = 30.0f;
    float projectileSlowPercent = 0.0f;
    float projectileSlowDuration = 3.0f;
    float critResist = 0.0f;
    float lifeSteal = 0.0f;
    std::optional<EnemyResistanceDef> resistances;
    OnHitBleed onHitBleed;
    OnHitCurse onHitCurse;

    bool skipGetHitAnim = false;
    /// Neither walks nor attacks: a training dummy, a totem.
    bool isStationary = false;
    /// A spark on every hit; while it is set, every hit takes the body out of reach for one frame.
    std::string hitParticlePrefab;
    std::string deathParticlePrefab;

    /// Used in turn; a body with rows is a boss brain.
    std::vector<BossAttackConfig> bossAttacks;
    /// How long a row's swing may take to reach its clip.
    float attackAnimMaxSeconds = 5.0f;
    BossSpecialSettings specials;
    /// A god's mechanics, each added beside its boss brain; only a boss brain carries them.
    GodMechanics mechanics;

    /// Whether it is made as a boss brain: it has rows or special attacks.
    bool IsBossBrain() const {
        return !bossAttacks.empty() || specials.useSpecialAttacks || !specials.specialAttacks.empty();
    }

    JSON_FIELDS(enemyName, figure, colliderRadius, colliderHeight, agentRadius, moveSpeed, stoppingDistance,
                hpBarOffset, attackRange, attackInterval, damageTag, projectilePrefab, projectileHitVFX,
                projectileSpeed, projectileSpawnPoint, projectileMode, projectileMaxRange, projectileSlowPercent,
                projectileSlowDuration, critResist, lifeSteal, resistances, onHitBleed, onHitCurse, skipGetHitAnim,
                isStationary, hitParticlePrefab, deathParticlePrefab, bossAttacks, attackAnimMaxSeconds, specials,
                mechanics)
};

} // namespace ostras
