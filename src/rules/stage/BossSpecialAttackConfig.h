#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "rules/hero/DamageTag.h"

/// One special attack of a boss: which of the 24 kinds it is, when the boss's rotation may pick it, its cooldown,
/// damage, effects and sounds, and the settings of its own kind. One record carries the settings of every kind and
/// each kind reads only its own group. Effects, sounds, summoned kinds and the bodies a special makes are named as
/// content names them, spawn points as points of the boss's figure; an empty name is none and is simply skipped.
/// Times are seconds, distances metres, angles degrees. A boss owns a copy of its records: the scheduler keeps each
/// record's cooldown in it.
namespace ostras {

enum class SpecialAttackType : int32_t {
    Slash = 0,
    Charge = 1,
    AOE = 2,
    GroundHazard = 3,
    Shield = 4,
    Slam = 5,
    Aura = 6,
    Summon = 7,
    SelfAOE = 8,
    SoulDrain = 9,
    Silence = 10,
    GroundHazardRing = 11,
    JudgmentStrike = 12,
    MultiShot = 13,
    Detonation = 14,
    TricksterStep = 15,
    MirrorImage = 16,
    SpiritSummon = 17,
    Heal = 18,
    RangedHeal = 19,
    RewriteFate = 20,
    Fatebound = 21,
    BladeFan = 22,
    TetherAura = 23,
};
JSON_ENUM(SpecialAttackType, Slash, Charge, AOE, GroundHazard, Shield, Slam, Aura, Summon, SelfAOE, SoulDrain, Silence,
          GroundHazardRing, JudgmentStrike, MultiShot, Detonation, TricksterStep, MirrorImage, SpiritSummon, Heal,
          RangedHeal, RewriteFate, Fatebound, BladeFan, TetherAura)

inline constexpr int SPECIAL_ATTACK_TYPE_COUNT = 24;

/// The name of a kind, "Slash" to "TetherAura"; "Unknown" outside them.
std::string_view SpecialAttackTypeName(SpecialAttackType type);

/// When the rotation may pick a record: always, only before the boss's phase two, or only in it.
enum class SpecialPhase : int32_t { Always = 0, PhaseOne = 1, PhaseTwo = 2 };
JSON_ENUM(SpecialPhase, Always, PhaseOne, PhaseTwo)

struct BossSpecialAttackConfig {
    // Every kind.
    SpecialAttackType type = SpecialAttackType::Slash;
    /// Inactive records are never picked, forced or checked.
    bool active = true;
    SpecialPhase phase = SpecialPhase::Always;
    /// Never picked by the rotation; only a forced cast runs it.
    bool manualOnly = false;
    /// Set when the cast starts; empty sets none.
    std::string animTrigger = "Slash";
    float cooldown = 6.0f;
    /// Hit damage = the boss's attack × this, where a kind says so.
    float damageMultiplier = 1.0f;
    DamageTag damageTag = DamageTag::RangedPhysic;
    bool guaranteedCrit = false;
    /// Below 0: the boss's own defence-ignore share.
    float defIgnorePercentOverride = -1.0f;
    /// Played at the boss when the cast starts, and at the hero when one of its hits lands.
    std::string castSFX;
    std::string hitSFX;
    /// Run-time: seconds left of this record's cooldown.
    float cooldownTimer = 0.0f;

