/*
 * Keeps the gauge and its button in step with the rage system through three events, and asks the
 * system for figures each frame only while the god form's countdown runs. Whether the button may
 * be pressed is set in one place, SetButtonState, which combines full rage with the god-form flag.
 * A press only asks the system to transform the hero; the display switches over when
 * OnGodFormChanged arrives.
 */
#include "game/hero/view/RageUI.h"

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/RageSystem.h"

namespace ostras {

void RageUI::OnStart() {
    if (godFormButton) godFormButton->OnClick.Subscribe(this, [this] { OnGodFormPressed(); });
    if (godFormGlow) godFormGlow->SetActive(false);
    if (timerPanel) timerPanel->SetActive(false);
    StartRoutine(SubscribeWhenReadyRoutine());
}

// Tries again each frame, since the rage system may come to life after this gauge. The first
// figures are read directly, without waiting for an event.
Routine RageUI::SubscribeWhenReadyRoutine() {
    while (!RageSystem::Instance) co_await WaitFrame();
    RageSystem& rage = *RageSystem::Instance;
    rage.OnRageChanged.Subscribe(this, [this](int current, int max) { OnRageChanged(current, max); });
    rage.OnGodFormReady.Subscribe(this, [this] { OnGodFormReady(); });
    rage.OnGodFormChanged.Subscribe(this, [this](bool active) { OnGodFormChanged(active); });
    OnRageChanged(rage.CurrentRage(), rage.MaxRage());
    SetButtonState(false);
}

void RageUI::OnDestroy() {
    // The handlers hold this object's address, so they are removed before it goes, provided the
    // system still lives.
    if (Ref<RageSystem> rage = RageSystem::Instance) {
        rage->OnRageChanged.UnsubscribeAll(*this);
        rage->OnGodFormReady.UnsubscribeAll(*this);
        rage->OnGodFormChanged.UnsubscribeAll(*this);
    }
}

void RageUI::OnRageChanged(int current, int max) {
    // 64 of 100 fills 0.64 of the bar and leaves the button off; a max of 0 gives 0 instead of a
    // division by zero.
    const float fraction = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
    if (rageBarFill) {
        rageBarFill->fillAmount = fraction;
        if (rageGradient) rageBarFill->color = rageGradient->Evaluate(fraction);
    }
    if (rageText) rageText->SetText(format::Fill("{0}/{1}", {current, max}));
    SetButtonState(current >= max);
}

void RageUI::OnGodFormReady() {
    SetButtonState(true);
}

void RageUI::OnGodFormChanged(bool active) {
    // Set before the calls below, because SetButtonState reads it: rage that fills up during the
    // form cannot light the button.
    _inGodForm = active;
    if (active) {
        if (timerPanel) timerPanel->SetActive(true);
        if (godFormGlow) godFormGlow->SetActive(false);
        SetButtonState(false);
        return;
    }
    if (timerPanel) timerPanel->SetActive(false);
    Ref<RageSystem> rage = RageSystem::Instance;
    OnRageChanged(0, rage ? rage->MaxRage() : 100);
}

void RageUI::SetButtonState(bool ready) {
    const bool canPress = ready && !_inGodForm;
    if (godFormGlow) godFormGlow->SetActive(canPress);
    if (godFormButton) godFormButton->interactable = canPress;
    if (godFormButtonGroup) godFormButtonGroup->opacity = canPress ? 1.0f : 0.5f;
    if (godFormButtonIcon) godFormButtonIcon->color = canPress ? buttonReadyColor : buttonDisabledColor;
}

void RageUI::Update() {
    Ref<RageSystem> rage = RageSystem::Instance;
    if (!rage || !rage->IsGodForm() || !timerPanel) return;
    const float left = rage->GodFormTimeRemaining();
    const float full = rage->GodFormDuration();
    // With 7.4 of 10 seconds left the bar stands at 0.74.
    if (timerFill) timerFill->fillAmount = full > 0.0f ? left / full : 0.0f;
    if (timerText) timerText->SetText(format::Number(left, "F1") + "s");
}

void RageUI::OnGodFormPressed() {
    if (Ref<RageSystem> rage = RageSystem::Instance) rage->TryActivateGodForm();
}

} // namespace ostras
