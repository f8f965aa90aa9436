/*
 * Shows the list of dungeons and leads from a tapped row to the detail panel. Opening wires the
 * close button if that is still to be done, shows the panel and rebuilds the rows from `dungeons`;
 * each row's button carries its place in that list back to OpenDungeon.
 */
#include "game/modes/dungeon/DungeonListUI.h"

#include <cstddef>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/dungeon/DungeonDetailUI.h"

namespace ostras {

void DungeonListUI::OnStart() {
    Wire();
}

// OnStart and OpenPanel both call this, as the panel may be opened first; the flag keeps the close
// button from being subscribed twice.
void DungeonListUI::Wire() {
    if (_wired) return;
    _wired = true;
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
}

bool DungeonListUI::IsOpen() const {
    return listPanel && listPanel->ActiveSelf();
}

void DungeonListUI::OpenPanel() {
    Wire();
    if (listPanel) {
        listPanel->SetActive(true);
        listPanel->BringToFront();
    }
    RebuildRows();
}

void DungeonListUI::ClosePanel() {
    SetShown(listPanel, false);
}

void DungeonListUI::TogglePanel() {
    if (IsOpen()) {
        ClosePanel();
    } else {
        OpenPanel();
    }
}

void DungeonListUI::OpenDungeon(int index) {
    // The index is checked at the tap, since the list may have changed after its rows were drawn.
    if (!detailPanel || index < 0 || static_cast<size_t>(index) >= dungeons.size()) return;
    detailPanel->Open(dungeons[static_cast<size_t>(index)]);
}

void DungeonListUI::RebuildRows() {
    for (const Ref<Object>& row : _rows)
        if (row) Destroy(*row);
    // The old rows go even when nothing can be drawn afterwards, so an empty list leaves none
    // behind.
    _rows.clear();
    Object* container = listParent.Get();
    if (dungeons.empty() || !rowTemplate || !container) return;
    container->SetActive(true);
    for (size_t i = 0; i < dungeons.size(); ++i) {
        const DungeonSO* dungeon = dungeons[i].get();
        if (!dungeon) continue;
        Object& row = rowTemplate(*container);
        _rows.emplace_back(&row);
        if (auto* icon = row.FindChild<Image>("Icon"); icon && !dungeon->icon.empty()) {
            icon->SetIcon(dungeon->icon);
            icon->color = WHITE;
        }
        if (auto* title = row.FindChild<Text>("Title")) title->SetText(dungeon->title);
        if (auto* description = row.FindChild<Text>("Description")) description->SetText(dungeon->subtitle);
        // The index is that of `dungeons`, not of the row: with an unset entry at 1, the second
        // row opens 2.
        if (auto* button = row.Get<Button>())
            button->OnClick.Subscribe(this, [this, index = static_cast<int>(i)] { OpenDungeon(index); });
    }
}

} // namespace ostras
