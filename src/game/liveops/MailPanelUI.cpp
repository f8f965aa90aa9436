/*
 * Draws the mailbox from the mail system's list and turns presses into requests to it. While
 * enabled, the panel listens to OnMailChanged and redraws the list, the detail and the two bulk
 * buttons on each change. Open starts a load and keeps the list invisible until it ends, then
 * selects the first mail. The only state of the mailbox kept here is the chosen mail's id, which
 * is looked up again at each draw, so a mail that has left the list simply clears the detail.
 */
#include "game/liveops/MailPanelUI.h"

#include <array>
#include <utility>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/liveops/MailSystem.h"

namespace ostras {
namespace {

// The array's size is written out, so it has to be raised along with a new entry: one too many
// does not compile, and one too few leaves an empty pair at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> MAIL_ITEM_NAMES{{
    {"gold", "Gold"},
    {"diamond", "Diamond"},
    {"crystal", "Crystal"},
    {"skill_fragment", "Skill Fragment"},
    {"skill_book", "Skill Book"},
    {"reforge_stone", "Reforge Stone"},
    {"divine_soul", "Divine Soul"},
    {"summon_ticket", "Summon Ticket"},
    {"arena_ticket", "Arena Ticket"},
    {"universal_dungeon_ticket", "Challenge Ticket (All)"},
    {"dungeon_lifetime_pass", "Dungeon Pass"},
    {"arena_lifetime_pass", "Arena Pass"},
    {"soul_lifetime_pass", "Soul Pass"},
    {"gacha_lifetime_pass", "Gacha Lifetime Pass"},
    {"gacha_monthly_pass", "Gacha Monthly Pass"},
    {"blessing_monthly_pass", "Blessing Monthly Pass"},
}};

/// The server's words, as it wrote them.
void PutMailWords(Text* text, std::string_view words) {
    if (!text) return;
    // Set at each write, since the text comes from the layout or a row template, which may have
    // markup on.
    text->style.markup = false;
    text->SetText(words);
}

void PutMailWords(const Ref<Text>& text, std::string_view words) {
    PutMailWords(text.Get(), words);
}

} // namespace

std::string MailPanelUI::GetItemDisplayName(std::string_view itemId) {
    for (const auto& [id, name] : MAIL_ITEM_NAMES)
        if (id == itemId) return std::string(name);
    return std::string(itemId);
}

// The buttons are subscribed to once, here; the mail system is subscribed to in Bind, because it
// can be replaced and the panel lets go of it when disabled.
void MailPanelUI::OnStart() {
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (claimButton) claimButton->OnClick.Subscribe(this, [this] { OnClaimPressed(); });
    if (claimAllButton) claimAllButton->OnClick.Subscribe(this, [this] { OnClaimAllPressed(); });
    if (deleteAllReadButton) deleteAllReadButton->OnClick.Subscribe(this, [this] { OnDeleteAllReadPressed(); });
    SetShown(loadingIndicator, false);
}

void MailPanelUI::OnEnable() {
    Bind();
}

void MailPanelUI::OnDisable() {
    if (_mail) _mail->OnMailChanged.UnsubscribeAll(*this);
}

void MailPanelUI::Bind() {
    // Listened to afresh each time, since a disabled panel has let go of the system it still names.
    if (_mail) _mail->OnMailChanged.UnsubscribeAll(*this);
    _mail = MailSystem::Instance;
    // A panel that is not active only notes the system here; OnEnable calls Bind again and
    // subscribes then. Having dropped the old subscription first, repeated calls leave one Refresh
    // per change, not several.
    if (_mail && IsActiveAndEnabled()) _mail->OnMailChanged.Subscribe(this, [this] { Refresh(); });
}

bool MailPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void MailPanelUI::Open() {
    Bind();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    // The former choice is dropped before the load, so that the redraw a successful load raises
    // does not show the old mail again.
    _selectedMailId = -1;
    ClearDetail();
    SetListVisible(false);
    SetShown(emptyNote, false);
    if (!_mail) return;
    SetShown(loadingIndicator, true);
    // The panel may be destroyed before the load ends, so the callback holds a Ref and tests it
    // instead of capturing this. It runs after a failed load too, and then shows the list as it
    // was before.
    _mail->LoadInbox([panelRef = Ref<MailPanelUI>(this)] {
        if (!panelRef) return;
        SetShown(panelRef->loadingIndicator, false);
        panelRef->Refresh();
        // This selects through SelectMail, so opening the mailbox also reports the first mail as
        // read if it was unread.
        panelRef->SelectFirstMail();
        panelRef->SetListVisible(true);
    });
}

void MailPanelUI::Close() {
    SetShown(panel, false);
}

// Hides the rows by opacity and leaves the container active, so they can be rebuilt unseen. An
// invisible row would still take a press, hence touches are switched off with it. The group is
// added on first use.
void MailPanelUI::SetListVisible(bool visible) {
    if (!mailListContainer) return;
    OpacityGroup* group = mailListContainer->Get<OpacityGroup>();
    if (!group) group = &mailListContainer->Add<OpacityGroup>();
    group->opacity = visible ? 1.0f : 0.0f;
    group->blocksTouches = visible;
    group->interactable = visible;
}

void MailPanelUI::Refresh() {
    RebuildList();
    DrawDetail();
    SetUsable(claimAllButton, _mail && _mail->HasClaimable());
    SetUsable(deleteAllReadButton, _mail && _mail->HasDeletable());
}

