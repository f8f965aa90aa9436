/*
 * Opening the window records a slot and redraws everything from the option system, and later
 * option changes redraw it while it shows. A press of the reroll button sets a busy flag and
 * starts a coroutine on the option system, which asks for one roll, applies the reply to the slot
 * and preset it was started with, then clears the flag and redraws. A press is refused while a
 * roll is pending or the auto-reroll runs.
 */
#include "game/items/EquipRerollPanelUI.h"

#include <cstddef>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/items/AutoRerollSettingUI.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/ItemManager.h"
#include "game/items/OptionRowUI.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/OptionTable.h"

namespace ostras {

void EquipRerollPanelUI::OnCreate() {
    Instance = this;
}

void EquipRerollPanelUI::OnStart() {
    EnsureInit();
}

void EquipRerollPanelUI::OnEnable() {
    EnsureInit();
    if (IsOpen()) Refresh();
}

void EquipRerollPanelUI::OnDestroy() {
    if (EquipOptionSystem* options = EquipOptionSystem::Instance.Get())
        options->OnOptionsChanged.Unsubscribe(_subscription);
}

// Reached from OnStart, OnEnable and Open, whichever comes first; the flag keeps later calls from
// subscribing the buttons a second time.
void EquipRerollPanelUI::EnsureInit() {
    if (_initialized) return;
    _initialized = true;
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (rerollButton) rerollButton->OnClick.Subscribe(this, [this] { OnReroll(); });
    if (autoRerollButton)
        autoRerollButton->OnClick.Subscribe(this, [this] {
            // The slot is read when the button is pressed, so the settings open for the slot the
            // window shows then, not the one at wiring time.
            if (autoRerollSettingPanel) autoRerollSettingPanel->Open(_currentSlot);
        });
    if (EquipOptionSystem* options = EquipOptionSystem::Find())
        _subscription = options->OnOptionsChanged.Subscribe(this, [this] {
            if (IsOpen()) Refresh();
        });
}

bool EquipRerollPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void EquipRerollPanelUI::Open(int slot) {
    EnsureInit();
    // Must be set before Refresh, which reads the slot from this field.
    _currentSlot = slot;
    if (panel) panel->SetActive(true);
    Refresh();
}

// A pending roll is not cancelled: its busy flag stays set, so a window reopened before the answer
// still shows the veil.
void EquipRerollPanelUI::Close() {
    if (panel) panel->SetActive(false);
    if (autoRerollSettingPanel) autoRerollSettingPanel->Close();
}

void EquipRerollPanelUI::Refresh() {
    const EquipOptionSystem* options = EquipOptionSystem::Find();
    if (options == nullptr) {
        log::Warning("[RerollPanel] EquipOptionSystem not found in scene!");
        return;
    }
    const auto slot = static_cast<EquipSlot>(_currentSlot);
    if (titleText) titleText->SetText("Reroll " + std::string(EnumName(slot)));
    const SlotOptions& lines = options->GetSlotOptions(_currentSlot);
    for (size_t i = 0; i < currentRows.size(); ++i)
        if (currentRows[i]) currentRows[i]->SetOption(lines.options[i], _currentSlot, static_cast<int>(i));
    if (availableOptionsText) {
        std::string list;
        for (OptionAttribute attribute : OptionTable::GetAvailableOptions(slot))
            list += "• " + OptionTable::GetDisplayName(attribute) + "\n";
        availableOptionsText->SetText(list);
    }
    if (rerollCostText) rerollCostText->SetText(std::to_string(options->GetRerollCost(_currentSlot)));
    const ItemManager* items = ItemManager::Instance.Get();
    const int64_t stones = items != nullptr ? items->GetQuantity(EquipOptionSystem::REROLL_STONE_ID) : 0;
    if (rerollStoneCountText) rerollStoneCountText->SetText(NumberFormatter::Format(stones));
    const bool running = autoRerollSettingPanel && autoRerollSettingPanel->IsRunning();
    // Option changes can redraw the window while a roll is pending, so the busy flag is part of
    // the test; without it such a redraw would enable the button again.
    if (rerollButton) rerollButton->interactable = !_rerolling && !running && options->CanReroll(_currentSlot);
    if (busyVeil) busyVeil->SetActive(_rerolling);
}

void EquipRerollPanelUI::OnReroll() {
    EquipOptionSystem* options = EquipOptionSystem::Find();
    if (_rerolling || options == nullptr) return;
    // The button's state dates from the last Refresh, and the auto-reroll may have started since,
    // so it is asked again here.
    if (autoRerollSettingPanel && autoRerollSettingPanel->IsRunning()) return;
    _rerolling = true;
    if (rerollButton) rerollButton->interactable = false;
    if (busyVeil) busyVeil->SetActive(true);
    options->StartRoutine(SingleRerollRoutine(this, _currentSlot, options->ActivePreset()));
}

Routine EquipRerollPanelUI::SingleRerollRoutine(Ref<EquipRerollPanelUI> panel, int slot, int preset) {
    // The slot and preset are those the roll was asked for: the player may have moved on when it lands.
    auto landed = std::make_shared<bool>(false);
    co_await AutoRerollSettingUI::RequestSingleReroll(slot, preset, [slot, preset, landed](auto reply) {
        EquipOptionSystem* options = EquipOptionSystem::Find();
        // An empty reply, a reply with no rolls used or a missing option system applies nothing
        // and leaves the flag false, which leads to the warning below.
        if (!reply || reply->rollsUsed <= 0 || options == nullptr) return;
        options->ApplyServerBatchResult(reply);
        // One roll was asked for, so the roll to apply is the one at index 0.
        options->ApplyServerRoll(slot, preset, *reply, 0);
        options->Save();
        *landed = true;
    });
    if (!*landed) log::Warning("[EquipReroll] reroll did not complete — nothing was rolled.");
    // Runs after success and failure alike, or the button would stay disabled under the veil. The
    // flag is cleared before Refresh because Refresh derives both from it. The panel may be gone
    // by now, hence the test.
    if (panel) {
        panel->_rerolling = false;
        panel->Refresh();
    }
}

} // namespace ostras
