/*
 * Fills and shows the screen that closes a dungeon run. Show writes the outcome, then hands the
 * reward area to one of two paths: the granted rewards read from the run controller, or the
 * Crucible's milestones, drawn from the last score reply and redrawn when a new one is raised.
 * Both paths empty the same row container and share one fallback text, so whichever draws last
 * owns the area. The score listener lives from Show until the component is disabled.
 */
#include "game/modes/dungeon/DungeonResultUI.h"

#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/modes/dungeon/DungeonGameManager.h"

namespace ostras {
namespace {

void ShowResultText(const Ref<Text>& text, bool shown) {
    if (text) text->Owner().SetActive(shown);
}

/// The detail line under the title.
std::string ResultDetail(bool success, DungeonType type, int32_t kills, int64_t totalDmg) {
    switch (type) {
        case DungeonType::Crucible: return "Total Damage: " + NumberFormatter::Format(totalDmg);
        case DungeonType::GoldVault:
            // The line names the Vault's usual target whatever a floor asks.
            return success ? fmt::format("Killed {} enemies!", kills)
                           : fmt::format("Only killed {}/100 enemies.", kills);
        default: return success ? "Boss defeated!" : "Time's up! Boss survived.";
    }
}

} // namespace

// The row becomes visible last, once it is filled. An empty icon skips the image altogether and
// leaves it as the template made it.
void DungeonResultUI::FillRewardRow(Object& row, std::string_view icon, std::string_view amount,
                                    std::string_view name) {
    if (auto* image = icon.empty() ? nullptr : row.FindChild<Image>("Icon")) {
        image->SetIcon(icon);
        image->color = WHITE;
        image->SetEnabled(true);
    }
    if (auto* text = row.FindChild<Text>("Amount")) text->SetText(amount);
    if (auto* text = row.FindChild<Text>("Name")) text->SetText(name);
    row.SetActive(true);
}

void DungeonResultUI::OnStart() {
    // The run controller is looked up at the click rather than captured here, so a press without
    // one does nothing.
    if (nextFloorButton)
        nextFloorButton->OnClick.Subscribe(this, [] {
            if (DungeonGameManager* run = DungeonGameManager::Instance.Get()) run->NextFloor();
        });
    if (exitButton)
        exitButton->OnClick.Subscribe(this, [] {
            if (DungeonGameManager* run = DungeonGameManager::Instance.Get()) run->ExitToPlay();
        });
    // Show must come after this, or the panel it opened is hidden again.
    SetShown(resultPanel, false);
}

void DungeonResultUI::OnDisable() {
    // The listener captures this component while the event lives as long as the process, so it has
    // to be taken off here. The flag tells whether _subscription holds a real id, as it is 0 until
    // Show has subscribed.
    if (_listening) DungeonGameManager::OnCrucibleScoreSubmitted().Unsubscribe(_subscription);
    _listening = false;
}

bool DungeonResultUI::IsShown() const {
    return resultPanel && resultPanel->ActiveSelf();
}

void DungeonResultUI::Show(bool success, DungeonType type, int32_t floor, int32_t kills, int64_t totalDmg) {
    const bool crucible = type == DungeonType::Crucible;
    WriteText(resultTitleText, success ? "VICTORY" : "DEFEATED");
    WriteText(resultDescText, ResultDetail(success, type, kills, totalDmg));
    const bool vault = type == DungeonType::GoldVault;
    WriteText(killCountText, vault ? fmt::format("Kills: {}", kills) : std::string());
    WriteText(totalDamageText, crucible ? "Total Damage: " + NumberFormatter::Format(totalDmg) : std::string());
    // An empty line takes no room.
    ShowResultText(killCountText, vault);
    ShowResultText(totalDamageText, crucible);

    if (nextFloorButton) {
        const DungeonGameManager* run = DungeonGameManager::Instance.Get();
        const DungeonSO* dungeon = run ? run->CurrentSO() : nullptr;
        // A missing dungeon or a maxFloor of 0 or less counts as having no top. With a maxFloor of
        // 10, floor 9 can offer the next one and floor 10 cannot. Without a run controller the
        // ticket test below still keeps the button hidden.
        const bool belowTop = !dungeon || dungeon->maxFloor <= 0 || floor < dungeon->maxFloor;
        const bool hasTicket = run && run->HasTicketForNext();
        nextFloorButton->Owner().SetActive(success && !crucible && belowTop && hasTicket);
    }
    SetShown(rewardGroup, true);

    if (crucible) {
        // The reply may have come before this screen or still be on its way: the stored one is
        // drawn at once, and the listener redraws the rows when another is raised.
        ShowCrucibleMilestones();
        // Heard once: a second result of the same screen replaces its listener.
        auto& submitted = DungeonGameManager::OnCrucibleScoreSubmitted();
        if (_listening) submitted.Unsubscribe(_subscription);
        _subscription =
            submitted.Subscribe(this, [this](const CrucibleScoreResponse& reply) { OnCrucibleResult(reply); });
        _listening = true;
    } else {
        ShowRewards();
    }
    if (resultPanel) {
        resultPanel->SetActive(true);
        resultPanel->BringToFront();
    }
}

void DungeonResultUI::ClearRows() {
    Object* container = rewardParent.Get();
    if (!container) return;
    // Counting down keeps the lower indices valid even if Destroy takes a row out of the container
    // at once. Hiding the row first keeps it from showing beside the new ones should its removal
    // come later.
    for (int i = container->ChildCount() - 1; i >= 0; --i) {
        Object& old = container->Child(i);
        old.SetActive(false);
        Destroy(old);
    }
}

// Reads the rewards the settlement stored in the run controller, so it has to run after the reply
// was applied. Old rows go before the checks: a missing template, parent or run leaves the area
// blank, without the "No rewards" line.
void DungeonResultUI::ShowRewards() {
    ShowResultText(rewardEmptyText, false);
    ClearRows();
    const DungeonGameManager* run = DungeonGameManager::Instance.Get();
    if (!rewardItemTemplate || !rewardParent || !run || !run->CurrentSO()) return;
    const std::vector<GrantedReward>& granted = run->LastGrantedRewards();
    for (const GrantedReward& reward : granted)
        FillRewardRow(rewardItemTemplate(*rewardParent), reward.icon, NumberFormatter::Format(reward.amount),
                      reward.itemId);
    // A run that paid nothing (a loss on the first floor, a refused settlement) says so rather than leave a
    // heading over an empty area.
    if (granted.empty()) {
        WriteText(rewardEmptyText, "No rewards");
        ShowResultText(rewardEmptyText, true);
    }
}

void DungeonResultUI::ShowCrucibleMilestones() {
    DrawMilestones(DungeonGameManager::LastCrucibleResult());
}

void DungeonResultUI::OnCrucibleResult(const CrucibleScoreResponse& reply) {
    // The run controller raises the reply once it is the last result; draw the one heard either way.
    DrawMilestones(reply);
}

void DungeonResultUI::DrawMilestones(const std::optional<CrucibleScoreResponse>& result) {
    ClearRows();
    if (result && !result->milestones.empty()) {
        ShowResultText(rewardEmptyText, false);
        if (!rewardItemTemplate || !rewardParent) return;
        for (const CrucibleMilestone& milestone : result->milestones)
            FillRewardRow(rewardItemTemplate(*rewardParent), diamondIcon, NumberFormatter::Format(milestone.diamond),
                          NumberFormatter::Format(milestone.damage));
        return;
    }
    // No reply yet and a reply without milestones both end here. Only a reply that names a next
    // milestone gives a damage to aim for.
    const bool hasNext = result && result->nextMilestone;
    WriteText(rewardEmptyText, hasNext ? "Next milestone: " + NumberFormatter::Format(result->nextMilestone->damage)
                                       : "No new milestone");
    ShowResultText(rewardEmptyText, true);
}

} // namespace ostras
