/*
 * Draws the guild from the manager's cached state and turns presses into requests to the manager.
 * While enabled, the tab listens for state changes and redraws itself whole at each one, so a
 * successful reply's handler writes no new guild data into the labels. Rows report back through
 * the host interface: opening one row's actions closes the row open before, and a chosen action
 * passes through the confirm popup to the manager. Reply handlers hold a Ref to the tab and test
 * it first, since a reply can come after the tab is gone.
 */
#include "game/guild/GuildTabUI.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/guild/GuildConfirmPopupUI.h"
#include "game/guild/GuildIconSet.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildNoticeEditPanelUI.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRequestsPanelUI.h"
#include "game/guild/GuildRows.h"

namespace ostras {
namespace {

// The question is before, the member's name, then after: promoting Ana asks "Make Ana an Elder?".
// The word in confirm goes to the popup along with it.
struct MemberActionText {
    const char* before;
    const char* after;
    const char* confirm;
};

MemberActionText MemberActionWords(GuildMemberAction action) {
    switch (action) {
        case GuildMemberAction::Promote: return {"Make ", " an Elder?", "Promote"};
        case GuildMemberAction::Demote: return {"Return ", " to Member?", "Demote"};
        case GuildMemberAction::Transfer:
            return {"Hand leadership to ",
                    "?\n\nYou will become a normal member. Only the new master can give it back.", "Hand Over"};
        case GuildMemberAction::Kick: return {"Remove ", " from the guild?", "Kick"};
    }
    // Reached only by a value outside the four cases; the question is then just the member's name.
    return {"", "", ""};
}

} // namespace

void GuildTabUI::OnEnable() {
    Wire();
    if (!_manager) _manager = GuildManager::Instance;
    if (_manager) {
        _manager->OnStateChanged.UnsubscribeAll(*this);
        _manager->OnStateChanged.Subscribe(this, [this] { Redraw(); });
    }
    Redraw();
}

void GuildTabUI::OnDisable() {
    if (_manager) _manager->OnStateChanged.UnsubscribeAll(*this);
    // Closed here so that the tab does not come back with a row's actions still open.
    if (_openRow) _openRow->CloseActions();
    _openRow = {};
}

void GuildTabUI::OnDestroy() {
    // The subscribed handler captures a bare this, so it must not stay with the manager once the
    // tab is destroyed.
    if (_manager) _manager->OnStateChanged.UnsubscribeAll(*this);
}

void GuildTabUI::Wire() {
    // OnEnable calls this each time the tab shows, but the controls must be subscribed once: a
    // second handler on the toggle would send each change twice. Unlike the state subscription,
    // these stay while the tab is disabled.
    if (_wired) return;
    _wired = true;
    if (checkinButton) checkinButton->OnClick.Subscribe(this, [this] { CheckIn(); });
    if (editNoticeButton) editNoticeButton->OnClick.Subscribe(this, [this] { EditNotice(); });
    if (requestsButton) requestsButton->OnClick.Subscribe(this, [this] { OpenRequests(); });
    if (autoApproveToggle)
        autoApproveToggle->OnValueChanged.Subscribe(this, [this](bool enabled) { AutoApproveChanged(enabled); });
}

void GuildTabUI::Redraw() {
    if (!_manager) _manager = GuildManager::Instance;
    if (_manager) Draw(_manager->State());
}

float GuildTabUI::LevelFill(const GuildInfo& guild) {
    // Tested first because the remainder below says nothing about the top level: it would show a
    // partly filled or empty bar there.
    if (guild.level >= guild.maxLevel) return 1.0f;
    // Anything below 2 becomes 1, which avoids a remainder by zero; every exp % 1 is 0, so the bar
    // is then empty.
    const int32_t perLevel = guild.expPerLevel < 2 ? 1 : guild.expPerLevel;
    // Only the part beyond the last full level counts: exp 250 at 100 a level leaves 50, a fill of
    // 0.5. A negative exp leaves a remainder of zero or less, which the clamp turns into 0.
    return std::clamp(static_cast<float>(guild.exp % perLevel) / static_cast<float>(perLevel), 0.0f, 1.0f);
}

std::string GuildTabUI::BadgeText(int32_t count) {
    return count >= 100 ? "99+" : std::to_string(count);
}

void GuildTabUI::Draw(const GuildStateResponse& state) {
    // Without a guild nothing is touched, and the tab keeps what it last showed.
    if (!state.HasGuild()) return;
    const GuildInfo& guild = state.guild;
    const bool master = state.IsMaster();

    GuildPanelUI::WriteLiteral(guildNameText, guild.name);
    const GuildIconSet* icons = iconSet ? iconSet : GuildIconSet::Current();
    if (icons)
        icons->Apply(guildIconImage.Get(), guild.iconId);
    else if (guildIconImage)
        log::Warning("[Guild] GuildTabUI: iconSet is not assigned — the guild icon will not be drawn.");
    WriteText(guildLevelText, format::Fill("Lv.{0}", {guild.level}));
    WriteText(memberCountText, format::Fill("{0}/{1}", {guild.memberCount, guild.memberCap}));
    if (guildExpFill) guildExpFill->fillAmount = LevelFill(guild);

    GuildPanelUI::WriteLiteral(noticeTitleText, guild.noticeTitle);
    GuildPanelUI::WriteLiteral(noticeBodyText, guild.noticeBody.empty() ? emptyNoticeText : guild.noticeBody);
    if (editNoticeButton) editNoticeButton->Owner().SetActive(master);

    SetUsable(checkinButton, !state.checkedInToday && !_checkingIn);
    WriteText(checkinLabel, state.checkedInToday ? checkinDoneText : checkinReadyText);

    SetShown(requestsButtonRoot, master);
    if (autoApproveToggle) autoApproveToggle->Owner().SetActive(master);
    if (master) {
        SetShown(requestsBadge, state.requestCount > 0);
        WriteText(requestsBadgeText, BadgeText(state.requestCount));
        // Set without notifying: a notification would run AutoApproveChanged and send the value
        // just drawn back as a new request.
        if (autoApproveToggle) autoApproveToggle->SetIsOnWithoutNotify(guild.autoApprove);
        WriteText(autoApproveLabel, guild.autoApprove ? autoApproveOnText : autoApproveOffText);
    }

    const std::vector<GuildMemberInfo> none;
    // A state without a roster is drawn as an empty one, which hides the rows made so far.
    const std::vector<GuildMemberInfo>& members = state.members ? *state.members : none;
    std::string_view masterId;
    // The first member with a rank above 1 counts as the master. The view points into that
    // member's own id, so it is good only while the state's list is unchanged, which this draw
    // needs and no longer.
    for (const GuildMemberInfo& member : members)
        if (member.rank > 1) {
            masterId = member.playerId;
            break;
        }
    const size_t shown = ShowGuildRows(_rows, members.size(), memberContent.Get(), rowTemplate);
    // Forgotten before the rows are bound again, since after a redraw a row may stand for another
    // member.
    _openRow = {};
    for (size_t i = 0; i < _rows.size(); ++i) {
        GuildMemberRowUI& row = *_rows[i];
        if (i >= shown) {
            // Surplus rows are kept for later, so their actions are closed lest they reappear open
            // on someone else.
            row.CloseActions();
            continue;
        }
        const GuildMemberInfo& member = members[i];
        // The second argument is true only when the viewer is the master and the row is not the
        // master's own, so the master is never offered actions on themselves.
        row.BindContribution(&member, master && member.playerId != masterId, this);
    }
}

void GuildTabUI::CheckIn() {
    if (!_manager || _checkingIn) return;
    // Raised before the request goes out, so that the reply, however soon it comes, is what lowers
    // it.
    _checkingIn = true;
    SetUsable(checkinButton, false);
    _manager->CheckIn([self = Ref<GuildTabUI>(this)](const GuildCheckinResponse* reply,
                                                     const GuildErrorResponse* error) {
        if (!self) return;
        self->_checkingIn = false;
        // A missing reply counts as a failure too. Only failure turns the button back on here;
        // after a success Draw decides it from checkedInToday.
        if (error || !reply) {
            SetUsable(self->checkinButton, true);
            self->Inform(GuildJson::ErrorText(error));
            return;
        }
        log::Info("[Guild] checked in: +{} contribution, guild level {}", reply->contributionGained, reply->guildLevel);
    });
}

void GuildTabUI::AutoApproveChanged(bool enabled) {
    if (!_manager) return;
    // Locked until the answer comes, so that a second flip cannot overtake the first.
    if (autoApproveToggle) autoApproveToggle->interactable = false;
    _manager->SetAutoApprove(
        enabled, [self = Ref<GuildTabUI>(this)](const GuildSimpleResponse*, const GuildErrorResponse* error) {
            if (!self) return;
            // Unlocked before the error is looked at, because both outcomes must free the toggle.
            if (self->autoApproveToggle) self->autoApproveToggle->interactable = true;
            if (!error) return;
            log::Warning("[Guild] auto-approve failed: {}", error->error);
            // The toggle already shows the setting that was refused, so it goes back to the cached
            // one, without notifying, lest that count as another change.
            if (self->autoApproveToggle && self->_manager)
                self->autoApproveToggle->SetIsOnWithoutNotify(self->_manager->State().guild.autoApprove);
        });
}

void GuildTabUI::EditNotice() {
    if (!_manager || !_manager->HasGuild()) return;
    if (!noticeEditPanel) {
        log::Error("[Guild] GuildTabUI: noticeEditPanel is not assigned.");
        return;
    }
    const GuildInfo& guild = _manager->State().guild;
    noticeEditPanel->Open(guild.noticeTitle, guild.noticeBody);
}

void GuildTabUI::OpenRequests() {
    if (!requestsPanel) {
        log::Error("[Guild] GuildTabUI: requestsPanel is not assigned.");
        return;
    }
    requestsPanel->Open();
}

void GuildTabUI::OnRowActionsOpened(GuildMemberRowUI& row) {
    // The comparison keeps a row that reports twice from being closed by its own report.
    if (_openRow && _openRow.Get() != &row) _openRow->CloseActions();
    _openRow = &row;
}

void GuildTabUI::OnMemberAction(const GuildMemberInfo& member, GuildMemberAction action) {
    _openRow = {};
    const MemberActionText words = MemberActionWords(action);
    const std::string message = std::string(words.before) + member.name + words.after;
    // The id is copied because the popup may be answered well after the member reference has
    // stopped being valid.
    auto act = [self = Ref<GuildTabUI>(this), playerId = member.playerId, action] {
        if (!self || !self->_manager) return;
        // Only a refusal is reported; on success the callback does nothing.
        auto done = [self](const GuildMembersResponse*, const GuildErrorResponse* error) {
            if (!self || !error) return;
            log::Warning("[Guild] member action refused: {}", error->error);
            self->Inform(GuildJson::ErrorText(error));
        };
        GuildManager& manager = *self->_manager;
        switch (action) {
            case GuildMemberAction::Promote: manager.PromoteToElder(playerId, done); break;
            case GuildMemberAction::Demote: manager.DemoteToMember(playerId, done); break;
            case GuildMemberAction::Transfer: manager.TransferMaster(playerId, done); break;
            case GuildMemberAction::Kick: manager.KickMember(playerId, done); break;
        }
    };
    GuildConfirmPopupUI* popup = root ? root->ConfirmPopup() : nullptr;
    if (!popup) {
        log::Warning("[Guild] no confirm popup wired — acting without confirmation.");
        act();
        return;
    }
    // The popup now owns the action, and nothing reaches the manager until it is run.
    popup->Show(message, std::move(act), words.confirm);
}

void GuildTabUI::Inform(const std::string& message) {
    GuildPanelUI::Inform(root.Get(), message);
}

} // namespace ostras
