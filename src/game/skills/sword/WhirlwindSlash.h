#pragma once

#include "game/skills/sword/SwordSkill.h"

/// The sword's third skill: the hero spins where it stands and cuts everything around it.
namespace ostras {

class WhirlwindSlash : public SwordClipSlashSkill {
public:
    float radius = 4.0f;

    WhirlwindSlash() {
        damageMultiplier = 1.8f;
        cooldown = 12.0f;
        skillIndex = 3;
        shakeMagnitude = 0.35f;
    }

    float CombatRange() const override { return radius; }
    /// The clip's hit event: the circle. Ignored when no cast runs or the component is disabled.
    void DealDamage() override;
};

} // namespace ostras
