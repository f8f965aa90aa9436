/*
 * Fills and shows the end panel of a run and passes its two buttons on to the run manager.
 * OnCreate wires the buttons and hides the panel; Show then sets the texts, rebuilds the reward
 * rows and makes both buttons usable again. Exit and retry look the manager up at the click, so a
 * click without one does nothing.
 */
#include "game/modes/pantheon/PantheonResultUI.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/modes/pantheon/PantheonPanelUI.h"

namespace ostras {

void PantheonResultUI::OnCreate() {
    if (exitButton) exitButton->OnClick.Subscribe(this, [this] { OnExit(); });
    if (retryButton) retryButton->OnClick.Subscribe(this, [this] { OnRetry(); });
    if (panel) panel->SetActive(false);
}

bool PantheonResultUI::IsShown() const {
    return panel && panel->ActiveSelf();
}

void PantheonResultUI::Show(bool success, const PantheonFloorData* floor, const std::vector<GrantedReward>& rewards) {
    if (panel) panel->SetActive(true);
    if (retryButton) {
        retryButton->Owner().SetActive(!success);
        retryButton->interactable = true;
    }
    if (exitButton) exitButton->interactable = true;
    if (titleText) titleText->SetText(success ? "VICTORY" : "DEFEATED");
    Ref<PantheonGameManager> run = PantheonGameManager::Instance;
    if (bossNameText && floor && run && run->God()) bossNameText->SetText(run->BossName());
    Object* content = rewardsContent.Get();
    if (!content) return;
    // Counting down keeps the index valid if a destroyed row leaves the list at once, and hiding
    // it first keeps it off screen if it does not.
    for (int i = content->ChildCount() - 1; i >= 0; --i) {
        Object& old = content->Child(i);
        old.SetActive(false);
        Destroy(old);
    }
    if (!success || !rewardTemplate) return;
    for (const GrantedReward& reward : rewards)
        PantheonPanelUI::FillRewardRow(rewardTemplate(*content), reward.icon, reward.amount);
}

void PantheonResultUI::OnExit() {
    if (Ref<PantheonGameManager> run = PantheonGameManager::Instance) run->ExitToPlay();
}

void PantheonResultUI::OnRetry() {
    Ref<PantheonGameManager> run = PantheonGameManager::Instance;
    if (!run) return;
    // Both buttons go dead before the retry starts, so a second click cannot start another; Show
    // revives them.
    if (exitButton) exitButton->interactable = false;
    if (retryButton) retryButton->interactable = false;
    run->Retry();
}

} // namespace ostras