    // Slash.
    float slashChargeTime = 1.0f;
    float slashAngle = 120.0f;
    float slashRange = 5.0f;
    std::string slashVFX;
    std::string slashHitVFX;
    // Charge.
    float chargeWindup = 0.5f;
    float chargeDistance = 6.0f;
    float chargeSpeed = 20.0f;
    bool chargeKnockBack = false;
    std::string chargeVFX;
    std::string chargeDashVFX;
    std::string chargeHitVFX;
    // AOE.
    float aoeDelay = 1.0f;
    float aoeRadius = 5.0f;
    std::string aoeCircleVFX;
    std::string aoeExplosionVFX;
    std::string aoeHitVFX;
    bool aoeKnockBack = false;
    float aoeWindupTimeout = 3.0f;
    bool aoeVFXAtCast = false;
    bool aoeLeavesHazard = false;
    // Ground hazards and rings.
    float hazardDamageMultiplier = 1.0f;
    float hazardDuration = 3.0f;
    float hazardTickRate = 1.0f;
    float hazardRadius = 3.0f;
    std::string hazardCastVFX;
    std::string hazardCastVFXSpawnPoint;
    std::string hazardZoneVFX;
    std::string hazardHitVFX;
    // Shield.
    float shieldHPPercent = 0.2f;
    /// 0 or less: until broken.
    float shieldDuration = 10.0f;
    std::string shieldVFX;
    // Slam.
    float slamJumpHeight = 1.0f;
    float slamMaxDistance = 6.0f;
    float slamAoeRadius = 3.0f;
    std::string slamVFX;
    std::string slamHitVFX;
    std::string slamVFXSpawnPoint;
    bool slamKnockBack = false;
    // Aura.
    float auraDuration = 5.0f;
    float auraRadius = 2.0f;
    float auraTickRate = 1.0f;
    std::string auraVFX;
    std::string auraHitVFX;
    bool auraAppliesBleed = false;
    // Tether aura.
    float tetherDuration = 8.0f;
    float tetherInnerRadius = 6.0f;
    float tetherOuterRadius = 30.0f;
    float tetherTickRate = 1.0f;
    float tetherTickMultiplier = 0.35f;
    bool tetherAppliesBleed = false;
    std::string tetherAuraVFX;
    std::string tetherHitVFX;
    std::string tetherLeaveSafeVFX;
    // Self-centred burst.
    float selfAoeDamageReduction = 0.3f;
    float selfAoeDamageReductionDuration = 1.0f;
    float selfAoeRadius = 6.0f;
    bool selfAoeKnockBack = false;
    float selfAoeKnockBackDistance = 5.0f;
    float selfAoeKnockBackDuration = 0.3f;
    std::string selfAoeVFX;
    std::string selfAoeHitVFX;
    // Detonation.
    float detonationRadius = 6.0f;
    std::string detonationVFX;
    float detonationVFXHeight = 1.0f;
    float detonationTimeout = 3.0f;
    // Multi-shot.
    int multiShotCount = 3;
    float multiShotSpread = 40.0f;
    float multiShotInterval = 0.06f;
    bool multiShotOneEventPerShot = false;
    float multiShotTimeout = 3.0f;
    float multiShotDamageScale = 0.6f;
    float multiShotRange = 12.0f;
    float multiShotExtraHitScale = 0.35f;
    // Hazard ring.
    int ringCount = 8;
    float ringRadius = 6.0f;
    bool ringIncludePlayerPos = true;
    bool ringRandomOffset = true;
    // Silence.
    float silenceDuration = 30.0f;
    std::string silenceVFX;

