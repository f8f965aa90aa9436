/*
 * Runs the bar as two numbers: the progress last reported and the progress shown, which the frame
 * update moves towards the first. Show sets both to zero, the progress calls move only the target,
 * and Hide starts a coroutine that fills the bar, waits and takes the overlay down.
 */
#include "game/frame/LoadingPanel.h"

#include <algorithm>

#include "base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ostras {

void LoadingPanel::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    LoginOverlay::Instance = this;
}

void LoadingPanel::Show(const std::string& status) {
    // A new wait outlasts the end of the one before.
    StopRoutine(_hiding);
    _active = true;
    _targetProgress = 0.0f;
    _currentProgress = 0.0f;
    _showTime = Time::PreciseRealNow();
    if (panel) panel->SetActive(true);
    ShowBar();
    if (statusText) statusText->SetText(status);
}

void LoadingPanel::SetProgress(float progress, const std::string& status) {
    SetProgress(progress);
    if (statusText) statusText->SetText(status);
}

void LoadingPanel::SetProgress(float progress) {
    _targetProgress = Clamp01(progress);
}

void LoadingPanel::Hide() {
    StopRoutine(_hiding);
    _hiding = StartRoutine(HideRoutine());
}

void LoadingPanel::Update() {
    if (!_active || _targetProgress <= _currentProgress) return;
    // At the default speed of 3, a frame of 0.1 s adds 0.3; a bar at 0.5 with a target of 0.6
    // therefore stops at 0.6 and not at 0.8.
    _currentProgress = std::min(_targetProgress, _currentProgress + smoothSpeed * Time::RealDelta());
    ShowBar();
}

Routine LoadingPanel::HideRoutine() {
    _targetProgress = 1.0f;
    _currentProgress = 1.0f;
    ShowBar();
    if (statusText) statusText->SetText("Ready!");
    const double shown = Time::PreciseRealNow() - _showTime;
    // With the default minimum of 0.5 s, an overlay up for 0.2 s waits 0.3 s here, and the fixed
    // pause comes on top.
    if (shown < minimumDisplayTime) co_await WaitRealSeconds(minimumDisplayTime - shown);
    co_await WaitRealSeconds(HIDE_PAUSE);
    _active = false;
    if (panel) panel->SetActive(false);
}

void LoadingPanel::ShowBar() {
    if (progressBar) progressBar->fillAmount = _currentProgress;
}

} // namespace ostras
