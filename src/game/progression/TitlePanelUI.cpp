/*
 * Lists the titles as rows and lets the player wear an owned one. RefreshList drops the old rows
 * and builds new ones from DisplayTitles, asking TitleSystem for each title's ownership and use;
 * the panel calls it on opening and after an equip.
 */
#include "game/progression/TitlePanelUI.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/progression/TitleSystem.h"

namespace ostras {

void TitlePanelUI::OnCreate() {
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
}

void TitlePanelUI::Open() {
    if (panel) panel->SetActive(true);
    RefreshList();
}

void TitlePanelUI::Close() {
    if (panel) panel->SetActive(false);
}

bool TitlePanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void TitlePanelUI::RefreshList() {
    if (!rowContainer) return;
    // Cleared before the title system is looked up, so without one the list is empty rather than
    // stale.
    for (int i = rowContainer->ChildCount() - 1; i >= 0; --i) Destroy(rowContainer->Child(i));
    TitleSystem* titles = TitleSystem::Instance.Get();
    if (!titles || !rowTemplate) return;
    for (const TitleEntry& entry : TitleSystem::DisplayTitles()) {
        Object& row = rowTemplate(*rowContainer);
        row.SetActive(true);
        if (Text* name = row.FindChild<Text>("TitleText")) {
            // The colour arrives as a tag, so the name needs markup; the description below is
            // shown literally, whatever characters it holds.
            name->style.markup = true;
            name->SetText(TitleSystem::ColoredMarkup(entry.color, entry.displayName));
        }
        if (Text* description = row.FindChild<Text>("DescText")) {
            description->Owner().SetActive(!entry.description.empty());
            description->style.markup = false;
            if (!entry.description.empty()) description->SetText(entry.description);
        }
        Button* equip = row.FindChild<Button>("EquipButton");
        Text* equipText = row.FindChild<Text>("EquipText");
        if (!equip || !equipText) continue;
        const bool owned = titles->IsOwned(entry.id);
        const bool active = titles->IsActive(entry.id);
        equip->interactable = owned && !active;
        equipText->SetText(owned ? (active ? "In Use" : "Equip") : "Not yet owned");
        // The id is captured by value because the list from DisplayTitles is a temporary, gone by
        // the time of a click.
        if (owned && !active) equip->OnClick.Subscribe(this, [this, id = entry.id] { OnEquipPressed(id); });
    }
}

void TitlePanelUI::OnEquipPressed(const std::string& titleId) {
    TitleSystem* titles = TitleSystem::Instance.Get();
    if (!titles) return;
    titles->EquipTitle(titleId);
    // titleId belongs to the click handler of a row that this call destroys, so it must not be
    // used from here on.
    RefreshList();
    if (auto* plate = World::FindFirst<PlayerNamePlate>()) plate->RefreshName();
    if (SaveSystem* save = SaveSystem::Instance.Get()) save->SaveAndSync();
}

} // namespace ostras
