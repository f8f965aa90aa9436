#pragma once

#include <string_view>

#include "game/skills/scythe/ScytheSelfAoeSkill.h"

/// The scythe's second skill: one wide crescent cut through everything around the hero.
namespace ostras {

class ScytheCrescentRend final : public ScytheSelfAoeSkill {
public:
    ScytheCrescentRend() {
        skillIndex = 2;
        aoeRadius = 3.5f;
        damageMultiplier = 3.0f;
        cooldown = 7.0f;
    }

    std::string_view AnimTrigger() const override { return "Skill2"; }
};

} // namespace ostras
