/*
 * Fills the result panel of an arena battle and leads back to the play scene. Show writes the
 * texts and starts the countdown routine; both the end of the countdown and the exit button lead
 * to ExitToPlayScene, which stops the routine and hides the panel. Instance holds the one live
 * component, and scene references are checked before use, so a layout may leave some out.
 */
#include "game/arena/ArenaResultUI.h"

#include <cmath>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaBattleManager.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {

void ArenaResultUI::OnCreate() {
    // A second copy destroys its own object and returns before it subscribes, so the first keeps
    // Instance.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner(), 0.0);
        return;
    }
    Instance = this;
    if (panel) panel->SetActive(false);
    if (exitButton) exitButton->OnClick.Subscribe(this, [this] { ExitToPlayScene(); });
}

void ArenaResultUI::OnDestroy() {
    // A rejected copy is destroyed too and must not clear the survivor's registration.
    if (Instance.Get() == this) Instance.Reset();
}

bool ArenaResultUI::IsShown() const {
    return panel && panel->ActiveSelf();
}

std::string ArenaResultUI::RatingChange(const ArenaBattleResult& result) {
    // to_string brings a minus itself, so only a gain or zero gets a sign added: a loss reads
    // "1200 >> 1185 (-15)".
    std::string text = std::to_string(result.ratingBefore) + " >> " + std::to_string(result.ratingAfter) + " (" +
                       (result.ratingDelta >= 0 ? "+" : "") + std::to_string(result.ratingDelta) + ")";
    if (result.ratingCapped)
        text += "\n<color=#FFB500>No rating: already beat this opponent " + std::to_string(result.ratedWinCap) +
                "x today</color>";
    return text;
}

void ArenaResultUI::Show(const ArenaBattleResult& result, int64_t playerDamage, int64_t opponentDamage) {
    if (panel) panel->SetActive(true);
    // Any result other than "win" is shown as a defeat.
    const bool won = result.result == "win";
    if (resultTitle) {
        resultTitle->SetText(won ? "VICTORY" : "DEFEAT");
        resultTitle->color = won ? VICTORY_COLOR : DEFEAT_COLOR;
    }
    if (ratingChangeText) {
        // Only numbers of our own reach this line, so its one amber line may be markup.
        ratingChangeText->style.markup = true;
        ratingChangeText->SetText(RatingChange(result));
    }
    if (medalRewardText) medalRewardText->SetText("+" + std::to_string(result.rewardMedals) + " Arena Medal");
    if (playerDamageText) playerDamageText->SetText("Your damage: " + NumberFormatter::FormatComma(playerDamage));
    if (opponentDamageText)
        opponentDamageText->SetText("Opponent damage: " + NumberFormatter::FormatComma(opponentDamage));
    // An earlier countdown left running would lower _exitRemaining beside the new one.
    StopRoutine(_countdown);
    _countdown = StartRoutine(ExitCountdown());
}

Routine ArenaResultUI::ExitCountdown() {
    _exitRemaining = AUTO_EXIT_TIME;
    while (_exitRemaining > 0.0f) {
        // Rounded up, 9.2 s reads 10 and 0.3 s reads 1, so the text never says 0.
        if (exitTimerText)
            exitTimerText->SetText("Returning in " + std::to_string(static_cast<int>(std::ceil(_exitRemaining))) +
                                   "s...");
        co_await WaitFrame();
        _exitRemaining -= Time::RealDelta();
    }
    ExitToPlayScene();
}

void ArenaResultUI::ExitToPlayScene() {
    StopRoutine(_countdown);
    if (panel) panel->SetActive(false);
    if (exitButton) exitButton->interactable = false;
    // The manager may be gone by now; the static loader then leads back without it.
    if (Ref<ArenaBattleManager> battle = ArenaBattleManager::Instance)
        battle->ReturnToPlayScene();
    else
        ArenaBattleManager::LoadPlayScene();
}

} // namespace ostras
