#pragma once

/// The scythe's six skills on the hero's root, each with its own effects and sounds. They start switched off: the
/// weapon skill manager switches on those of the weapon in hand.
#include "game/skills/WeaponSkillManager.h"

namespace ostras {

class Object;

/// Adds them and returns them in row order, for the rig to wire.
WeaponSkillManager::SkillRow AddScytheSkills(Object& heroRoot);

} // namespace ostras
