/*
 * Shows the result of a boss fight and turns the player's answer, or their silence, into the
 * fight's next step. ShowVictory and ShowDefeat fill a panel and start a countdown that stands for
 * a default button. Clicks and expired countdowns meet in Press, which closes the popup and hands
 * over to BossStageManager. A failed claim may come in while the victory panel is open; it adds a
 * warning and restarts the countdown under a new label.
 */
#include "game/stage/BossStageUI.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/stage/BossStageManager.h"
#include "rules/stage/BossClear.h"

namespace ostras {
namespace {} // namespace

// Gold and EXP are scaled by the reward multiplier and drops by their own, and entries that come
// to nothing are left out. Drops are named by their raw id here, without a catalogue lookup.
std::vector<BossStageUI::RewardRow> BossStageUI::VictoryRewards(int64_t baseGold, int64_t baseExp, float rewardMult,
                                                                const std::vector<Drop>& drops,
                                                                float dropMultiplier) const {
    std::vector<RewardRow> rows;
    const int64_t gold = BossRewardAmount(SaturateCast<int32_t>(baseGold), rewardMult);
    if (gold > 0) rows.push_back({"Gold", gold, goldIcon});
    const int64_t exp = BossRewardAmount(SaturateCast<int32_t>(baseExp), rewardMult);
    if (exp > 0) rows.push_back({"EXP", exp, expIcon});
    for (const Drop& drop : drops)
        if (!drop.itemId.empty() && drop.amount > 0)
            rows.push_back(
                {drop.itemId, BossDropAmount(SaturateCast<int32_t>(drop.amount), dropMultiplier), drop.icon});
    return rows;
}

void BossStageUI::OnCreate() {
    Instance = this;
}

void BossStageUI::OnStart() {
    HideAll();
    if (nextStageButton) nextStageButton->OnClick.Subscribe(this, [this] { Press(Next::NextStage); });
    if (victoryExitButton) victoryExitButton->OnClick.Subscribe(this, [this] { Press(Next::ExitToMap); });
    if (retryButton) retryButton->OnClick.Subscribe(this, [this] { Press(Next::Retry); });
    if (defeatExitButton) defeatExitButton->OnClick.Subscribe(this, [this] { Press(Next::ExitToMap); });
}

void BossStageUI::HideAll() {
    SetShown(victoryPanel, false);
    SetShown(defeatPanel, false);
    if (victoryWarningText) victoryWarningText->Owner().SetActive(false);
}

bool BossStageUI::IsShowing() const {
    return (victoryPanel && victoryPanel->ActiveSelf()) || (defeatPanel && defeatPanel->ActiveSelf());
}

void BossStageUI::ShowVictory(const std::vector<RewardRow>& rewards, float countdown, bool isMaxStage) {
    HideAll();
    if (!victoryPanel) return;
    victoryPanel->SetActive(true);
    WriteText(victoryTitle, "Victory");
    FillRewards(rewards);
    WriteText(victoryExitText, "Exit");
    if (nextStageButton) nextStageButton->Owner().SetActive(!isMaxStage);
    // Remembered so that SetRewardUnsettled can restart the countdown at its full length.
    _lastCountdown = countdown;
    // At the last stage the player must choose to leave.
    if (isMaxStage) return;
    StartCountdown(nextStageText, "Next Stage", countdown, Next::NextStage);
}

void BossStageUI::FillRewards(const std::vector<RewardRow>& rewards) {
    Object* container = rewardContainer.Get();
    if (!container || !rewardItemPrefab) return;
    // Walking from the last child down keeps the remaining indices valid if a destroyed row leaves
    // the container. Hiding each row first takes it off the screen whenever the destruction itself
    // happens.
    for (int i = container->ChildCount() - 1; i >= 0; --i) {
        Object& old = container->Child(i);
        old.SetActive(false);
        Destroy(old);
    }
    for (const RewardRow& reward : rewards) {
        Object& row = rewardItemPrefab(*container);
        if (Object* name = row.FindDeep("Name"))
            if (auto* text = name->Get<Text>()) text->SetText(reward.name);
        if (Object* amount = row.FindDeep("Amount"))
            if (auto* text = amount->Get<Text>()) text->SetText(fmt::format("×{}", reward.amount));
        if (Object* icon = row.FindDeep("Icon"))
            if (auto* image = icon->Get<Image>(); image && !reward.icon.empty()) {
                image->SetIcon(reward.icon);
                image->SetEnabled(true);
            }
        row.SetActive(true);
    }
}

// A player who does nothing is taken back to the map; a retry needs a click.
void BossStageUI::ShowDefeat(float countdown) {
    HideAll();
    if (!defeatPanel) return;
    defeatPanel->SetActive(true);
    WriteText(defeatTitle, "Defeated");
    StartCountdown(defeatExitText, "Exit", countdown, Next::ExitToMap);
}

// Does nothing unless the victory panel is open, which is why the manager shows the popup before
// it sends the claim.
void BossStageUI::SetRewardUnsettled() {
    if (!victoryPanel || !victoryPanel->ActiveSelf()) return;
    if (victoryWarningText) {
        victoryWarningText->SetText(UNSETTLED_WARNING);
        victoryWarningText->Owner().SetActive(true);
    }
    // At the last stage no countdown was started and the next button is hidden, so the warning
    // alone is enough.
    if (!_countdown.Running()) return;
    StopRoutine(_countdown);
    // "Next" now fights the same boss again, while the reward is unsettled.
    StartCountdown(nextStageText, "Fight Again", _lastCountdown, Next::NextStage);
}

void BossStageUI::Press(Next next) {
    // Stopping the countdown first keeps it from pressing a second time after a click. The panels
    // close before the manager acts, as its actions may already start the next fight.
    StopRoutine(_countdown);
    HideAll();
    // The boss fight's flow takes it from here: the next stage (or the same boss again), the map, or a retry.
    BossStageManager* fight = BossStageManager::Instance.Get();
    if (!fight) return;
    switch (next) {
        case Next::NextStage: fight->OnNextStage(); break;
        case Next::ExitToMap: fight->OnExitToMap(); break;
        case Next::Retry: fight->OnRetry(); break;
    }
}

void BossStageUI::StartCountdown(Ref<Text> label, std::string baseText, float seconds, Next next) {
    _countdown = StartRoutine(CountdownRoutine(std::move(label), std::move(baseText), seconds, next));
}

Routine BossStageUI::CountdownRoutine(Ref<Text> label, std::string baseText, float seconds, Next next) {
    float remaining = seconds;
    while (remaining > 0.0f) {
        // Rounding up means 9.4 seconds left reads "(10s)" and 0.2 reads "(1s)", so "(0s)" never
        // appears. A countdown of zero or less skips the loop and presses at once.
        if (label) label->SetText(fmt::format("{} ({}s)", baseText, static_cast<int>(std::ceil(remaining))));
        co_await WaitFrame();
        remaining -= Time::RealDelta();
    }
    if (label) label->SetText(baseText);
    // The handle is emptied before Press, whose StopRoutine would otherwise be aimed at the very
    // routine that is calling it.
    _countdown = {};
    Press(next);
}

} // namespace ostras
