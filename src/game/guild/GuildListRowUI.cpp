/*
 * Draws one guild entry and hands its button presses to the browse view. Bind may be called again
 * to give the row another guild: the press handlers are subscribed once and read _entry and _owner
 * at the moment of the press, so they follow the latest Bind. Bind ends in SetRequestSent, which
 * the view can also call alone when a request goes out or is taken back.
 */
#include "game/guild/GuildListRowUI.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/guild/GuildBrowsePanelUI.h"
#include "game/guild/GuildIconSet.h"

namespace ostras {
namespace {

constexpr Color BROWSE_FULL_COLOR{1.0f, 0.45f, 0.4f, 1.0f};

} // namespace

void GuildListRowUI::Wire() {
    // Subscribing again at a later Bind would send each press to the owner twice.
    if (_wired) return;
    _wired = true;
    if (joinButton)
        joinButton->OnClick.Subscribe(this, [this] {
            if (_owner) _owner->OnJoinPressed(_entry, this);
        });
    if (cancelButton)
        cancelButton->OnClick.Subscribe(this, [this] {
            if (_owner) _owner->OnCancelPressed(_entry, this);
        });
    if (!iconImage) {
        iconImage = Owner().FindChild<Image>("Icon");
        if (!iconImage) log::Warning("[Guild] {}: no icon Image found — rows will draw without icons.", Owner().name);
    }
}

void GuildListRowUI::Bind(GuildListEntry* entry, GuildBrowsePanelUI* owner) {
    Wire();
    _entry = entry;
    _owner = owner;
    if (!entry) return;
    // Another player chose this name: it is drawn as typed, never read as markup.
    if (nameText) nameText->style.markup = false;
    WriteText(nameText, entry->name);
    WriteText(levelText, format::Fill("Lv.{0}", {entry->level}));
    if (iconSet && iconImage) iconSet->Apply(iconImage.Get(), entry->iconId);
    SetRequestSent(entry->requestSent);
}

void GuildListRowUI::SetRequestSent(bool sent) {
    if (joinButton) {
        joinButton->Owner().SetActive(!sent);
        // A full guild still takes the press: the server says it is full.
        joinButton->interactable = true;
    }
    SetShown(sentLabel, sent);
    if (cancelButton) cancelButton->Owner().SetActive(sent);
    // The seats are written here, so they are redrawn from the entry whenever the request mark
    // changes, not only at Bind.
    if (_entry)
        WriteText(memberText, format::Fill("{0}/{1}", {_entry->memberCount, _entry->memberCap}),
                  _entry->IsFull() ? BROWSE_FULL_COLOR : WHITE);
}

} // namespace ostras
