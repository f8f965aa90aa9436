#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Routine.h"
#include "game/skills/scythe/ScytheSkill.h"

/// The scythe's first skill: the hero charges forward through the enemies ahead, cutting each once, and reaps
/// outright any enemy whose HP has fallen to the execute threshold or below. A reaping heals the hero through the
/// Soul Tithe passive; Grave Haste shortens the cooldown and Reaper's Insight raises the threshold. A reaping counts
/// only when the body is dead after it: one that a shield or a last stand keeps alive takes the normal cut instead.
/// The charge ends the cast itself, a tenth of a second after it stops.
namespace ostras {

class AudioClip;
struct EnemyTarget;

class ScytheReapingCharge final : public ScytheSkill {
public:
    /// The Soul Tithe heal of one reaping is at most this many times the hero's attack.
    static constexpr float SOUL_TITHE_CAP_ATK_MULT = 10.0f;
    /// The charge lingers this long after it stops, before the cast ends.
    static constexpr double CHARGE_SETTLE_SECONDS = 0.1;
    /// Downward speed that keeps the charging hero on the ground, metres a second.
    static constexpr float GROUND_PRESS = -2.0f;

    float dashDistance = 5.0f;
    float dashDuration = 0.25f;
    float sweepRadius = 2.5f;
    float executeThreshold = 0.05f;
    /// Effect names: the opening slash (placed by its offsets along the hero's right, up and forward axes, turned
    /// by Euler degrees), the trail the charge leaves, each cut, and each reaping.
    std::string slashVFX;
    Vec3 slashPositionOffset = ZERO;
    Vec3 slashRotationOffset = ZERO;
    std::string dashTrailVFX;
    std::string hitVFX;
    std::string executeVFX;
    std::shared_ptr<const AudioClip> slashSFX;
    std::shared_ptr<const AudioClip> hitSFX;
    std::shared_ptr<const AudioClip> executeSFX;
    std::string executePopupText = "EXECUTE";
    Color executePopupColor{0.75f, 0.1f, 0.9f, 1.0f};
    std::string executeBlockedText = "IMMORTAL";
    Color executeBlockedColor{1.0f, 0.85f, 0.3f, 1.0f};

    ScytheReapingCharge();

    float CombatRange() const override { return dashDistance; }

    bool Execute() override;
    /// The clip's effect event: the slash sound and effect.
    void SpawnSlashVFX();
    /// The clip's hit event: (re)starts the charge, whether or not a cast still runs.
    void StartCharge();
    void SetVFX(std::string slash, std::string trail, std::string hit, std::string execute);
    /// Its clip has no end event: the charge ends the cast.
    void HandleClipEvent(std::string_view moment) override;
    /// The HP share at or below which an enemy is reaped: the base and the passive bonus, within 0..1.
    float GetExecuteThreshold() const;
    bool IsCharging() const { return _chargeRoutine.Running(); }
    /// The HP the latest reaping took.
    float LastExecutedHP() const { return _lastExecutedHP; }

protected:
    float CastCooldown() const override;
    Object* FacingTarget() const override { return NearestTargetWithin(1.5f * dashDistance); }

private:
    Routine ChargeRoutine();
    /// Cuts every enemy around the charging hero that this charge has not met yet.
    void SweepAndDamage(HitSet& met);
    /// A reaping that killed: the popup, the effect, the sound, the shake and the Soul Tithe.
    void OnReaped(const EnemyTarget& target, float reapedHP);
    void ApplySoulTithe(float reapedHP);

    bool _hitSFXPlayed = false;
    bool _rageGranted = false;
    RoutineHandle _chargeRoutine;
    float _lastExecutedHP = 0.0f;
};

} // namespace ostras
