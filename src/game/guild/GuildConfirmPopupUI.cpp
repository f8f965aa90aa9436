/*
 * Keeps at most one waiting action: Show stores it, and both confirming and hiding take it out, so
 * a new Show replaces an unanswered question without running it.
 */
#include "game/guild/GuildConfirmPopupUI.h"

#include <utility>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/guild/GuildPanelUI.h"

namespace ostras {

void GuildConfirmPopupUI::OnCreate() {
    Wire();
    SetShown(panel, false);
}

// Called from both OnCreate and Show, so the buttons work whichever comes first; the flag keeps
// each subscribed once.
void GuildConfirmPopupUI::Wire() {
    if (_wired) return;
    _wired = true;
    if (confirmButton) confirmButton->OnClick.Subscribe(this, [this] { Confirm(); });
    if (cancelButton) cancelButton->OnClick.Subscribe(this, [this] { Hide(); });
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Hide(); });
}

void GuildConfirmPopupUI::Show(const std::string& message, std::function<void()> onConfirm,
                               const std::string& confirmText) {
    Wire();
    _onConfirm = std::move(onConfirm);
    // Another player's words may be in it: drawn as written.
    GuildPanelUI::WriteLiteral(messageText, message);
    WriteText(confirmLabel, confirmText.empty() ? defaultConfirmLabel : confirmText);
    // An empty function converts to false, so a plain message hides the button that an earlier
    // question left showing.
    if (confirmButton) confirmButton->Owner().SetActive(static_cast<bool>(_onConfirm));
    if (cancelButton) cancelButton->Owner().SetActive(true);
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
}

void GuildConfirmPopupUI::Hide() {
    _onConfirm = nullptr;
    SetShown(panel, false);
}

bool GuildConfirmPopupUI::IsShown() const {
    return panel && panel->ActiveSelf();
}

void GuildConfirmPopupUI::Confirm() {
    // The action is taken out and the box hidden before it runs, so an action that calls Show
    // keeps its new question on screen.
    std::function<void()> action = std::exchange(_onConfirm, nullptr);
    SetShown(panel, false);
    if (action) action();
}

} // namespace ostras
