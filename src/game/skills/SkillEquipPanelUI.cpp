/*
 * Runs one equip request at a time: Open() stores the weapon, the skill and the callback,
 * SelectSlot() records a choice, and Confirm() hands all three numbers to the skill system.
 * RefreshSlots() redraws from the skill system and the current choice, so it follows a change to
 * either. Both outcomes of Confirm() end in Close(), which clears the request; only an accepted
 * equip runs the callback.
 */
#include "game/skills/SkillEquipPanelUI.h"

#include <string>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/skills/SkillSystem.h"

namespace ostras {
namespace {

// Gives null both for a slot past the end of the list and for an unset reference, so a layout with
// fewer than four parts needs just one test by the caller.
template <class T>
T* EquipSlotPart(const std::vector<Ref<T>>& parts, int slot) {
    return slot >= 0 && slot < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(slot)].Get() : nullptr;
}

} // namespace

void SkillEquipPanelUI::OnCreate() {
    // Every button is wired, even beyond SLOT_COUNT; SelectSlot() ignores the surplus ones. The
    // slot number is captured by value, as the loop variable is gone by the time of a click.
    for (int slot = 0; slot < static_cast<int>(slotButtons.size()); ++slot)
        if (slotButtons[static_cast<size_t>(slot)])
            slotButtons[static_cast<size_t>(slot)]->OnClick.Subscribe(this, [this, slot] { SelectSlot(slot); });
    if (confirmButton) confirmButton->OnClick.Subscribe(this, [this] { Confirm(); });
    for (const Ref<Button>& close : {cancelButton, backgroundCloseButton})
        if (close) close->OnClick.Subscribe(this, [this] { Close(); });
    if (panel) panel->SetActive(false);
}

void SkillEquipPanelUI::Open(int weaponIndex, int skillId, std::string_view skillName,
                             std::function<void()> onEquipped) {
    _system = SkillSystem::Instance;
    if (!_system) {
        log::Warning("[Skill] Equip panel opened with no SkillSystem in the scene.");
        return;
    }
    // Both checks come before the request is stored, so a refused id leaves the earlier request
    // and the panel's visibility as they were.
    if (skillId < 0 || skillId >= SkillSystem::SKILLS_PER_WEAPON) {
        log::Warning(
            "[Skill] Equip panel opened for a non-equippable id {} — the basic attack and passives have no slot.",
            skillId);
        return;
    }
    _weaponIndex = weaponIndex;
    _skillId = skillId;
    _onEquipped = std::move(onEquipped);
    // Each opening starts without a choice, which keeps the confirm button off until a slot is
    // picked.
    _selectedSlot = -1;
    if (titleText)
        titleText->SetText(skillName.empty() ? std::string("Equip Skill") : "Equip " + std::string(skillName));
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    RefreshSlots();
}

void SkillEquipPanelUI::RefreshSlots() {
    if (!_system) return;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (Text* number = EquipSlotPart(slotNumberTexts, slot)) number->SetText(std::to_string(slot + 1));
        const int skillId = _system->GetEquippedSkillId(_weaponIndex, slot);
        // A negative id means an empty slot. Equipped ids and panel rows are numbered differently,
        // so the id is converted before the lookup.
        const SkillSlotData* skill =
            skillId < 0 ? nullptr : _system->GetSkill(_weaponIndex, SkillSystem::SkillIdToPanelRow(skillId));
        if (Text* name = EquipSlotPart(slotSkillNameTexts, slot)) name->SetText(skill ? skill->skillName : "Empty");
        if (Image* icon = EquipSlotPart(slotSkillIcons, slot)) {
            const bool shown = skill && !skill->icon.empty();
            if (shown) icon->SetIcon(skill->icon);
            icon->color = shown ? filledSlotColor : emptySlotColor;
            icon->SetEnabled(true);
        }
        if (Object* highlight = EquipSlotPart(slotHighlights, slot)) highlight->SetActive(slot == _selectedSlot);
    }
    if (confirmButton) confirmButton->interactable = _selectedSlot >= 0;
}

void SkillEquipPanelUI::SelectSlot(int slot) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    _selectedSlot = slot;
    RefreshSlots();
}

void SkillEquipPanelUI::Confirm() {
    if (!_system || _selectedSlot < 0 || _skillId < 0) return;
    if (_system->EquipSkill(_weaponIndex, _selectedSlot, _skillId)) {
        // Closing drops the callback, so it is kept for the call.
        std::function<void()> done = std::move(_onEquipped);
        // Closed before the callback runs, so a callback that opens the pop-up again does not have
        // its new request wiped.
        Close();
        if (done) done();
        return;
    }
    log::Warning("[Skill] Equip refused: skill {} on weapon {}, slot {}.", _skillId, _weaponIndex, _selectedSlot);
    Close();
}

void SkillEquipPanelUI::Close() {
    // Tests the panel's own flag, not the hierarchy as IsOpen() does, so it is switched off even
    // while a parent is hidden.
    if (panel && panel->ActiveSelf()) panel->SetActive(false);
    _onEquipped = nullptr;
    _skillId = -1;
    _selectedSlot = -1;
}

bool SkillEquipPanelUI::IsOpen() const {
    return panel && panel->ActiveInHierarchy();
}

} // namespace ostras
