#pragma once

/// The sword's six skills on the hero's root, each with its own effects and sounds: the shadowy dash of Phantom
/// Slash, the lightning cone of Flash Strike, the ring of Whirlwind Slash, the golden star and slam of Myriad Blades
/// Convergence, the ember aura of Blade Fervor and the ring of blades of Blade Tempest. The weapon skill manager
/// enables them while the hero holds a sword.
#include "game/skills/WeaponSkillManager.h"

namespace ostras {

class Object;

/// Adds them and returns them in row order, for the rig to wire.
WeaponSkillManager::SkillRow AddSwordSkills(Object& heroRoot);

} // namespace ostras
