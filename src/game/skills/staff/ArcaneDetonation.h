#pragma once

#include <memory>
#include <string>

#include "base/Math.h"
#include "engine/scene/Routine.h"
#include "game/skills/staff/StaffSkill.h"

/// The staff's second skill: marks the ground under the nearest enemy (or ahead of the hero) and blows it up a
/// moment later, wherever the enemy has gone by then. Each cast event marks a spot of its own.
namespace ostras {

class ArcaneDetonation : public StaffSkill {
public:
    /// How far the hero looks for the enemy to mark.
    float maxRange = 6.0f;
    float detonationDelay = 0.6f;
    float aoeRadius = 3.5f;
    float shakePerHit = 0.4f;
    /// The marker with its blast, and the effect on each enemy struck.
    std::string detonationVFX;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> explosionSFX;

    ArcaneDetonation();

    float CombatRange() const override { return maxRange; }
    /// Replaces the marker; replaces the hit effect only when one is given.
    void SetVFX(std::string detonation, std::string hit);
    /// Marks the spot, as the clip's cast event does.
    void PlaceBlast();

protected:
    void OnCastEvent() override { PlaceBlast(); }

private:
    Routine DetonationRoutine(Vec3 point);
};

} // namespace ostras