    // Heals.
    float healAttackMultiplier = 1.0f;
    float healRadius = 5.0f;
    float healTickRate = 1.0f;
    float healDuration = 3.0f;
    std::string healCastVFX;
    std::string healTargetVFX;
    bool healSelfOnly = false;
    float rangedHealAttackMultiplier = 1.0f;
    int rangedHealMaxTargets = 3;
    float rangedHealRange = 8.0f;
    float rangedHealTickRate = 1.0f;
    float rangedHealDuration = 4.0f;
    std::string rangedHealCastVFX;
    std::string rangedHealTargetVFX;
    // Summons and guardian spirits.
    /// Enemy kinds of content/enemies.
    std::vector<std::string> summonPool;
    int summonCount = 2;
    float summonRadius = 4.0f;
    std::string summonVFX;
    /// A dungeon body of content/dungeon_enemies.
    std::string spiritPrefab;
    int spiritCount = 3;
    int spiritMaxAlive = 3;
    float spiritSpawnRadius = 8.0f;
    float spiritHPPercent = 0.1f;
    float spiritAttackPercent = 0.3f;
    float spiritFireInterval = 2.0f;
    float spiritRange = 99.0f;
    float spiritDamageReductionEach = 0.2f;
    float spiritDamageReductionCap = 0.6f;
    std::string spiritSpawnVFX;
    // Vanish, trickster step and mirror image.
    float vanishWindupTimeout = 3.0f;
    float vanishDuration = 1.0f;
    std::string vanishVFX;
    std::string reappearVFX;
    float tricksterAppearDistance = 2.0f;
    SpecialAttackType tricksterFollowUp = SpecialAttackType::Slash;
    /// A dungeon body of content/dungeon_enemies.
    std::string clonePrefab;
    int cloneCount = 3;
    float cloneSpawnRadius = 6.0f;
    float cloneHPPercent = 0.15f;
    float cloneAttackPercent = 0.4f;
    float cloneDeathDamagePercent = 0.2f;
    float cloneDeathRadius = 4.0f;
    std::string cloneDeathVFX;
    // Judgment strike.
    float judgmentCastTime = 1.0f;
    std::string judgmentMarkVFX;
    float judgmentMarkDuration = 3.0f;
    std::string judgmentStrikeVFX;
    float judgmentFallTime = 0.1f;
    float judgmentBlastRadius = 4.0f;
    std::string judgmentBlastVFX;
    bool judgmentTracksPlayer = true;
    std::string executionMarkVFX;
    float executionMarkDuration = 10.0f;
    // Soul drain.
    float soulDrainDuration = 5.0f;
    float soulDrainTickRate = 0.5f;
    float soulDrainRange = 12.0f;
    /// An orb of content/effects that flies from the hero to the boss.
    std::string soulDrainProjectilePrefab;
    std::string soulDrainHitVFX;
    std::string soulDrainAbsorbVFX;
    std::string soulDrainAnimTrigger = "SoulDrain";
    float soulDrainProjectileSpeed = 8.0f;
    // Rewrite fate and fatebound.
    float fateCastTime = 1.0f;
    float fateDelay = 5.0f;
    float fateHealCapPercent = 0.3f;
    std::vector<float> fateHealCapPercents;
    std::vector<float> fateCooldowns;
    std::string fateMarkVFX;
    std::string fateRestoreVFX;
    float fateboundCastTime = 1.0f;
    float fateboundDuration = 5.0f;
    float fateboundTickInterval = 0.5f;
    float fateboundTickPercent = 0.15f;
    std::string fateboundMarkVFX;
    std::string fateboundExplosionVFX;
    std::string fateboundTickVFX;
    // Blade fan.
    /// The blade's look, an effect of content/effects.
    std::string bladeFanProjectile;
    int bladeFanCount = 8;
    float bladeFanSpread = 160.0f;
    float bladeFanRadius = 1.6f;
    float bladeFanHeight = 2.0f;
    float bladeFanTiltDegrees = 25.0f;
    float bladeFanSummonTimeout = 1.5f;
    float bladeFanHoldTimeout = 3.0f;
    bool bladeFanBackdash = false;
    float bladeFanBackdashDistance = 12.0f;
    float bladeFanBackdashDuration = 0.3f;
    float bladeFanDashMinDistance = 4.0f;
    std::string bladeFanBackdashVFX;
    float bladeFanStagger = 0.08f;
    float bladeFanTurnDuration = 0.45f;
    float bladeFanTurnSpeed = 3.0f;
    float bladeFanFlightSpeed = 18.0f;
    float bladeFanVariance = 0.2f;
    std::string bladeFanSummonVFX;
    std::string bladeFanHitVFX;

