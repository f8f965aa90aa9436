#pragma once

#include "game/skills/sword/SwordSkill.h"

/// The sword's second skill: the hero turns to the nearest enemy and cuts a cone in front of it. A lone enemy in the
/// cone takes the heavier single-target blow.
namespace ostras {

class FlashStrike : public SwordClipSlashSkill {
public:
    float range = 5.0f;
    float singleTargetMultiplier = 1.5f;
    /// Degrees, the cone's full width.
    float attackAngle = 60.0f;

    FlashStrike() {
        damageMultiplier = 2.0f;
        cooldown = 10.0f;
        skillIndex = 2;
        shakeMagnitude = 0.3f;
    }

    float CombatRange() const override { return range; }
    /// The clip's hit event: the cone. Ignored when no cast runs or the component is disabled.
    void DealDamage() override;

    /// Whether an enemy in this flat direction from the hero is inside a cone of `attackAngle` degrees around
    /// `forward`.
    static bool InCone(Vec3 forward, Vec3 toEnemy, float attackAngle);

protected:
    Object* FacingTarget() const override { return NearestStageEnemy(); }
    float SlashReach() const override { return 1.5f; }
};

} // namespace ostras
