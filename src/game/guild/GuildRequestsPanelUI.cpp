/*
 * Lists the players who ask to join the guild and sends the master's answer to each. Fetch asks
 * the manager for the list, and Draw lays out the rows and binds each to an applicant and to two
 * callbacks that lead back to the panel's Accept and Reject. Both answers end in Answered, which
 * fetches the list anew on success, or frees the row and tells of the refusal. The panel takes no
 * applicant out by itself: a row goes when a newly fetched list lacks it.
 */
#include "game/guild/GuildRequestsPanelUI.h"

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRows.h"

namespace ostras {

// One applicant

void GuildRequestRowUI::OnCreate() {
    Wire();
}

void GuildRequestRowUI::Wire() {
    if (_wired) return;
    _wired = true;
    if (acceptButton)
        acceptButton->OnClick.Subscribe(this, [this] {
            if (_onAccept) _onAccept(_request, *this);
        });
    if (rejectButton)
        rejectButton->OnClick.Subscribe(this, [this] {
            if (_onReject) _onReject(_request, *this);
        });
}

void GuildRequestRowUI::Bind(const GuildJoinRequestInfo* request, Action onAccept, Action onReject) {
    Wire();
    _onAccept = std::move(onAccept);
    _onReject = std::move(onReject);
    if (!request) return;
    // Copied because the list belongs to the reply, while the row needs the applicant later, when
    // a button is pressed.
    _request = *request;
    WriteText(indexText, std::to_string(request->index));
    WriteText(levelText, format::Fill("Lv.{0}", {request->level}));
    GuildPanelUI::WriteLiteral(nameText, request->name);
    // Rows are used again from one list to the next, and an accepted or rejected applicant's row
    // is still locked at this point.
    SetBusy(false);
}

void GuildRequestRowUI::SetBusy(bool busy) {
    SetUsable(acceptButton, !busy);
    SetUsable(rejectButton, !busy);
}

// The list

void GuildRequestsPanelUI::OnCreate() {
    Wire();
    SetShown(panel, false);
}

void GuildRequestsPanelUI::Wire() {
    if (_wired) return;
    _wired = true;
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (!rowTemplate) log::Error("[Guild] GuildRequestsPanelUI: the row template is not assigned.");
}

void GuildRequestsPanelUI::Open() {
    Wire();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    Fetch();
}

void GuildRequestsPanelUI::Close() {
    SetShown(panel, false);
    // The completions of accept and reject here do not look at their replies, so the whole guild
    // state is asked for once the master is done.
    if (Ref<GuildManager> manager = GuildManager::Instance) manager->RefreshState();
}

bool GuildRequestsPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void GuildRequestsPanelUI::Fetch() {
    Ref<GuildManager> manager = GuildManager::Instance;
    if (!manager) return;
    SetShown(loadingOverlay, true);
    manager->FetchRequests([self = Ref<GuildRequestsPanelUI>(this)](const GuildRequestListResponse* reply,
                                                                    const GuildErrorResponse* error) {
        if (!self) return;
        // Hidden before the outcome is looked at, so that a failure does not leave the overlay
        // over the list. The rows drawn earlier stay in place then.
        SetShown(self->loadingOverlay, false);
        if (reply && !error) {
            self->Draw(reply->requests);
            return;
        }
        log::Warning("[Guild] requests fetch failed: {}", error ? error->error : "");
        self->Inform(error);
    });
}

void GuildRequestsPanelUI::Draw(const std::vector<GuildJoinRequestInfo>& requests) {
    SetShown(emptyLabel, requests.empty());
    WriteText(headerCountText,
              requests.size() == 1 ? std::string("1 pending") : format::Fill("{0} pending", {requests.size()}));
    const size_t shown = ShowGuildRows(_rows, requests.size(), listContent.Get(), rowTemplate);
    const Ref<GuildRequestsPanelUI> self(this);
    auto accept = [self](const GuildJoinRequestInfo& request, GuildRequestRowUI& row) {
        if (self) self->Accept(request, row);
    };
    auto reject = [self](const GuildJoinRequestInfo& request, GuildRequestRowUI& row) {
        if (self) self->Reject(request, row);
    };
    // Binds just as many rows as ShowGuildRows says it shows, in the order of the list.
    for (size_t i = 0; i < shown; ++i) _rows[i]->Bind(&requests[i], accept, reject);
}

void GuildRequestsPanelUI::Accept(const GuildJoinRequestInfo& request, GuildRequestRowUI& row) {
    Ref<GuildManager> manager = GuildManager::Instance;
    if (!manager || request.playerId.empty()) return;
    // Locks both buttons until the answer is in, so that one applicant is not answered twice
    // meanwhile.
    row.SetBusy(true);
    manager->AcceptRequest(request.playerId,
                           [self = Ref<GuildRequestsPanelUI>(this), row = Ref<GuildRequestRowUI>(&row)](
                               const GuildMembersResponse*, const GuildErrorResponse* error) {
                               // One who has joined another guild meanwhile leaves the list at once.
                               if (self) self->Answered(error, row, true);
                           });
}

void GuildRequestsPanelUI::Answered(const GuildErrorResponse* error, const Ref<GuildRequestRowUI>& row,
                                    bool reloadIfJoined) {
    if (!error) {
        // The row is left locked on success; binding it to the new list frees it.
        Fetch();
        return;
    }
    if (row) row->SetBusy(false);
    Inform(error);
    // Only an accept asks for this reload: other refusals leave the list as it is, so that the
    // master can try again.
    if (reloadIfJoined && error->error == ALREADY_IN_GUILD) Fetch();
}

void GuildRequestsPanelUI::Reject(const GuildJoinRequestInfo& request, GuildRequestRowUI& row) {
    if (!GuildManager::Instance || request.playerId.empty()) return;
    // The player's id is copied because the box may stay open for a while, and `request` is the
    // row's own record, which a new binding would overwrite.
    auto reject = [self = Ref<GuildRequestsPanelUI>(this), row = Ref<GuildRequestRowUI>(&row),
                   playerId = request.playerId] {
        Ref<GuildManager> manager = GuildManager::Instance;
        if (!self || !manager) return;
        // Locked only once the rejection is confirmed, so that backing out of the box leaves the
        // row usable.
        if (row) row->SetBusy(true);
        manager->RejectRequest(playerId, [self, row](const GuildSimpleResponse*, const GuildErrorResponse* error) {
            if (self) self->Answered(error, row, false);
        });
    };
    GuildConfirmPopupUI* popup = root ? root->ConfirmPopup() : nullptr;
    if (!popup) {
        reject();
        return;
    }
    popup->Show("Reject " + request.name + "'s application?", std::move(reject), "Reject");
}

void GuildRequestsPanelUI::Inform(const GuildErrorResponse* error) {
    GuildPanelUI::Inform(root.Get(), GuildJson::ErrorText(error));
}

} // namespace ostras
