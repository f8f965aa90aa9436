#pragma once

/// The sword's six skills on the hero's root, each with its own effects and sounds: the shadowy dash of Phantom
/// Slash, the lightning cone of Flash Strike, the ring of Whirlwind Slash, the golden star and slam of Myriad Blades
/// Convergence, the ember aura of Blade Fervor and the ring of blades of Blade Tempest. The weapon skill manager
/// enables them while the hero holds a sword.
namespace ostras {

class Object;

void AddSwordSkills(Object& heroRoot);

} // namespace ostras