void MailPanelUI::RebuildList() {
    if (!mailListContainer || !mailRowTemplate || !_mail) return;
    Object& container = *mailListContainer;
    // The rows there are drawn again, so that a finger on one as the list changes still lands on a row.
    std::vector<Object*> rows;
    // A destroyed row can still be among the children for a while; reusing one would put a mail on
    // a row about to vanish.
    for (int i = 0; i < container.ChildCount(); ++i)
        if (!container.Child(i).IsDoomed()) rows.push_back(&container.Child(i));
    const std::vector<MailEntry>& mails = _mail->Mails();
    // With 5 rows and 3 mails, rows 3 and 4 are destroyed and rows 0 to 2 redrawn; with 3 rows and
    // 5 mails, the template makes two more below.
    for (size_t i = mails.size(); i < rows.size(); ++i) Destroy(*rows[i]);
    for (size_t i = 0; i < mails.size(); ++i) {
        const MailEntry& mail = mails[i];
        Object& row = i < rows.size() ? *rows[i] : mailRowTemplate(container);
        PutMailWords(row.FindChild<Text>("MailTitle"), mail.title);
        if (Text* tag = row.FindChild<Text>("ClaimableTag")) {
            const bool claimable = mail.HasReward() && !mail.is_claimed;
            tag->SetText(claimable ? CLAIMABLE_TAG : "");
            SetShown(&tag->Owner(), claimable);
        }
        SetShown(row.Find("UnreadDot"), !mail.is_read);
        if (Image* face = row.Get<Image>())
            face->color = mail.id == _selectedMailId ? selectedColor : mail.is_read ? readColor : unreadColor;
        if (Button* button = row.Get<Button>()) {
            // The id is copied because the handler outlives this loop, and the mail it refers to
            // can move or go when the list changes.
            const int32_t id = mail.id;
            // A reused row still carries the handler of the mail it showed before; without this,
            // one press would select both.
            button->OnClick.UnsubscribeAll(*this);
            button->OnClick.Subscribe(this, [this, id] { SelectMail(id); });
        }
    }
    SetShown(emptyNote, _mail->Mails().empty());
}

// The choice is stored before anything is drawn, as both DrawDetail and RebuildList read it.
// MarkRead only changes the mail once the server has answered, so the row keeps its unread dot
// here and loses it in the redraw that OnMailChanged brings.
void MailPanelUI::SelectMail(int32_t mailId) {
    _selectedMailId = mailId;
    const MailEntry* mail = _mail ? _mail->GetMail(mailId) : nullptr;
    if (!mail) {
        ClearDetail();
        return;
    }
    if (!mail->is_read) _mail->MarkRead(mailId);
    DrawDetail();
    RebuildList();
}

void MailPanelUI::SelectFirstMail() {
    if (!_mail || _mail->Mails().empty()) {
        _selectedMailId = -1;
        ClearDetail();
        return;
    }
    SelectMail(_mail->Mails().front().id);
}

void MailPanelUI::ClearDetail() {
    PutMailWords(detailTitle, "");
    SetShown(detailHead, false);
    PutMailWords(detailBody, NO_MAIL_SELECTED);
    SetShown(rewardGroup, false);
    if (claimButton) SetShown(&claimButton->Owner(), false);
    if (expiryText) SetShown(&expiryText->Owner(), false);
}

void MailPanelUI::DrawDetail() {
    // Past the null test below, _mail is known to be set as well, which the expiry line relies on.
    const MailEntry* mail = _mail ? _mail->GetMail(_selectedMailId) : nullptr;
    if (!mail) {
        ClearDetail();
        return;
    }
    PutMailWords(detailTitle, mail->title);
    SetShown(detailHead, true);
    PutMailWords(detailBody, mail->body);
    if (detailScroll) detailScroll->ScrollToStart();
    SetShown(rewardGroup, mail->HasReward());
    if (mail->HasReward()) {
        if (rewardName) rewardName->SetText(GetItemDisplayName(mail->reward_item_id));
        if (rewardQuantity) rewardQuantity->SetText(fmt::format("x{}", mail->reward_quantity));
        if (rewardIcon) {
            for (const RewardIconEntry& entry : rewardIcons) {
                if (entry.itemId != mail->reward_item_id) continue;
                rewardIcon->SetIcon(entry.icon);
                break;
            }
        }
    }
    if (claimButton) {
        SetShown(&claimButton->Owner(), mail->HasReward());
        claimButton->interactable = !mail->is_claimed;
    }
    if (claimButtonText) claimButtonText->SetText(mail->is_claimed ? "Claimed" : "Claim");
    if (expiryText) {
        const std::string expiry = _mail->FormatExpiry(*mail);
        expiryText->SetText(expiry);
        // An empty line means there is nothing to say, for instance when the creation time cannot
        // be read, so the text's object is hidden.
        SetShown(&expiryText->Owner(), !expiry.empty());
    }
}

void MailPanelUI::OnClaimPressed() {
    // -1 stands for no chosen mail.
    if (!_mail || _selectedMailId < 0) return;
    SetUsable(claimButton, false);
    _mail->ClaimReward(_selectedMailId);
}

void MailPanelUI::OnClaimAllPressed() {
    if (!_mail) return;
    SetUsable(claimAllButton, false);
    _mail->ClaimAll();
}

void MailPanelUI::OnDeleteAllReadPressed() {
    if (!_mail) return;
    // Disabled before the call, because DeleteAllRead can answer at once, when nobody is logged
    // in, and the callback's setting must be the last one.
    SetUsable(deleteAllReadButton, false);
    _mail->DeleteAllRead([panelRef = Ref<MailPanelUI>(this)](int) {
        if (!panelRef) return;
        // A failed deletion raises no OnMailChanged, so the callback itself redraws the list and
        // enables the button again if something is still deletable.
        panelRef->RebuildList();
        SetUsable(panelRef->deleteAllReadButton, panelRef->_mail && panelRef->_mail->HasDeletable());
    });
}

} // namespace ostras
