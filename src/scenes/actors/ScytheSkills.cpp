/*
 * Puts the scythe's skills on the hero's root as components and returns their addresses as one
 * row. Each skill goes through the same helper, which adds it and switches it off; then it gets
 * its effect names and sounds before the next one is added. The row points at components of the
 * root and does not hold skills of its own.
 */
#include "scenes/actors/ScytheSkills.h"

#include "engine/audio/Sounds.h"
#include "engine/scene/Object.h"
#include "game/skills/scythe/ScytheBloodReckoning.h"
#include "game/skills/scythe/ScytheCrescentRend.h"
#include "game/skills/scythe/ScytheDeathsGrasp.h"
#include "game/skills/scythe/ScytheGraveSweep.h"
#include "game/skills/scythe/ScytheReapingCharge.h"
#include "game/skills/scythe/ScytheSoulHarvest.h"

namespace ostras {
namespace {

// Returns the concrete skill type, so the caller can go on to its own SetVFX and sound fields,
// which differ from skill to skill.
template <class Skill>
Skill& AddScytheSkill(Object& heroRoot) {
    Skill& skill = heroRoot.Add<Skill>();
    // Nothing later in these functions turns the skill on again, so all six leave here switched
    // off.
    skill.SetEnabled(false);
    return skill;
}

} // namespace

WeaponSkillManager::SkillRow AddScytheSkills(Object& heroRoot) {
    // Violet: the reaper's charge and its reaping.
    auto& charge = AddScytheSkill<ScytheReapingCharge>(heroRoot);
    // Effect names go by position. They are all strings, so two swapped names would still compile
    // and show the wrong effect.
    charge.SetVFX("reaping_slash", "reaping_trail", "reaping_hit", "reaping_execute");
    // Sounds are looked up once, while the skills are built; nothing here asks again later.
    charge.slashSFX = Sounds::FindIfLoaded("scythe_reap_slash");
    charge.hitSFX = Sounds::FindIfLoaded("scythe_reap_hit");
    charge.executeSFX = Sounds::FindIfLoaded("scythe_reap_execute");

    // Silver: one crescent in front. Spectral green: a low whole turn.
    auto& crescent = AddScytheSkill<ScytheCrescentRend>(heroRoot);
    crescent.SetVFX("crescent_rend", "crescent_hit");
    crescent.castSFX = Sounds::FindIfLoaded("scythe_crescent");
    crescent.hitSFX = Sounds::FindIfLoaded("scythe_crescent_hit");
    auto& sweep = AddScytheSkill<ScytheGraveSweep>(heroRoot);
    sweep.SetVFX("grave_sweep", "grave_hit");
    sweep.castSFX = Sounds::FindIfLoaded("scythe_grave");
    sweep.hitSFX = Sounds::FindIfLoaded("scythe_grave_hit");

    // Cyan souls drawn to the hero.
    auto& harvest = AddScytheSkill<ScytheSoulHarvest>(heroRoot);
    harvest.SetVFX("soul_harvest_cast", "soul_mark", "soul_tick", "soul_orb", "soul_absorb");
    harvest.castSFX = Sounds::FindIfLoaded("scythe_harvest_cast");
    harvest.tickSFX = Sounds::FindIfLoaded("scythe_harvest_tick");

    // Shadow hands that haul enemies in.
    auto& grasp = AddScytheSkill<ScytheDeathsGrasp>(heroRoot);
    grasp.SetVFX("deaths_grasp_cast", "deaths_grasp_tether", "deaths_grasp_hit");
    grasp.castSFX = Sounds::FindIfLoaded("scythe_grasp_cast");
    grasp.strikeSFX = Sounds::FindIfLoaded("scythe_grasp_strike");

    // Crimson: the blow that tears every bleed open.
    auto& reckoning = AddScytheSkill<ScytheBloodReckoning>(heroRoot);
    reckoning.SetVFX("blood_reckoning_cast", "blood_reckoning_hit", "blood_reckoning_detonate");
    reckoning.castSFX = Sounds::FindIfLoaded("scythe_reckoning_cast");
    reckoning.detonateSFX = Sounds::FindIfLoaded("scythe_reckoning_detonate");
    // The order here sets the row, whatever order the skills were added in: charge is at index 0,
    // reckoning at index 5.
    return {&charge, &crescent, &sweep, &harvest, &grasp, &reckoning};
}

} // namespace ostras
