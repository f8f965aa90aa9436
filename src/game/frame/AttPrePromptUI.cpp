/*
 * Shows a one-button panel and holds the caller's callback until the button is pressed.
 */
#include "game/frame/AttPrePromptUI.h"

#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace ostras {

void AttPrePromptUI::OnCreate() {
    Instance = this;
    // A panel that is this component's own object is left active here.
    if (panel && panel.Get() != &Owner()) panel->SetActive(false);
    Wire();
}

void AttPrePromptUI::Show(std::function<void()> onConfirm) {
    if (!panel || !understandButton) {
        log::Warning("[ATT] Pre-prompt panel not wired — going straight to Apple");
        if (onConfirm) onConfirm();
        return;
    }
    _onConfirm = std::move(onConfirm);
    Wire();
    Owner().SetActive(true);
    panel->SetActive(true);
}

void AttPrePromptUI::OnUnderstand() {
    if (panel) panel->SetActive(false);
    // Emptied before the call, so a callback that calls Show again keeps its new one.
    std::function<void()> confirm = std::exchange(_onConfirm, nullptr);
    if (confirm) confirm();
}

void AttPrePromptUI::Wire() {
    // Show calls this too, so a button assigned after creation still gets connected, and only
    // once.
    if (!understandButton || _wired) return;
    understandButton->OnClick.Subscribe(this, [this] { OnUnderstand(); });
    _wired = true;
}

} // namespace ostras
