/*
 * Shows the idle earnings on the HUD and in a popup, and runs a claim from the button press to the
 * note of what was paid. Update binds the system when it appears and rewrites the texts each
 * frame. `_claimInFlight` spans the time from the press to the answer, and both the button state
 * and OnClaim obey it.
 */
#include "game/liveops/IdleRewardUI.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/liveops/IdleRewardSystem.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {} // namespace

void IdleRewardUI::OnCreate() {
    Initialise();
}

void IdleRewardUI::OnEnable() {
    Initialise();
}

void IdleRewardUI::Initialise() {
    // OnCreate and OnEnable both come here. A second pass would subscribe the buttons again and
    // start another sync.
    if (_initialised) return;
    _initialised = true;
    SetShown(claimPopup, false);
    SetShown(claimedFeedback, false);
    SetShown(busyVeil, false);
    if (hudButton) hudButton->OnClick.Subscribe(this, [this] { OpenPopup(); });
    if (claimButton) claimButton->OnClick.Subscribe(this, [this] { OnClaim(); });
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { ClosePopup(); });
    StartRoutine(BindWhenReady());
}

Routine IdleRewardUI::BindWhenReady() {
    while (!IdleRewardSystem::Instance) co_await WaitFrame();
    co_await WaitFrame();
    // Update may have bound the system during the wait, so this fills the reference only if it is
    // still empty.
    if (!_system) _system = IdleRewardSystem::Instance;
    if (_system) _system->SyncTimerFromServer();
}

void IdleRewardUI::Update() {
    if (!_system) _system = IdleRewardSystem::Instance;
    if (!_system) return;
    WriteText(hudTimerText, _system->ElapsedFormatted());
    WriteText(hudGoldPreview, NumberFormatter::Format(_system->PendingGold()));
    if (claimPopup && claimPopup->ActiveSelf()) RefreshPopup();
}

void IdleRewardUI::RefreshPopup() {
    // The popup can be opened before a system exists; it then shows zeros and the claim button
    // stays disabled.
    const IdleRewardSystem* system = _system.Get();
    const std::string elapsed = system ? system->ElapsedFormatted() : std::string("00:00:00");
    const int64_t gold = system ? system->PendingGold() : 0;
    const int64_t exp = system ? system->PendingExp() : 0;
    WriteText(popupTimerText, "Idle Time: " + elapsed);
    WriteText(popupGoldText, "Gold: " + NumberFormatter::Format(gold));
    WriteText(popupExpText, "EXP: " + NumberFormatter::Format(exp));
    // This runs each frame while the popup is open, so without the flag it would re-enable the
    // button that SetClaimInFlight has just disabled.
    if (claimButton) claimButton->interactable = !_claimInFlight && (gold > 0 || exp > 0);
}

void IdleRewardUI::OpenPopup() {
    SetShown(claimPopup, true);
    SetShown(claimedFeedback, false);
    RefreshPopup();
}

void IdleRewardUI::ClosePopup() {
    SetShown(claimPopup, false);
}

void IdleRewardUI::OnClaim() {
    if (!_system || _claimInFlight) return;
    // Set before the call because Claim may answer at once. In the other order, ClaimEnded would
    // clear the flag first and the veil would then stay up.
    SetClaimInFlight(true);
    // The answer can arrive after the widget is gone; the reference is tested before use for that
    // case.
    Ref<IdleRewardUI> self = this;
    _system->Claim([self](bool success, int64_t gold, int64_t exp) {
        if (self) self->ClaimEnded(success, gold, exp);
    });
}

void IdleRewardUI::SetClaimInFlight(bool inFlight) {
    _claimInFlight = inFlight;
    if (claimButton) claimButton->interactable = !inFlight;
    SetShown(busyVeil, inFlight);
}

void IdleRewardUI::ClaimEnded(bool success, int64_t gold, int64_t exp) {
    // Comes before the success check so that a failed claim also lifts the veil. The popup then
    // stays open for another try.
    SetClaimInFlight(false);
    if (!success) return;
    ClosePopup();
    if (Ref<QuestSystem> quests = QuestSystem::Instance) {
        quests->AddProgress("d_loot", 1);
        quests->AddProgress("w_loot", 1);
    }
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::IdleRewardClaimed, 1);
    // Quest and tutorial progress is reported above this return, so a widget without a feedback
    // object still counts the claim.
    if (!claimedFeedback) return;
    WriteText(claimedGoldText, "+" + NumberFormatter::Format(gold) + " Gold");
    WriteText(claimedExpText, "+" + NumberFormatter::Format(exp) + " EXP");
    SetShown(claimedFeedback, true);
    // A hide still pending from an earlier claim would cut the new note short.
    StopRoutine(_feedbackHide);
    // Real time, so that a boss fight's slow motion does not hold the note on screen.
    _feedbackHide = CallLaterReal(FEEDBACK_SECONDS, [this] { HideFeedback(); });
}

void IdleRewardUI::HideFeedback() {
    SetShown(claimedFeedback, false);
}

} // namespace ostras
