#pragma once

/// The scythe's six skills on the hero's root, each with its own effects and sounds. They start switched off: the
/// weapon skill manager switches on those of the weapon in hand.
namespace ostras {

class Object;

void AddScytheSkills(Object& heroRoot);

} // namespace ostras
