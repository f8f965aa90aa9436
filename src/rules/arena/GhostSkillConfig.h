#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// One skill slot of the arena ghost. The ghost runs none of the hero's skill components: each of a weapon's six
/// slots is one of these records, whose behaviour is one of thirteen built in, and slot i stands for that weapon's
/// hero skill i, whose level and equip state the opponent's snapshot gives. Distances are metres, times seconds.
/// The records are content (content/arena/ghost_skills.json); every ghost works on copies of its own, since it
/// writes the level and the warning flag into them.
namespace ostras {

enum class GhostSkillBehavior : int32_t {
    StandAndCast = 0,
    DashForward = 1,
    MultiDashAndSlam = 2,
    AOEAroundSelf = 3,
    RangedBeam = 4,
    DelayedAOEAtTarget = 5,
    MultiHitBarrage = 6,
    SelfBuff = 7,
    PersistentAura = 8,
    GroundField = 9,
    ShieldThenBurst = 10,
    DrainOverTime = 11,
    PullTarget = 12,
};
JSON_ENUM(GhostSkillBehavior, StandAndCast, DashForward, MultiDashAndSlam, AOEAroundSelf, RangedBeam,
          DelayedAOEAtTarget, MultiHitBarrage, SelfBuff, PersistentAura, GroundField, ShieldThenBurst, DrainOverTime,
          PullTarget)

struct GhostSkillConfig {
    std::string animTrigger = "Skill1";
    float baseDamagePercent = 200.0f;
    float dmgPerLevel = 30.0f;
    /// 0 or less: the slot is never used.
    float baseCooldown = 6.0f;
    float cdReductionPerLevel = 0.1f;
    /// Written from the snapshot.
    int32_t skillLevel = 1;
    GhostSkillBehavior behavior = GhostSkillBehavior::StandAndCast;
    float dashDistance = 7.0f;
    float dashDuration = 0.25f;
    float hitWidth = 2.0f;
    float range = 5.0f;
    /// 0 or less: no cone.
    float attackAngle = 120.0f;
    float singleTargetMultiplier = 1.3f;
    bool canExecute = false;
    float executeThreshold = 0.05f;
    bool detonatesStacks = false;
    bool dashOnHitEvent = false;
    float effectDuration = 6.0f;
    float tickInterval = 1.0f;
    float drainHealRatio = 0.3f;
    float pullToDistance = 1.75f;
    float pullDuration = 0.3f;
    bool instantCast = true;
    bool warnedInstantCast = false;
    int32_t priority = 0;
    float castDamageReduction = 0.2f;
    float castDamageReductionDuration = 1.1f;
    float forwardDashDist = 2.6f;
    float diagonalDashDist = 2.0f;
    float dashSpeed = 50.0f;
    float pauseBetweenDash = 0.08f;
    float jumpHeight = 4.0f;
    float jumpDuration = 0.1f;
    float slamDownDuration = 0.08f;
    float slamRadius = 4.0f;
    float aoeRadius = 3.5f;
    float detonationDelay = 0.6f;
    /// 0: no knock-back.
    float knockbackDistance = 0.0f;
    float knockbackDuration = 0.3f;
    float beamRange = 8.0f;
    float beamRadius = 1.5f;
    int32_t burstCount = 6;
    float burstInterval = 0.25f;
    float burstRadius = 4.0f;
    float scatterRadius = 0.0f;
    /// 0: no slow.
    float slowPercent = 0.5f;
    float slowDuration = 0.5f;

    /// The damage multiplier at the slot's level: the level-1 percent and a step per level above it, over 100.
    float GetDamageMultiplier() const {
        return (baseDamagePercent + dmgPerLevel * static_cast<float>(std::max(skillLevel - 1, 0))) / 100.0f;
    }
    /// Seconds, at least 1.
    float GetCooldown() const {
        return std::max(1.0f, baseCooldown - cdReductionPerLevel * static_cast<float>(std::max(skillLevel - 1, 0)));
    }

    JSON_FIELDS(animTrigger, baseDamagePercent, dmgPerLevel, baseCooldown, cdReductionPerLevel, skillLevel, behavior,
                dashDistance, dashDuration, hitWidth, range, attackAngle, singleTargetMultiplier, canExecute,
                executeThreshold, detonatesStacks, dashOnHitEvent, effectDuration, tickInterval, drainHealRatio,
                pullToDistance, pullDuration, instantCast, warnedInstantCast, priority, castDamageReduction,
                castDamageReductionDuration, forwardDashDist, diagonalDashDist, dashSpeed, pauseBetweenDash, jumpHeight,
                jumpDuration, slamDownDuration, slamRadius, aoeRadius, detonationDelay, knockbackDistance,
                knockbackDuration, beamRange, beamRadius, burstCount, burstInterval, burstRadius, scatterRadius,
                slowPercent, slowDuration)
};

inline constexpr int GHOST_SKILL_SLOTS = 6;
/// A weapon's slots in order; a ghost is made with six default records per weapon.
using GhostSkillTable = std::vector<GhostSkillConfig>;

/// The three weapons' tables as the content gives them, six records each.
struct GhostSkillTables {
    GhostSkillTable sword;
    GhostSkillTable staff;
    GhostSkillTable scythe;

    JSON_FIELDS(sword, staff, scythe)
};

} // namespace ostras
