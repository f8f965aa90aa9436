#pragma once

/// The hero panel's tab of option lines, with the reroll window and the auto-reroll settings it opens.
namespace ostras {
class EquipOptionTabUI;
class Object;
} // namespace ostras

namespace ostras::screens {

/// Lays the tab out inside `container` (the tab's content object, which the hero panel shows and hides), puts the
/// tab's `EquipOptionTabUI` on it, and puts the reroll window and the auto-reroll settings in the scene, hidden and
/// wired to the tab. Hands back the tab's component.
EquipOptionTabUI& BuildOptionTab(Object& container);

} // namespace ostras::screens
