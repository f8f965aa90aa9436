#pragma once

#include <string>
#include <vector>

#include "base/ContentJson.h"
#include "rules/hero/DamageTag.h"
#include "rules/stage/BossAttackConfig.h"
#include "rules/stage/BossSpecialAttackConfig.h"
#include "rules/stage/OnHitBleed.h"
#include "rules/stage/OnHitCurse.h"
#include "rules/stage/ProjectileMode.h"

/// The body an enemy kind is made as: the figure that shows it, the one collider and the agent it stands on, the bar
/// over it, and how it fights (its basic attack's tag and shot, its attack rows, what its hits and shots leave on the
/// hero). Several kinds may look alike and differ only in their stats; a body describes one look and one way of
/// fighting. A boss's body may also give it special attacks, which its scheduler casts beside its own. Effects and
/// shots are named as content names them; an empty name is none.
namespace ostras {

struct EnemyPrefab {
    /// A figure of content/figures, animated by its own controller.
    std::string figure;
    /// The one upright capsule the hero's blows find, on the body's root.
    float colliderRadius = 0.6f;
    float colliderHeight = 1.8f;
    /// How wide the body is to the others on the navigation mesh.
    float agentRadius = 0.5f;
    Vec3 hpBarOffset{0.0f, 2.5f, 0.0f};
    /// The burst at death; empty: the built-in one.
    std::string deathParticlePrefab;

    /// Ranged makes the basic attack a shot.
    DamageTag normalDamageTag = DamageTag::MeleePhysic;
    std::string projectilePrefab;
    std::string projectileHitVFX;
    float projectileSpeed = 10.0f;
    /// A point of the figure the shot leaves from; empty: 1.2 m above the body.
    std::string projectileSpawnPoint;
    ProjectileMode projectileMode = ProjectileMode::Homing;
    float projectileMaxRange = 30.0f;
    float projectileSlowPercent = 0.0f;
    float projectileSlowDuration = 3.0f;

    std::vector<BossAttackConfig> bossAttacks;
    OnHitBleed onHitBleed;
    OnHitCurse onHitCurse;
    /// A boss's special attacks; a body that is no boss's has none.
    BossSpecialSettings specials;

    JSON_FIELDS(figure, colliderRadius, colliderHeight, agentRadius, hpBarOffset, deathParticlePrefab, normalDamageTag,
                projectilePrefab, projectileHitVFX, projectileSpeed, projectileSpawnPoint, projectileMode,
                projectileMaxRange, projectileSlowPercent, projectileSlowDuration, bossAttacks, onHitBleed, onHitCurse,
                specials)
};

} // namespace ostras
