/*
 * Fills, shows and hides one panel of rules; creation wires both buttons and ends by closing the
 * panel, so that it starts hidden however it was laid out.
 */
#include "game/guild/GuildTreasuryHelperUI.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ostras {

void GuildTreasuryHelperUI::OnCreate() {
    if (openButton) openButton->OnClick.Subscribe(this, [this] { Open(); });
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    Close();
}

void GuildTreasuryHelperUI::Open() {
    if (titleText && titleText->Get().empty()) titleText->SetText(TITLE);
    // Written at each opening, so a changed bodyCopy shows the next time.
    if (bodyText) bodyText->SetText(bodyCopy);
    if (panel) panel->SetActive(true);
}

void GuildTreasuryHelperUI::Close() {
    if (panel) panel->SetActive(false);
}

bool GuildTreasuryHelperUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

} // namespace ostras
