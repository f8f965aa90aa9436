#pragma once

#include <string>

#include "base/Json.h"
#include "rules/hero/DamageTag.h"
#include "rules/stage/ProjectileMode.h"

/// One attack of an enemy that has several: the animation it plays, how hard and how far it reaches, what it shows
/// and sounds like, and whether it throws a shot instead of landing a blow. An enemy with rows uses them in turn
/// instead of its basic attack. Effects, sounds and shots are named as content names them; an empty name is none.
namespace ostras {

struct BossAttackConfig {
    std::string triggerName = "Attack1";
    float damageMultiplier = 1.0f;
    /// 0 or less: the enemy's own `attackRange`.
    float attackRange = 0.0f;
    /// Degrees either side of the enemy's facing; 0 or less: 90.
    float attackAngle = 0.0f;
    std::string attackVFX;
    std::string hitVFX;
    std::string attackSFX;
    float sfxVolume = 0.8f;
    bool knockBack = false;
    DamageTag damageTag = DamageTag::MeleePhysic;
    bool useProjectile = false;
    std::string projectilePrefab;
    std::string projectileHitVFX;
    /// A point of the enemy's figure; empty: the enemy's own.
    std::string projectileSpawnPoint;
    float projectileSpeed = 10.0f;
    ProjectileMode projectileMode = ProjectileMode::Homing;
    float projectileMaxRange = 30.0f;

    float GetRange(float baseRange) const { return attackRange > 0.0f ? attackRange : baseRange; }
    float GetAngle() const { return attackAngle > 0.0f ? attackAngle : 90.0f; }

    JSON_FIELDS(triggerName, damageMultiplier, attackRange, attackAngle, attackVFX, hitVFX, attackSFX, sfxVolume,
                knockBack, damageTag, useProjectile, projectilePrefab, projectileHitVFX, projectileSpawnPoint,
                projectileSpeed, projectileMode, projectileMaxRange)
    bool operator==(const BossAttackConfig&) const = default;
};

} // namespace ostras
