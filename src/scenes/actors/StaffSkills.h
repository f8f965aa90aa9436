#pragma once

/// The staff's six skills and its dash on the hero's root, with their effects, sounds and the layer they search.
#include "game/skills/WeaponSkillManager.h"

namespace ostras {

class Object;
class RiftBlink;

/// The staff's skills in row order and its dash, for the rig to wire: the manager is handed the dash rather than left
/// to find it.
struct StaffSkillSet {
    WeaponSkillManager::SkillRow skills{};
    RiftBlink* dash = nullptr;
};

/// Adds them, enabled; the weapon skill manager keeps only the wielded weapon's on.
StaffSkillSet AddStaffSkills(Object& heroRoot);

} // namespace ostras
