/*
 * Puts the staff's skills and dash on the hero's root, all searching the same enemy layers, and
 * gives each its effects and sounds. The layer mask is made once, before the first skill, and the
 * helper stores it in each component. The row skills and the dash come back apart in one struct.
 */
#include "scenes/actors/StaffSkills.h"

#include <cstdint>

#include "engine/audio/Sounds.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Object.h"
#include "game/skills/staff/ArcaneDetonation.h"
#include "game/skills/staff/ArcaneNova.h"
#include "game/skills/staff/AstralBarrage.h"
#include "game/skills/staff/AstralWell.h"
#include "game/skills/staff/ManaBulwark.h"
#include "game/skills/staff/ManaLance.h"
#include "game/skills/staff/RiftBlink.h"

namespace ostras {
namespace {

/// A staff skill on the hero, aiming at enemies of the `enemies` layers.
template <class Skill>
Skill& AddStaffSkill(Object& heroRoot, uint32_t enemies) {
    Skill& skill = heroRoot.Add<Skill>();
    // This takes the mask that Layers::Bit makes, not the layer that Layers::Define returns.
    skill.enemyLayer = enemies;
    return skill;
}

} // namespace

StaffSkillSet AddStaffSkills(Object& heroRoot) {
    // Every enemy stands on the "Enemy" layer, which may not be named yet when the hero is built.
    const uint32_t enemies = Layers::Bit(Layers::Define("Enemy"));

    auto& lance = AddStaffSkill<ManaLance>(heroRoot, enemies);
    lance.SetVFX("mana_lance_beam", "mana_lance_hit");
    lance.castSFX = Sounds::Find("mana_lance_cast");

    auto& detonation = AddStaffSkill<ArcaneDetonation>(heroRoot, enemies);
    detonation.SetVFX("arcane_detonation_marker", "arcane_detonation_hit");
    // The detonation is given a sound for its blast and none for its cast.
    detonation.explosionSFX = Sounds::Find("arcane_detonation_blast");

    auto& nova = AddStaffSkill<ArcaneNova>(heroRoot, enemies);
    nova.SetVFX("arcane_nova", "arcane_nova_hit");
    nova.castSFX = Sounds::Find("arcane_nova_cast");

    auto& barrage = AddStaffSkill<AstralBarrage>(heroRoot, enemies);
    // The full burst comes before the lite one; the names are told apart only by position.
    barrage.SetVFX("astral_barrage_burst", "astral_barrage_burst_lite", "astral_barrage_hit");
    barrage.castSFX = Sounds::Find("astral_barrage_cast");
    barrage.burstSFX = Sounds::Find("astral_barrage_burst");

    auto& well = AddStaffSkill<AstralWell>(heroRoot, enemies);
    well.SetVFX("astral_well_field", "astral_well_hit");
    well.castSFX = Sounds::Find("astral_well_open");
    well.tickSFX = Sounds::Find("astral_well_tick");

    auto& bulwark = AddStaffSkill<ManaBulwark>(heroRoot, enemies);
    bulwark.SetVFX("mana_bulwark_shield", "mana_bulwark_burst", "mana_bulwark_hit");
    bulwark.castSFX = Sounds::Find("mana_bulwark_raise");
    bulwark.burstSFX = Sounds::Find("mana_bulwark_burst");

    // The dash goes through the same helper, so it searches the same layers as the row skills.
    auto& blink = AddStaffSkill<RiftBlink>(heroRoot, enemies);
    blink.SetVFX("rift_blink_explosion", "rift_blink_hit");
    // The gravity rift's effect is a field of its own, set apart from the two names SetVFX takes.
    blink.gravityRiftVFX = "rift_gravity_well";
    blink.castSFX = Sounds::Find("rift_blink_cast");
    blink.explosionSFX = Sounds::Find("rift_blink_explosion");
    // Designated initialisers must keep the struct's member order, skills before dash. Lance is at
    // index 0 of the row and bulwark at index 5; the dash has no place in it.
    return {.skills = {&lance, &detonation, &nova, &barrage, &well, &bulwark}, .dash = &blink};
}

} // namespace ostras
