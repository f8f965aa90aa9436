/*
 * Fills two input fields with a notice, keeps a count of the body's characters and sends both
 * texts through the guild manager. Open loads the fields and readies the confirm button; Save
 * takes the texts, locks the button and waits for the completion, which unlocks it and then either
 * closes the editor or tells of the refusal. Close only hides the panel: it neither clears the
 * fields nor stops a save under way.
 */
#include "game/guild/GuildNoticeEditPanelUI.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"

namespace ostras {

void GuildNoticeEditPanelUI::OnCreate() {
    Wire();
    SetShown(panel, false);
}

void GuildNoticeEditPanelUI::Wire() {
    if (_wired) return;
    _wired = true;
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (confirmButton)
        confirmButton->OnClick.Subscribe(this, [this] { Save(); });
    else
        log::Error("[Guild] GuildNoticeEditPanelUI: confirmButton is not assigned — Confirm will do nothing.");
    if (titleInput) titleInput->characterLimit = TITLE_MAX;
    if (bodyInput) {
        bodyInput->characterLimit = BODY_MAX;
        bodyInput->multiLine = true;
        bodyInput->OnValueChanged.Subscribe(this, [this](const std::string&) { RefreshCount(); });
    } else {
        log::Error("[Guild] GuildNoticeEditPanelUI: bodyInput is not assigned — there is nothing to save.");
    }
}

void GuildNoticeEditPanelUI::Open(const std::string& title, const std::string& body) {
    Wire();
    if (titleInput) titleInput->SetTextWithoutNotify(title);
    if (bodyInput) bodyInput->SetTextWithoutNotify(body);
    // The fields were filled without notifying, so OnValueChanged has not run and the count has to
    // be redrawn by hand.
    RefreshCount();
    _submitting = false;
    SetUsable(confirmButton, true);
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
}

void GuildNoticeEditPanelUI::Open() {
    Ref<GuildManager> manager = GuildManager::Instance;
    if (manager && manager->HasGuild())
        Open(manager->State().guild.noticeTitle, manager->State().guild.noticeBody);
    else
        Open({}, {});
}

void GuildNoticeEditPanelUI::Close() {
    SetShown(panel, false);
}

bool GuildNoticeEditPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void GuildNoticeEditPanelUI::RefreshCount() {
    // Measured with utf8::Length because the string's own size is in bytes. Without a body field
    // the label reads 0/180.
    const size_t length = bodyInput ? utf8::Length(bodyInput->Get()) : 0;
    WriteText(charCountText, format::Fill("{0}/{1}", {length, BODY_MAX}));
}

void GuildNoticeEditPanelUI::Save() {
    if (_submitting) {
        log::Info("[Guild] notice: a save is already in flight — ignoring.");
        return;
    }
    Ref<GuildManager> manager = GuildManager::Instance;
    if (!manager) {
        log::Error("[Guild] GuildNoticeEditPanelUI: the guild manager is missing.");
        return;
    }
    std::string body = bodyInput ? bodyInput->Get() : std::string();
    // Without a title field the cached title is sent back, so that saving the body does not blank
    // it.
    std::string title = titleInput ? titleInput->Get() : manager->State().guild.noticeTitle;
    log::Info("[Guild] notice save: {} chars", utf8::Length(body));
    // Set before the request goes out, so that the completion, however soon it came, would be the
    // last to write the flag.
    _submitting = true;
    SetUsable(confirmButton, false);
    manager->SetNotice(
        std::move(title), std::move(body),
        [self = Ref<GuildNoticeEditPanelUI>(this)](const GuildNoticeResponse*, const GuildErrorResponse* error) {
            if (!self) return;
            self->_submitting = false;
            SetUsable(self->confirmButton, true);
            // A completion carries either a reply or an error, so no error means the notice was
            // accepted.
            if (!error) {
                self->Close();
                return;
            }
            log::Warning("[Guild] notice refused: {}", error->error);
            GuildPanelUI::Inform(self->root.Get(), GuildJson::ErrorText(error));
        });
}

} // namespace ostras
