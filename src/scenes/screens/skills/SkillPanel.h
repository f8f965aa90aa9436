#pragma once

/// The skills window: the skill system's level, tier and next cost down the left; the weapon tabs over the list of
/// the weapon's skills and passive nodes, with its points and the reset under it; the chosen row's detail with its
/// equip and upgrade buttons on the right. And the pop-up that picks a skill's equip slot.
namespace ostras {
class SkillEquipPanelUI;
class SkillPanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the window out for `panel` and the pop-up for `equip`, whose references and row template it fills.
void BuildSkillPanel(SkillPanelUI& panel, SkillEquipPanelUI& equip);

} // namespace ostras::screens
