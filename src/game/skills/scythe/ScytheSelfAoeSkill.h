#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Math.h"
#include "game/skills/scythe/ScytheSkill.h"

/// A scythe skill that strikes everything around the hero at one moment of its clip: the hero turns to the nearest
/// enemy, swings, and at the clip's hit event the blade cuts every enemy within `aoeRadius`, once. Crescent Rend and
/// Grave Sweep are this skill with their own id and numbers.
namespace ostras {

class AudioClip;

class ScytheSelfAoeSkill : public ScytheSkill {
public:
    float aoeRadius = 3.5f;
    /// Effect names: the swing shown with the burst, placed by its offsets along the hero's right, up and forward
    /// axes and turned by Euler degrees; and the hit on each enemy.
    std::string castVFX;
    Vec3 castPositionOffset = ZERO;
    Vec3 castRotationOffset = ZERO;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> hitSFX;

    float CombatRange() const override { return aoeRadius; }
    /// The clip trigger of the skill's swing.
    virtual std::string_view AnimTrigger() const = 0;
    std::string TriggerName() const final { return std::string(AnimTrigger()); }

    /// The clip's hit event: the swing and its burst, whether or not a cast still runs.
    void DealBurst();
    void SetVFX(std::string cast, std::string hit);
    void HandleClipEvent(std::string_view moment) override;

protected:
    ScytheSelfAoeSkill();

    Object* FacingTarget() const override { return NearestTargetWithin(2.0f * aoeRadius); }
};

} // namespace ostras