    JSON_FIELDS(type, active, phase, manualOnly, animTrigger, cooldown, damageMultiplier, damageTag, guaranteedCrit,
                defIgnorePercentOverride, castSFX, hitSFX, cooldownTimer, slashChargeTime, slashAngle, slashRange,
                slashVFX, slashHitVFX, chargeWindup, chargeDistance, chargeSpeed, chargeKnockBack, chargeVFX,
                chargeDashVFX, chargeHitVFX, aoeDelay, aoeRadius, aoeCircleVFX, aoeExplosionVFX, aoeHitVFX,
                aoeKnockBack, aoeWindupTimeout, aoeVFXAtCast, aoeLeavesHazard, hazardDamageMultiplier, hazardDuration,
                hazardTickRate, hazardRadius, hazardCastVFX, hazardCastVFXSpawnPoint, hazardZoneVFX, hazardHitVFX,
                shieldHPPercent, shieldDuration, shieldVFX, slamJumpHeight, slamMaxDistance, slamAoeRadius, slamVFX,
                slamHitVFX, slamVFXSpawnPoint, slamKnockBack, auraDuration, auraRadius, auraTickRate, auraVFX,
                auraHitVFX, auraAppliesBleed, tetherDuration, tetherInnerRadius, tetherOuterRadius, tetherTickRate,
                tetherTickMultiplier, tetherAppliesBleed, tetherAuraVFX, tetherHitVFX, tetherLeaveSafeVFX,
                selfAoeDamageReduction, selfAoeDamageReductionDuration, selfAoeRadius, selfAoeKnockBack,
                selfAoeKnockBackDistance, selfAoeKnockBackDuration, selfAoeVFX, selfAoeHitVFX, detonationRadius,
                detonationVFX, detonationVFXHeight, detonationTimeout, multiShotCount, multiShotSpread,
                multiShotInterval, multiShotOneEventPerShot, multiShotTimeout, multiShotDamageScale, multiShotRange,
                multiShotExtraHitScale, ringCount, ringRadius, ringIncludePlayerPos, ringRandomOffset, silenceDuration,
                silenceVFX, healAttackMultiplier, healRadius, healTickRate, healDuration, healCastVFX, healTargetVFX,
                healSelfOnly, rangedHealAttackMultiplier, rangedHealMaxTargets, rangedHealRange, rangedHealTickRate,
                rangedHealDuration, rangedHealCastVFX, rangedHealTargetVFX, summonPool, summonCount, summonRadius,
                summonVFX, spiritPrefab, spiritCount, spiritMaxAlive, spiritSpawnRadius, spiritHPPercent,
                spiritAttackPercent, spiritFireInterval, spiritRange, spiritDamageReductionEach,
                spiritDamageReductionCap, spiritSpawnVFX, vanishWindupTimeout, vanishDuration, vanishVFX, reappearVFX,
                tricksterAppearDistance, tricksterFollowUp, clonePrefab, cloneCount, cloneSpawnRadius, cloneHPPercent,
                cloneAttackPercent, cloneDeathDamagePercent, cloneDeathRadius, cloneDeathVFX, judgmentCastTime,
                judgmentMarkVFX, judgmentMarkDuration, judgmentStrikeVFX, judgmentFallTime, judgmentBlastRadius,
                judgmentBlastVFX, judgmentTracksPlayer, executionMarkVFX, executionMarkDuration, soulDrainDuration,
                soulDrainTickRate, soulDrainRange, soulDrainProjectilePrefab, soulDrainHitVFX, soulDrainAbsorbVFX,
                soulDrainAnimTrigger, soulDrainProjectileSpeed, fateCastTime, fateDelay, fateHealCapPercent,
                fateHealCapPercents, fateCooldowns, fateMarkVFX, fateRestoreVFX, fateboundCastTime, fateboundDuration,
                fateboundTickInterval, fateboundTickPercent, fateboundMarkVFX, fateboundExplosionVFX, fateboundTickVFX,
                bladeFanProjectile, bladeFanCount, bladeFanSpread, bladeFanRadius, bladeFanHeight, bladeFanTiltDegrees,
                bladeFanSummonTimeout, bladeFanHoldTimeout, bladeFanBackdash, bladeFanBackdashDistance,
                bladeFanBackdashDuration, bladeFanDashMinDistance, bladeFanBackdashVFX, bladeFanStagger,
                bladeFanTurnDuration, bladeFanTurnSpeed, bladeFanFlightSpeed, bladeFanVariance, bladeFanSummonVFX,
                bladeFanHitVFX)
};

/// A boss's special attacks as its content gives them, for the scheduler it is made with.
struct BossSpecialSettings {
    bool useSpecialAttacks = false;
    bool specialAttackOnly = false;
    bool specialAttackOnlyPhaseTwo = false;
    float globalSpecialCooldown = 5.0f;
    std::vector<BossSpecialAttackConfig> specialAttacks;

    JSON_FIELDS(useSpecialAttacks, specialAttackOnly, specialAttackOnlyPhaseTwo, globalSpecialCooldown, specialAttacks)
};

} // namespace ostras
