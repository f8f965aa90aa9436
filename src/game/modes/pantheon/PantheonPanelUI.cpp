/*
 * Draws the tower as a list of floors with the details of one chosen floor, and starts the fight
 * scene for it. Open draws at once from the number PantheonProgress holds, then asks the server;
 * the reply redraws the list if the number moved, else only the details. Taps on a row and the
 * automatic choice both go through SelectFloor, which sets the `_selected` that OnChallenge reads.
 * Rows, tap handlers and `_selected` keep pointers into the library's floors, so that library must
 * stay in place while the panel uses them.
 */
#include "game/modes/pantheon/PantheonPanelUI.h"

#include <optional>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/modes/pantheon/PantheonProgress.h"

namespace ostras {
namespace {

/// Every child of `content` goes, at the end of the frame.
void ClearPantheonContent(const Ref<Object>& content) {
    if (!content) return;
    // A destroyed child stays in the list until the frame ends, so the indices hold during the
    // loop, and a second clear in the same frame must skip those already doomed.
    for (int i = 0; i < content->ChildCount(); ++i)
        if (!content->Child(i).IsDoomed()) Destroy(content->Child(i));
}

/// The catalogue's icon for an item; empty when the catalogue lacks it or there is no item stock.
std::string PantheonCatalogueIcon(std::string_view itemId) {
    const ItemManager* items = ItemManager::Instance.Get();
    const ItemSO* item = items ? items->GetItem(itemId) : nullptr;
    return item ? item->icon : std::string();
}

/// The row of `floor` marked chosen, and no other.
void MarkPantheonRows(const std::vector<Ref<Object>>& rows, const PantheonFloorData* floor) {
    for (const Ref<Object>& row : rows)
        if (auto* view = row ? row->Get<PantheonBossButtonUI>() : nullptr) view->MarkSelected(floor);
}

} // namespace

void PantheonBossButtonUI::Setup(const PantheonFloorData* floor, const PantheonBossDataSO* god, bool cleared,
                                 bool locked, std::function<void()> onClick) {
    if (!floor || !god) return;
    _floor = floor;
    // Without an avatar the template's own picture stays.
    if (avatarImage && !god->avatar.empty()) avatarImage->SetIcon(god->avatar);
    WriteText(nameText, god->bossName);
    WriteText(floorText, fmt::format("Floor {}", floor->floor));
    SetShown(lockedPanel, locked);
    SetShown(clearedPanel, cleared);
    if (!button) return;
    // Clearing first leaves one handler when the same row is set up again; otherwise a tap would
    // also run the earlier callback with its old floor.
    button->OnClick.Clear();
    button->interactable = true;
    button->OnClick.Subscribe(this, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

void PantheonBossButtonUI::MarkSelected(const PantheonFloorData* floor) {
    // Floors are compared by address, not by number. The test of `_floor` keeps a row that was
    // never set up from matching the null that SelectNextFloor passes to unmark the rows.
    SetShown(selectedEdge, _floor && _floor == floor);
}

void PantheonPanelUI::OnCreate() {
    Instance = this;
    if (closeButton1) closeButton1->OnClick.Subscribe(this, [this] { Close(); });
    if (closeButton2) closeButton2->OnClick.Subscribe(this, [this] { Close(); });
    if (challengeButton) challengeButton->OnClick.Subscribe(this, [this] { OnChallenge(); });
    // Open may have run before this; hiding the panel then would undo it.
    if (!_opened) SetShown(panel, false);
}

bool PantheonPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void PantheonPanelUI::Open() {
    if (!panel || !pantheonData) return;
    _opened = true;
    panel->SetActive(true);
    panel->BringToFront();
    if (TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get())
        tutorial->ReportEvent(TutorialEvent::PantheonViewed, 1);
    // The order matters: the rows must exist before the choice can mark one, and both are drawn
    // from the local number so that the panel is filled while the server's reply is awaited.
    RebuildList();
    SelectNextFloor();
    RefreshProgressFromServer();
}

void PantheonPanelUI::Close() {
    SetShown(panel, false);
}

void PantheonPanelUI::TogglePanel() {
    if (IsOpen())
        Close();
    else
        Open();
}

void PantheonPanelUI::RebuildList() {
    for (const Ref<Object>& row : _rows)
        if (row && !row->IsDoomed()) Destroy(*row);
    // Emptied before the checks below, so missing data or a missing template leaves no stale rows
    // behind.
    _rows.clear();
    if (!pantheonData || !bossListContent || !bossButtonTemplate) return;
    const int32_t highest = PantheonProgress::HighestCleared();
    for (const PantheonFloorData& floor : pantheonData->tower.floors) {
        const PantheonBossDataSO* god = pantheonData->FindGod(floor.boss);
        if (!god) continue;
        Object& row = bossButtonTemplate(*bossListContent);
        auto* view = row.Get<PantheonBossButtonUI>();
        if (!view) continue;
        // The address of the floor inside the tower's vector, not of a copy; the tap handler keeps
        // it after this loop has ended.
        const PantheonFloorData* entry = &floor;
        // With 3 as the highest cleared, floors 1 to 3 are cleared (3 >= 3), floor 4 is neither
        // cleared nor locked (4 < 4 fails), and floor 5 is locked (4 < 5).
        view->Setup(entry, god, highest >= floor.floor, highest + 1 < floor.floor,
                    [this, entry] { SelectFloor(entry); });
        _rows.emplace_back(row);
    }
}

void PantheonPanelUI::SelectNextFloor() {
    // With nothing cleared this asks for floor 1. Past the top of the tower, or when the next
    // floor's god is unknown, the choice is dropped below.
    const PantheonFloorData* next =
        pantheonData ? pantheonData->tower.GetFloor(PantheonProgress::HighestCleared() + 1) : nullptr;
    if (next && pantheonData->FindGod(next->boss)) {
        SelectFloor(next);
        return;
    }
    // With no floor chosen OnChallenge returns at once, so a challenge cannot start from an
    // earlier choice.
    _selected = nullptr;
    MarkPantheonRows(_rows, nullptr);
    SetShown(detailPanel, false);
}

void PantheonPanelUI::SelectFloor(const PantheonFloorData* floor) {
    const PantheonBossDataSO* god = floor && pantheonData ? pantheonData->FindGod(floor->boss) : nullptr;
    // Leaves before anything changes, so a floor without a god keeps the earlier choice and its
    // details on screen.
    if (!god) return;
    _selected = floor;
    MarkPantheonRows(_rows, floor);
    SetShown(detailPanel, true);
    WriteText(bossNameText, god->bossName);
    WriteText(subtitleText, god->subtitle);
    WriteText(loreText, god->lore);
    // A stage of 0 or less writes an empty text, which wipes the line of the floor shown before.
    WriteText(recommendedText, floor->recommendedStage > 0
                                   ? fmt::format("Recommended: Stage {} or higher", floor->recommendedStage)
                                   : std::string());

    // Cleared before the template is tested, so the former floor's lines go even when no new ones
    // can be made.
    ClearPantheonContent(mechanicsContent);
    if (mechanicsContent && mechanicRowTemplate)
        for (const std::string& line : floor->mechanics)
            if (Text* text = mechanicRowTemplate(*mechanicsContent).GetInChildren<Text>(true)) text->SetText(line);

    ShowRewards(*floor);

    const int32_t highest = PantheonProgress::HighestCleared();
    const int32_t number = floor->floor;
    // Only the floor right above the highest cleared can be challenged. With 3 cleared, floor 4
    // passes both tests (4 >= 4, 3 < 4), floor 5 fails the first and floor 3 fails the second. The
    // label below splits the same three cases.
    if (challengeButton) challengeButton->interactable = highest + 1 >= number && highest < number;
    WriteText(challengeButtonLabel, highest + 1 < number ? challengeLabelLocked
                                    : highest < number   ? challengeLabelReady
                                                         : challengeLabelCleared);
}

void PantheonPanelUI::ShowRewards(const PantheonFloorData& floor) {
    ClearPantheonContent(rewardsContent);
    if (!rewardsContent || !rewardTemplate) return;
    auto addRow = [this](std::string_view icon, int64_t amount) {
        FillRewardRow(rewardTemplate(*rewardsContent), icon, amount);
    };
    // What the server said the floor pays wins, even when it said nothing; the tower's list is for a floor it
    // has not spoken of.
    if (const std::vector<ServerReward>* sent = PantheonProgress::ServerRewards(floor.floor)) {
        // A sent list that is empty leaves the reward area empty, since the return below skips the
        // tower's list.
        for (const ServerReward& reward : *sent)
            if (!reward.itemId.empty()) addRow(PantheonCatalogueIcon(reward.itemId), reward.amount);
        return;
    }
    for (const PantheonReward& reward : floor.rewards) {
        if (reward.itemId.empty()) continue;
        // The catalogue's icon comes first; the one written in the tower data serves only when the
        // catalogue gives none.
        const std::string known = PantheonCatalogueIcon(reward.itemId);
        addRow(known.empty() ? reward.icon : known, reward.amount);
    }
}

void PantheonPanelUI::OnChallenge() {
    if (!_selected) return;
    const int32_t highest = PantheonProgress::HighestCleared();
    const int32_t number = _selected->floor;
    // Tested again at the click, because the number may have moved since the button was drawn. A
    // cleared floor passes here, but ClaimFloor pays nothing for it.
    if (highest + 1 < number) {
        log::Warning("[Pantheon] Blocked challenge on locked floor {} (highest cleared {}).", number, highest);
        return;
    }
    // The static member carries the number across the scene change, so it is written before the
    // load, as is the save.
    PantheonGameManager::SelectedFloor = number;
    PlayerInitHelper::SaveBeforeTransition();
    World::LoadScene(std::string(PantheonGameManager::SCENE));
}

void PantheonPanelUI::RefreshProgressFromServer() {
    StartRoutine(FetchProgressCo());
}

Routine PantheonPanelUI::FetchProgressCo() {
    // Whether the reply moved the number, not whether it differs from the number when it was asked: another reply
    // may have moved it meanwhile, and a reply that agrees keeps the player's choice.
    const std::optional<bool> changed = co_await PantheonProgress::FetchProgress();
    // None means there was no answer to apply, so what is drawn stays. A panel closed during the
    // wait needs no redraw, since the next Open rebuilds it.
    if (!changed || !IsOpen()) co_return;
    if (*changed) {
        RebuildList();
        SelectNextFloor();
    } else if (_selected) {
        // The number is the same, but the reply may have brought new reward lists, so the chosen
        // floor's details are drawn again.
        SelectFloor(_selected);
    }
}

} // namespace ostras
