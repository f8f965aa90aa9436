/*
 * Draws the option tab: a card for each slot with its lines in the active preset, and the buttons
 * that switch presets. OnStart numbers the cards, subscribes to EquipOptionSystem and draws once;
 * after that the tab redraws on OnOptionsChanged and whenever it is enabled, reading the lines
 * anew. Presses go the other way, into SetActivePreset or the reroll panel.
 */
#include "game/items/EquipOptionTabUI.h"

#include <cstddef>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipRerollPanelUI.h"
#include "game/items/OptionRowUI.h"

namespace ostras {
namespace {

// Indexed by slot number, so the order must follow the numbering of the equipment slots.
constexpr std::array<std::string_view, 6> OPTION_CARD_SLOT_NAMES{"Weapon Slot", "Helmet Slot",   "Armor Slot",
                                                                 "Boots Slot",  "Bracelet Slot", "Ring Slot"};

} // namespace

const std::array<std::string_view, 6>& SlotCardUI::SlotNames() {
    return OPTION_CARD_SLOT_NAMES;
}

void SlotCardUI::Init(int slot, EquipOptionTabUI& parent) {
    _slot = slot;
    _parent = &parent;
    if (slotNameText && slot >= 0 && slot < static_cast<int>(OPTION_CARD_SLOT_NAMES.size()))
        slotNameText->SetText(OPTION_CARD_SLOT_NAMES[static_cast<size_t>(slot)]);
    // Subscribed once, since a second Init would otherwise make one press open the panel twice.
    // The handler keeps the tab and slot of the first Init.
    if (rerollButton && !_wired) {
        _wired = true;
        Ref<EquipOptionTabUI> owner = &parent;
        rerollButton->OnClick.Subscribe(owner, [owner, slot] {
            if (owner) owner->OpenReroll(slot);
        });
    }
    Refresh();
}

void SlotCardUI::Refresh() {
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    if (options == nullptr) return;
    const SlotOptions& lines = options->GetSlotOptions(_slot);
    if (infoText) infoText->SetText(lines.IsEmpty() ? "Use reroll to change options" : "Slot option information");
    for (size_t i = 0; i < optionRows.size(); ++i)
        if (optionRows[i]) optionRows[i]->SetOption(lines.options[i], _slot, static_cast<int>(i));
}

void EquipOptionTabUI::OnStart() {
    for (size_t i = 0; i < slotCards.size(); ++i) slotCards[i].Init(static_cast<int>(i), *this);
    for (size_t i = 0; i < presetButtons.size(); ++i)
        if (presetButtons[i].button) {
            const int index = static_cast<int>(i);
            presetButtons[i].button->OnClick.Subscribe(this, [this, index] { OnPresetPressed(index); });
        }
    if (EquipOptionSystem* options = EquipOptionSystem::Find()) {
        _optionsSubscription = options->OnOptionsChanged.Subscribe(this, [this] { RefreshAll(); });
        // The panel was opened for a slot of the previous preset. This event comes before
        // OnOptionsChanged, so the panel is told to close before the tab redraws.
        _presetSubscription = options->OnPresetChanged.Subscribe(this, [this] {
            if (rerollPanel) rerollPanel->Close();
        });
    }
    _started = true;
    RefreshAll();
}

// Before OnStart the cards have no slot numbers yet, so an earlier enable draws nothing.
void EquipOptionTabUI::OnEnable() {
    if (_started) RefreshAll();
}

void EquipOptionTabUI::OnDestroy() {
    // Uses Instance rather than Find, so that teardown does not search the scene for a system.
    if (EquipOptionSystem* options = EquipOptionSystem::Instance.Get()) {
        options->OnOptionsChanged.Unsubscribe(_optionsSubscription);
        options->OnPresetChanged.Unsubscribe(_presetSubscription);
    }
}

void EquipOptionTabUI::RefreshAll() {
    for (SlotCardUI& card : slotCards) card.Refresh();
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    if (options == nullptr) return;
    for (size_t i = 0; i < presetButtons.size(); ++i) {
        PresetButtonUI& preset = presetButtons[i];
        const int index = static_cast<int>(i);
        const bool active = index == options->ActivePreset();
        const Color color = active ? presetActiveColor : presetInactiveColor;
        if (preset.label) {
            preset.label->SetText(std::to_string(index + 1));
            preset.label->color = color;
        }
        if (preset.countLabel) {
            const int rolled = options->GetPresetRolledCount(index);
            // Nine lines show as "9/24"; a preset without lines shows no count.
            preset.countLabel->SetText(rolled == 0 ? std::string() : std::to_string(rolled) + "/24");
            preset.countLabel->color = color;
        }
        if (preset.activeMark) preset.activeMark->SetActive(active);
        // SetActivePreset refuses the index already active, so that button is switched off.
        if (preset.button) preset.button->interactable = !active;
    }
}

// Redraws nothing itself: a successful switch raises OnOptionsChanged, which runs RefreshAll.
void EquipOptionTabUI::OnPresetPressed(int index) {
    if (EquipOptionSystem* options = EquipOptionSystem::Find()) options->SetActivePreset(index);
}

void EquipOptionTabUI::OpenReroll(int slot) {
    if (rerollPanel) rerollPanel->Open(slot);
}

} // namespace ostras
