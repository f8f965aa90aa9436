#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Math.h"

/// One step of the hero's three-step basic attack: the share of a hit's damage that the whole step deals, how many
/// hit events its clip calls (the share is divided among them), the cone each hit covers, its slash effects and
/// their placement, and its swing sound. The weapon skill manager swaps the three per weapon; the weapon effect sets
/// replace their effects. Effects are named as content/effects names them; an empty name shows nothing.
namespace ostras {

class AudioClip;

struct AttackStepConfig {
    float damageMultiplier = 1.0f;
    int hitCount = 1;
    /// Degrees.
    float attackAngle = 120.0f;
    /// Per hit; an entry above 0 replaces `attackAngle` for that hit.
    std::vector<float> hitAngles;
    std::string slashVFXTemplate;
    /// Metres along the hero's right, up and forward axes; Euler degrees.
    Vec3 positionOffset = ZERO;
    Vec3 rotationOffset = ZERO;
    /// Per hit; a named entry replaces `slashVFXTemplate`.
    std::vector<std::string> hitVFXTemplates;
    /// Per hit; an entry inside the list replaces the common offset.
    std::vector<Vec3> hitPositionOffsets;
    std::vector<Vec3> hitRotationOffsets;
    std::shared_ptr<const AudioClip> attackSFX;
    float sfxVolume = 0.8f;

    float GetAttackAngle(int hit) const;
    const std::string& GetVFXTemplate(int hit) const;
    Vec3 GetPositionOffset(int hit) const;
    Vec3 GetRotationOffset(int hit) const;
    /// The share of one hit event; the whole multiplier when the count is 0 or less.
    float DamagePerHit() const;
};

} // namespace ostras
