/*
 * Fills a row with one option line and turns a tap into a lock toggle. SetOption stores the slot
 * and index, and the tap and the lock icon look the line up by these in the option system, so the
 * option passed in is needed only during the call.
 */
#include "game/items/OptionRowUI.h"

#include <cstddef>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/EquipOptionSystem.h"
#include "rules/items/OptionTable.h"

namespace ostras {

void OptionRowUI::SetOption(const std::optional<EquipOption>& option, int slot, int index) {
    // SetOption may run many times on one row, so the tap is attached once; a second handler would
    // toggle the lock back at the same tap. A row still without a button tries again at the next
    // call.
    if (!_wired && rowButton) {
        _wired = true;
        rowButton->OnClick.Subscribe(this, [this] { OnTap(); });
    }
    _slot = slot;
    _optionIndex = index;
    if (option) {
        if (emptyState) emptyState->SetActive(false);
        if (filledState) filledState->SetActive(true);
        const int tier = static_cast<int>(option->tier);
        const Color color = OptionTable::GetTierColor(tier);
        if (tierText) {
            tierText->SetText("[" + option->TierName() + "]");
            tierText->color = color;
        }
        if (valueText) {
            valueText->SetText(OptionTable::FormatValue(option->attribute, tier));
            valueText->color = color;
        }
        if (nameText) nameText->SetText(option->DisplayName());
        RefreshLockVisual();
        return;
    }
    if (emptyState) emptyState->SetActive(true);
    if (filledState) filledState->SetActive(false);
    if (lockIcon) lockIcon->Owner().SetActive(false);
}

void OptionRowUI::RefreshLockVisual() {
    if (!lockIcon) return;
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    bool locked = false;
    // The range check guards the array access below; an index outside the slot's lines shows as
    // unlocked.
    if (options != nullptr && _optionIndex >= 0 && _optionIndex < EquipOptionSystem::LINES_PER_SLOT) {
        const auto& line = options->GetSlotOptions(_slot).options[static_cast<size_t>(_optionIndex)];
        locked = line && line->locked;
    }
    lockIcon->Owner().SetActive(locked);
}

void OptionRowUI::OnTap() {
    EquipOptionSystem* options = EquipOptionSystem::Find();
    if (options == nullptr) return;
    options->ToggleLock(_slot, _optionIndex);
    RefreshLockVisual();
    options->OnOptionsChanged.Raise();
}

} // namespace ostras
