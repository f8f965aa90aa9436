#pragma once

#include <string_view>

#include "game/skills/scythe/ScytheSelfAoeSkill.h"

/// The scythe's third skill: a heavier whole turn with the blade held low, wider and harder than Crescent Rend.
namespace ostras {

class ScytheGraveSweep final : public ScytheSelfAoeSkill {
public:
    ScytheGraveSweep() {
        skillIndex = 3;
        aoeRadius = 4.0f;
        damageMultiplier = 4.0f;
        cooldown = 9.0f;
    }

    std::string_view AnimTrigger() const override { return "Skill3"; }
};

} // namespace ostras
