/*
 * Drives the panel of one dungeon, from choosing the floor to starting a run or a sweep. Open
 * picks the dungeon and floor, and Refresh draws them; DrawStock is the part of the drawing that
 * is repeated when the inventory changes. OnEnter passes the choice on through
 * DungeonGameManager's static fields and loads the scene, while ConfirmSweep starts a routine that
 * waits for the settlement and then shows its rewards. The sweep's steps share _sweepQty,
 * _sweptFloor and the _sweeping flag, which keeps a second sweep from starting. Widgets are tested
 * before use, so a panel may be built without some of them.
 */
#include "game/modes/dungeon/DungeonDetailUI.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/arena/RankingPanelUI.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonProgress.h"
#include "game/modes/dungeon/DungeonResultUI.h"
#include "rules/arena/Leaderboards.h"

namespace ostras {
namespace {

bool IsCrucible(const DungeonSO& dungeon) {
    return dungeon.dungeonType == DungeonType::Crucible;
}

void PutDetailText(const Ref<Text>& text, std::string_view words) {
    if (text) text->SetText(words);
}

// Clearing the list matters as much as destroying the rows: the next draw appends to it, and would
// otherwise keep references to rows already gone.
void DestroyRows(std::vector<Ref<Object>>& rows) {
    for (const Ref<Object>& row : rows)
        if (row) Destroy(*row);
    rows.clear();
}

/// One reward row, filled as the result screen fills its own.
Object& DetailRewardRow(const DungeonDetailUI::RowTemplate& make, Object& container, const GrantedReward& reward) {
    // The template must be set, since calling an empty std::function throws; both callers test it
    // first.
    Object& row = make(container);
    DungeonResultUI::FillRewardRow(row, reward.icon, NumberFormatter::Format(reward.amount), reward.itemId);
    return row;
}

} // namespace

// Looks each row up among the sums so far. Rows A 5, B 1, A 7 give A 12, B 1.
std::vector<GrantedReward> DungeonDetailUI::SumByItem(const std::vector<GrantedReward>& rows) {
    std::vector<GrantedReward> sums;
    for (const GrantedReward& row : rows) {
        auto same = std::ranges::find(sums, row.itemId, &GrantedReward::itemId);
        if (same == sums.end()) {
            sums.push_back(row);
            continue;
        }
        // Saturates, so a huge total stops at the type's limit instead of wrapping round to a
        // negative amount.
        same->amount = SaturatingAdd(same->amount, row.amount);
        same->icon = row.icon;
    }
    return sums;
}

// Both ends count as unranked: 0 or less, and anything past RANKED_PLACES. Rank 1000 gives
// "#1000", and 1001 gives "Unranked".
std::string DungeonDetailUI::RankText(int32_t myRank) {
    if (myRank <= 0 || myRank > RANKED_PLACES) return "My Rank: Unranked";
    return fmt::format("My Rank: #{}", myRank);
}

// A milestone whose damage is 0 or less is treated like none at all.
std::string DungeonDetailUI::MilestoneText(const std::optional<CrucibleMilestoneDto>& next) {
    if (!next || next->damage <= 0) return "All milestones cleared";
    return "Next: " + NumberFormatter::Format(next->damage) + "  → " + NumberFormatter::Format(next->diamond) +
           " Diamond";
}

bool DungeonDetailUI::IsOpen() const {
    return detailPanel && detailPanel->ActiveSelf();
}

// Runs its body once, however often the panel opens; a second pass would subscribe each handler
// again, and one press of plus would then add 2.
void DungeonDetailUI::Wire() {
    if (_initialized) return;
    _initialized = true;
    // Leaves out buttons the panel was built without, and subscribes the rest in this component's
    // name.
    auto on = [this](const Ref<Button>& button, auto action) {
        if (button) button->OnClick.Subscribe(this, action);
    };
    on(backButtonLeft, [this] { ClosePanel(); });
    on(backButtonRight, [this] { ClosePanel(); });
    on(sweepButton, [this] { OpenSweepPanel(); });
    on(sweepMinButton, [this] { SetSweepQty(1); });
    on(sweepMaxButton, [this] { SetSweepQty(MaxSweepRuns()); });
    // The steps saturate at the integer's limits, and SetSweepQty then brings the result into the
    // allowed range, so the handlers need no checks of their own.
    on(sweepMinusButton, [this] { SetSweepQty(SaturatingSub(_sweepQty, 1)); });
    on(sweepPlusButton, [this] { SetSweepQty(SaturatingAdd(_sweepQty, 1)); });
    on(sweepConfirmButton, [this] { ConfirmSweep(); });
    on(sweepCancelButton, [this] { SetShown(sweepPanel, false); });
    on(sweepResultCloseButton, [this] { SetShown(sweepResultPanel, false); });
    on(enterButton, [this] { OnEnter(); });
    on(crucibleLeaderboardButton, [this] {
        if (!rankingPanelUI) return;
        rankingPanelUI->Open();
        rankingPanelUI->SwitchToCrucible();
    });
    // The stock may still be on its way from the record when the panel opens (just back from a run): its tickets
    // and what they allow follow it.
    if (ItemManager* items = ItemManager::Instance.Get())
        items->OnInventoryChanged.Subscribe(this, [this] {
            // A closed panel is left alone, because Open draws the stock afresh anyway.
            if (IsOpen()) DrawStock();
        });
    if (InputField* field = sweepQtyInput.Get()) {
        field->contentType = InputField::ContentType::Integer;
        field->OnEndEdit.Subscribe(this, [this](const std::string& text) {
            // Ignores an edit raised while RedrawSweepPanel writes the field itself, which would
            // otherwise lead back into SetSweepQty and another redraw.
            if (_muteQtyEdit) return;
            // Text that does not parse as a 32-bit integer counts as 1.
            SetSweepQty(ParseInteger<int32_t>(text).value_or(1));
        });
    }
    SetShown(sweepPanel, false);
    SetShown(sweepResultPanel, false);
}

// The order matters: the floor is settled before Refresh, which computes the rewards from it, and
// the Crucible's rank is asked for after Refresh, which would overwrite its texts with dashes.
void DungeonDetailUI::Open(std::shared_ptr<const DungeonSO> dungeon) {
    if (!dungeon) return;
    Wire();
    _current = std::move(dungeon);
    _highestFloor = DungeonProgress::GetHighestFloor(_current->dungeonId);
    // The floor after the highest cleared one, but never one past the dungeon's last.
    _currentFloor = SaturatingAdd(_highestFloor, 1);
    // With 50 as the last floor, a highest cleared floor of 49 or 50 gives 50 either way. A
    // maxFloor of 0 or less sets no cap.
    if (_current->maxFloor > 0) _currentFloor = std::min(_currentFloor, _current->maxFloor);
    Refresh();
    if (detailPanel) {
        detailPanel->SetActive(true);
        detailPanel->BringToFront();
    }
    if (IsCrucible(*_current)) LoadCrucibleRank();
}

void DungeonDetailUI::ClosePanel() {
    SetShown(detailPanel, false);
}

// Without an item manager, or for an empty id, the player counts as holding 0.
int64_t DungeonDetailUI::Held(const std::string& itemId) const {
    ItemManager* items = ItemManager::Instance.Get();
    return items && !itemId.empty() ? items->GetQuantity(itemId) : 0;
}

// Each early return leaves the icon as it was; it is switched on only once there is a picture to
// show.
void DungeonDetailUI::DrawTicket(const Ref<Image>& icon, const std::string& itemId) const {
    if (!icon || itemId.empty() || !ItemManager::Instance) return;
    const auto catalogue = ItemDatabase::Shipped();
    const ItemSO* item = catalogue ? catalogue->Get(itemId) : nullptr;
    if (!item) {
        log::Warning("[DungeonUI] The catalogue has no item '{}' for the ticket icon", itemId);
        return;
    }
    if (item->icon.empty()) return;
    icon->SetIcon(item->icon);
    icon->SetEnabled(true);
}

// Called by Refresh and on inventory changes, so it touches only what depends on the tickets held
// and leaves the reward rows standing.
void DungeonDetailUI::DrawStock() {
    if (!_current) return;
    const DungeonSO& dungeon = *_current;
    const bool crucible = IsCrucible(dungeon);
    if (!crucible) {
        PutDetailText(ticketCountText, NumberFormatter::Format(Held(dungeon.ticketItemId)));
        PutDetailText(universalTicketCountText, NumberFormatter::Format(Held(universalTicketId)));
        DrawTicket(ticketIcon, dungeon.ticketItemId);
        DrawTicket(universalTicketIcon, universalTicketId);
    }
    // A sweep repeats a floor already cleared, so tickets alone do not enable it.
    if (sweepButton) sweepButton->interactable = _highestFloor > 0 && MaxSweepRuns() > 0;
    if (enterButton) enterButton->interactable = crucible || HasTicket();
}

void DungeonDetailUI::Refresh() {
    if (!_current) return;
    const DungeonSO& dungeon = *_current;
    const bool crucible = IsCrucible(dungeon);

    PutDetailText(mainTitle, "Dungeon");
    PutDetailText(dungeonNameText, dungeon.title);
    // A dungeon without floors shows its own text here, though _currentFloor still feeds the
    // reward amounts below.
    PutDetailText(floorText, dungeon.hasFloors ? fmt::format("Floor {}", _currentFloor) : dungeon.customFloorText);
    if (backgroundImage && !dungeon.backgroundImage.empty()) {
        backgroundImage->SetIcon(dungeon.backgroundImage);
        backgroundImage->color = WHITE;
    }
    PutDetailText(bossTitleText, dungeon.bossTitle);
    PutDetailText(bossDescriptionText, dungeon.bossDescription);

    // The old rows go first even when no new ones follow, or a Crucible opened after another
    // dungeon would keep that one's rewards.
    DestroyRows(_rewardRows);
    if (Object* container = rewardParent.Get(); container && !crucible && rewardRowTemplate)
        for (const DungeonReward& reward : dungeon.rewards)
            _rewardRows.emplace_back(&DetailRewardRow(
                rewardRowTemplate, *container,
                {.itemId = reward.itemId, .icon = reward.icon, .amount = reward.GetAmount(_currentFloor)}));

    SetShown(rewardParent, !crucible);
    SetShown(crucibleMilestoneGroup, crucible);
    // Hides the object that carries the widget, not just the widget.
    for (const Ref<Image>& icon : {ticketIcon, universalTicketIcon})
        if (icon) SetShown(Ref<Object>(&icon->Owner()), !crucible);
    for (const Ref<Text>& count : {ticketCountText, universalTicketCountText})
        if (count) SetShown(Ref<Object>(&count->Owner()), !crucible);

    if (sweepButton) SetShown(Ref<Object>(&sweepButton->Owner()), !crucible);
    DrawStock();

    SetShown(crucibleRankGroup, crucible);
    if (crucible) {
        // Until the rank view hears from the server.
        PutDetailText(crucibleMyRankText, "Rank: —");
        PutDetailText(crucibleMyBestText, "Best Damage: —");
        PutDetailText(crucibleMilestoneText, "Next: —");
        PutDetailText(crucibleMilestoneProgressText, "—");
    }
}

// One kind of ticket has to cover the cost alone. At a cost of 2, holding one of each kind is not
// enough to enter, although MaxSweepRuns counts that as one run.
bool DungeonDetailUI::HasTicket() const {
    if (!ItemManager::Instance || !_current) return false;
    const int64_t cost = _current->ticketCost;
    return Held(universalTicketId) >= cost || Held(_current->ticketItemId) >= cost;
}

// Adds both kinds before dividing: 3 own and 4 universal tickets at a cost of 2 make 7 / 2, so 3
// runs, with one ticket left over. A cost of 0 or less returns 0 early, which also keeps the
// division valid.
int32_t DungeonDetailUI::MaxSweepRuns() const {
    if (!ItemManager::Instance || !_current || _current->ticketCost <= 0) return 0;
    const int64_t held = SaturatingAdd(Held(_current->ticketItemId), Held(universalTicketId));
    // Counts are 64-bit, so a quotient too large for the result is clamped rather than cut off.
    return SaturateCast<int32_t>(held / _current->ticketCost);
}

void DungeonDetailUI::OnEnter() {
    if (!_current) return;
    const DungeonSO& dungeon = *_current;
    if (!IsCrucible(dungeon)) {
        // Checked again here because OnEnter is public and can be called without going through the
        // button.
        if (!HasTicket()) return;
        if (auto* tutorial = TutorialQuestManager::Instance.Get())
            tutorial->ReportEvent(TutorialEvent::DungeonChallenge, 1, dungeon.dungeonId);
    }
    // These static fields carry the choice over to the next scene, so they are written before the
    // load is asked for.
    DungeonGameManager::SelectedType = dungeon.dungeonType;
    DungeonGameManager::SelectedFloor = _currentFloor;
    DungeonGameManager::SelectedDungeonId = dungeon.dungeonId;
    // A memory save is enough: the run's settlement uploads the record before it asks the server anything.
    if (auto* saves = SaveSystem::Instance.Get()) saves->Save();
    World::LoadScene(std::string(DungeonGameManager::SCENE));
}

void DungeonDetailUI::OpenSweepPanel() {
    if (!_current || _highestFloor <= 0 || MaxSweepRuns() <= 0) return;
    Wire();
    // Kept apart from _highestFloor, which Open overwrites when another dungeon is chosen.
    _sweptFloor = _highestFloor;
    _sweepQty = 1;
    if (sweepPanel) {
        sweepPanel->SetActive(true);
        sweepPanel->BringToFront();
    }
    RedrawSweepPanel();
}

// With 2 runs chosen, 5 possible and a cost of 3, the ticket line reads "Tickets: 6 / 15".
void DungeonDetailUI::RedrawSweepPanel() {
    const int32_t most = MaxSweepRuns();
    const int64_t cost = _current ? _current->ticketCost : 0;
    PutDetailText(sweepFloorText, fmt::format("Floor {}", _highestFloor));
    PutDetailText(sweepTicketText, fmt::format("Tickets: {} / {}", SaturatingMul(int64_t{_sweepQty}, cost),
                                               SaturatingMul(int64_t{most}, cost)));
    if (InputField* field = sweepQtyInput.Get()) {
        // The flag is raised just around this write, so the handler subscribed in Wire takes it
        // for no player's edit.
        _muteQtyEdit = true;
        field->SetTextWithoutNotify(std::to_string(_sweepQty));
        _muteQtyEdit = false;
    }
    // The buttons stop at the ends of the range: the lower pair is off at 1, the higher pair once
    // the quantity reaches what the tickets cover.
    for (const Ref<Button>& lower : {sweepMinButton, sweepMinusButton})
        if (lower) lower->interactable = _sweepQty > 1;
    for (const Ref<Button>& higher : {sweepPlusButton, sweepMaxButton})
        if (higher) higher->interactable = _sweepQty < most;
    if (sweepConfirmButton) sweepConfirmButton->interactable = most > 0 && !_sweeping;
}

// With tickets for 4 runs, 9 becomes 4 and -3 becomes 1. The redraw follows even when the value is
// unchanged, so that rejected text in the field is replaced.
void DungeonDetailUI::SetSweepQty(int32_t value) {
    _sweepQty = value <= 0 ? 1 : std::min(value, std::max(MaxSweepRuns(), 1));
    RedrawSweepPanel();
}

void DungeonDetailUI::ConfirmSweep() {
    if (!_current || _highestFloor <= 0 || _sweeping) return;
    // Limited again, since the stock may have shrunk after the quantity was chosen; with no run
    // left to pay for, nothing is sent.
    const int32_t runs = std::min(_sweepQty, MaxSweepRuns());
    if (runs <= 0) return;
    // Raised before the routine starts, so a second press during the wait returns at the check
    // above.
    _sweeping = true;
    if (sweepConfirmButton) sweepConfirmButton->interactable = false;
    StartRoutine(SweepCoroutine(runs));
}

// Each exit of SweepCoroutine passes through here; one that did not would leave _sweeping set, and
// ConfirmSweep would refuse from then on.
void DungeonDetailUI::EndSweep() {
    _sweeping = false;
    if (sweepConfirmButton) sweepConfirmButton->interactable = true;
}

Routine DungeonDetailUI::SweepCoroutine(int32_t runs) {
    // Holds its own share of the dungeon, because Open may replace _current during the wait while
    // the settlement still works with the plain pointer.
    const std::shared_ptr<const DungeonSO> dungeon = _current;
    if (!CirrelAuthManager::Instance || !dungeon) {
        EndSweep();
        co_return;
    }
    // The settlement waits for the settle lock and any upload in flight, uploads the record, and lets the lock go
    // once the reply is applied, whatever the outcome.
    const std::optional<DungeonGameManager::SweepResult> swept =
        co_await DungeonGameManager::SubmitSweep(dungeon.get(), runs);
    // Without a result the sweep panel stays open and the last rewards stay as they were, so the
    // player can try again.
    if (!swept) {
        EndSweep();
        co_return;
    }
    // Summed before ShowSweepResult, which draws its rows from this member.
    _sweepRewards = SumByItem(swept->rows);
    if (swept->runs > 0) {
        if (auto* tutorial = TutorialQuestManager::Instance.Get())
            tutorial->ReportEvent(TutorialEvent::DungeonChallenge, swept->runs, dungeon->dungeonId);
        SetShown(sweepPanel, false);
        // The runs the server settled, which are fewer than asked when its record holds fewer tickets.
        ShowSweepResult(swept->runs);
    }
    // Runs even when no run was settled, so the counts and buttons follow the stock as it now
    // stands.
    Refresh();
    if (auto* saves = SaveSystem::Instance.Get()) saves->Save();
    EndSweep();
}

// Clears the previous sweep's rows before the container is tested, so old rewards never stand
// under the new title.
void DungeonDetailUI::ShowSweepResult(int32_t runs) {
    if (sweepResultPanel) {
        sweepResultPanel->SetActive(true);
        sweepResultPanel->BringToFront();
    }
    PutDetailText(sweepResultTitle, fmt::format("Swept Floor {} x{}", _sweptFloor, runs));
    DestroyRows(_sweepRows);
    Object* container = sweepRewardParent.Get();
    if (!container || !sweepRewardRowTemplate) return;
    for (const GrantedReward& reward : _sweepRewards)
        _sweepRows.emplace_back(&DetailRewardRow(sweepRewardRowTemplate, *container, reward));
}

void DungeonDetailUI::LoadCrucibleRank() {
    // Replaces the dashes from Refresh to show that a request is on its way; the milestone texts
    // keep theirs until the reply.
    PutDetailText(crucibleMyRankText, "My Rank: ...");
    PutDetailText(crucibleMyBestText, "Best Damage: ...");
    StartRoutine(CrucibleRankCoroutine());
}

// Asks for the best score and then the board, one after the other. A failed first request does not
// stop the second, and each text changes only when its own reply arrives.
Routine DungeonDetailUI::CrucibleRankCoroutine() {
    if (!CirrelAuthManager::Instance) co_return;
    auto best = co_await ServerManager::Get<CrucibleBestResponse>("/dungeon/best-score");
    if (best) {
        DungeonProgress::RaiseCrucibleBest(best->bestDamage);
        PutDetailText(crucibleMyBestText, "Best Damage: " + NumberFormatter::Format(best->bestDamage));
        PutDetailText(crucibleMilestoneText, MilestoneText(best->nextMilestone));
        PutDetailText(crucibleMilestoneProgressText,
                      fmt::format("{} / {} cleared", best->milestonesCleared, best->milestonesTotal));
    }
    auto board = co_await ServerManager::Get<CrucibleLeaderboardResponse>("/dungeon/leaderboard");
    if (!board) co_return;
    PutDetailText(crucibleMyRankText, RankText(board->myRank));
    // The board's figure replaces the one from the first reply, but only above 0, so a board
    // without a score for the player does not wipe out a best already shown.
    if (board->myBest > 0) PutDetailText(crucibleMyBestText, "Best Damage: " + NumberFormatter::Format(board->myBest));
}

} // namespace ostras
