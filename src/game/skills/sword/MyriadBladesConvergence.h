#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/skills/sword/SwordSkill.h"

/// The sword's fourth skill, a scripted flurry that moves the hero itself: a dash forward, then four dashes that
/// cross the spot where it stopped along the diagonals of a star, a leap straight up over that spot and a slam down
/// on it. Every dash cuts what it passes; the slam hits everything around the landing. The hero takes less damage
/// while it starts. The clip only shows the dashes, marks the slam and ends the cast.
///
/// The skill level's damage is what one enemy at the centre takes from all of it: five dash cuts and the slam.
namespace ostras {

class Collider;

class MyriadBladesConvergence : public SwordSkill, public ISkillDamageTag {
public:
    float dashDamageMultiplier = 0.8f;
    float slamDamageMultiplier = 2.0f;
    /// The share of incoming damage taken away, and for how long from the start.
    float castDamageReduction = 0.2f;
    float castDamageReductionDuration = 1.1f;
    float forwardDashDist = 2.0f;
    /// Half the length of each diagonal dash.
    float diagonalDashDist = 3.0f;
    float dashSpeed = 25.0f;
    float slashWidth = 2.0f;
    float pauseBetweenDashes = 0.08f;
    float jumpHeight = 3.0f;
    float jumpUpDuration = 0.2f;
    float slamDownDuration = 0.15f;
    float slamRadius = 4.0f;
    /// Effect names; empty shows nothing.
    std::string dashVFX;
    std::string slamVFX;
    std::string hitVFX;
    /// Where a dash's effect shows, from 1 m above the hero along its right, up and forward, and its turn after the
    /// hero's, in degrees.
    Vec3 dashPositionOffset = ZERO;
    Vec3 dashRotationOffset = ZERO;
    std::shared_ptr<const AudioClip> dashSFX;
    std::shared_ptr<const AudioClip> slamSFX;
    std::shared_ptr<const AudioClip> hitSFX;
    /// Camera shake of a dash that cut something, and of the slam.
    float dashShake = 0.15f;
    float slamShake = 0.5f;

    MyriadBladesConvergence() {
        cooldown = 20.0f;
        skillIndex = 4;
    }

    float CombatRange() const override { return forwardDashDist; }
    DamageTag GetDamageTag() const override { return damageTag; }
    float Execute() override;
    void CancelSkill() override;
    /// The clip's end event: the hero is free again.
    void EndSkill() override;
    void OnClipEvent(std::string_view moment) override;

    /// The level's damage percent spread over five dash cuts and the slam; 1 without the skill's level.
    float GetScaleFactor() const;
    float GetDashDamage() const { return dashDamageMultiplier * GetScaleFactor(); }
    float GetSlamDamage() const { return slamDamageMultiplier * GetScaleFactor(); }
    /// The clip's VFX event: one dash effect and sound. Ignored while disabled.
    void SpawnSlashVFX();
    /// The slam's blows, once a cast, from the top of the leap on: the clip's slam event or the landing, whichever
    /// comes first.
    void DealSlamDamage();
    void SetVFX(std::string dash, std::string slam, std::string hit, Vec3 dashPosition, Vec3 dashRotation);
    bool SlamReady() const { return _slamReady; }

    /// The four unit diagonals of the star, in the order they are dashed: forward-left, back-right, forward-right
    /// and back-left of `forward` and `right`.
    static std::array<Vec3, 4> StarDiagonals(Vec3 forward, Vec3 right);
    /// The height of the ground under `point`: what a ray from 10 m above meets within 20 m, on every layer but the
    /// enemies', passing through triggers and the hero's own body; 0 when it meets nothing.
    float GetGroundY(Vec3 point) const;

protected:
    Object* FacingTarget() const override { return NearestStageEnemy(); }

private:
    Routine MainRoutine();
    Routine DashPhase(Vec3 direction, float distance);
    void DetectAndDamage(float multiplier);
    void SpawnDashVFX();
    /// Puts the hero on the ground at `point`, with its mover off for the move.
    void TeleportTo(Vec3 point);
    void SetMoverOn(bool on);
    bool IsHeroBody(const Collider& collider) const;

    bool _slamReady = false;
    /// The enemies the dash under way has cut.
    HitSet _dashStruck;
};

} // namespace ostras
