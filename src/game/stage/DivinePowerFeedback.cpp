/*
 * Turns two readings of the hero's combat power into a timed toast. SnapshotPower stores the
 * reading before a change; CheckPowerChange takes a fresh one and passes any difference to
 * ShowChange, which restarts the hiding timer.
 */
#include "game/stage/DivinePowerFeedback.h"

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"

namespace ostras {

void DivinePowerFeedback::OnCreate() {
    Instance = this;
}

void DivinePowerFeedback::OnStart() {
    if (feedbackPopup) feedbackPopup->SetActive(false);
}

std::string DivinePowerFeedback::ChangeText(int64_t delta) {
    return (delta > 0 ? "+" : "") + NumberFormatter::Format(delta) + " Divine Power";
}

void DivinePowerFeedback::SnapshotPower() {
    if (const PlayerController* hero = PlayerController::Instance.Get()) _lastCombatPower = hero->stats.CombatPower();
}

void DivinePowerFeedback::CheckPowerChange() {
    // The flag swallows a single check, whether or not the power changed, and leaves the stored
    // reading alone.
    if (_suppressNextChange) {
        _suppressNextChange = false;
        return;
    }
    const PlayerController* hero = PlayerController::Instance.Get();
    // A negative reading means that no snapshot was taken yet, so there is nothing to compare
    // with.
    if (!hero || _lastCombatPower < 0) return;
    const int64_t before = _lastCombatPower;
    _lastCombatPower = hero->stats.CombatPower();
    if (_lastCombatPower != before) ShowChange(_lastCombatPower - before);
}

void DivinePowerFeedback::ShowChange(int64_t delta) {
    if (!feedbackPopup || !feedbackText) return;
    feedbackText->SetText(ChangeText(delta));
    feedbackText->color = delta > 0 ? gainColor : lossColor;
    feedbackPopup->SetActive(true);
    // Without this, a toast shown 1.5 s after another would vanish 0.5 s later, on the first one's
    // timer.
    StopRoutine(_hide);
    _hide = CallLater(displayDuration, [popup = feedbackPopup] {
        if (popup) popup->SetActive(false);
    });
}

} // namespace ostras
