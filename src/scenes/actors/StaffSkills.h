#pragma once

/// The staff's six skills and its dash on the hero's root, with their effects, sounds and the layer they search.
namespace ostras {

class Object;
class RiftBlink;

/// Adds them, enabled; the weapon skill manager keeps only the wielded weapon's on. Returns the dash, which the
/// manager is handed rather than left to find.
RiftBlink& AddStaffSkills(Object& heroRoot);

} // namespace ostras
