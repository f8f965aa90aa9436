/*
 * Keeps a local copy of the player's inbox and edits it only after the server has answered. Each
 * public operation starts a routine that sends the request, waits, changes the copy and its two
 * counts, and then raises OnMailChanged before calling the caller back. Claims run through
 * Settlement, which hands the reply to a function that applies balances and grants items. Since
 * other routines can change the list during a wait, mails are looked up by id afterwards and no
 * pointer or iterator is kept across one.
 */
#include "game/liveops/MailSystem.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "game/frame/GameTime.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"

namespace ostras {
namespace {

constexpr int64_t MAIL_TICKS_PER_HOUR = 3600 * DateTime::TICKS_PER_SECOND;

/// The server's word that the attachment was paid before, and not the 409 of a refused upload.
bool MailClaimedBefore(const HttpReply& reply) {
    if (reply.Status() != 409) return false;
    return ServerManager::RefusalError(reply.Text()) == MAIL_ALREADY_CLAIMED;
}

// These three reach the wallet as the absolute balances of the claim's reply. GrantAttachment
// skips them, or they would be counted a second time.
bool IsMailCurrency(std::string_view itemId) {
    return itemId == "gold" || itemId == "diamond" || itemId == "crystal";
}

std::string MailIdBody(int32_t mailId) {
    // Doubled braces print as single ones: mail 12 gives {"mailId":12}.
    return fmt::format(R"({{"mailId":{}}})", mailId);
}

} // namespace

// The same test picks the mails DeleteReadRoutine erases, and the two must stay alike. A read mail
// whose attachment is unclaimed does not count, so a gift is not deleted before it is taken.
bool MailSystem::HasDeletable() const {
    return std::ranges::any_of(
        _mails, [](const MailEntry& mail) { return (mail.is_read && !mail.HasReward()) || mail.is_claimed; });
}

// The pointer leads into _mails and is good only until a load or a deletion changes the list; keep
// the id, not the pointer.
const MailEntry* MailSystem::GetMail(int32_t mailId) const {
    auto found = std::ranges::find_if(_mails, [mailId](const MailEntry& mail) { return mail.id == mailId; });
    return found == _mails.end() ? nullptr : &*found;
}

int MailSystem::CountUnread() const {
    return static_cast<int>(std::ranges::count_if(_mails, [](const MailEntry& mail) { return !mail.is_read; }));
}

int MailSystem::CountClaimable() const {
    return static_cast<int>(
        std::ranges::count_if(_mails, [](const MailEntry& mail) { return mail.HasReward() && !mail.is_claimed; }));
}

// --- The inbox ---

void MailSystem::LoadInbox(std::function<void()> onDone) {
    // Queued before the loading test, so that a caller who joins a running load is called back
    // with the others.
    if (onDone) _waiting.push_back(std::move(onDone));
    if (_loading) return;
    // Set before the routine starts, so that a second call cannot start another load beside it.
    _loading = true;
    StartRoutine(LoadRoutine());
}

Routine MailSystem::LoadRoutine() {
    const HttpReply reply = co_await ServerManager::Send(
        {.method = HttpMethod::Get, .path = std::string(INBOX_PATH), .token = TokenUse::Current});
    // A failed request carries an empty message here; the log below takes the reply's own error in
    // that case and the parser's when the body could not be read.
    Result<MailInboxResponse> inbox =
        reply.Succeeded() ? json::Read<MailInboxResponse>(reply.Text()) : Result<MailInboxResponse>(Failure{""});
    if (inbox) {
        _mails = std::move(inbox->mails);
        // The counts are the server's own after a load, floored at 0; claim-all and deletion count
        // the list instead.
        _unreadCount = std::max(0, inbox->unreadCount);
        _claimableCount = std::max(0, inbox->claimableCount);
        OnMailChanged.Raise();
    } else {
        const std::string error = reply.Succeeded() ? inbox.error : reply.Error();
        log::Warning("[Mail] Load failed: {} {}\nBody: {}", reply.Status(), error, reply.Text());
    }
    _loading = false;
    // A callback may start the next load; it then waits for that one.
    std::vector<std::function<void()>> done = std::exchange(_waiting, {});
    // Walks the local vector: a callback that calls LoadInbox pushes into _waiting, which would
    // upset a loop over it. A failed load gets here too, so nobody is left waiting.
    for (const std::function<void()>& callback : done) callback();
}

// --- Reading ---

void MailSystem::MarkRead(int32_t mailId) {
    StartRoutine(MarkReadRoutine(mailId));
}

Routine MailSystem::MarkReadRoutine(int32_t mailId) {
    const HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                          .path = std::string(READ_PATH),
                                                          .body = MailIdBody(mailId),
                                                          .token = TokenUse::Current});
    if (!reply.Succeeded()) co_return;
    // Searched for only now, since a load may have replaced the list during the request.
    auto found = std::ranges::find_if(_mails, [mailId](const MailEntry& mail) { return mail.id == mailId; });
    // Opening a mail twice before the first answer sends two requests; the second answer finds it
    // read and must not lower the count again.
    if (found == _mails.end() || found->is_read) co_return;
    found->is_read = true;
    _unreadCount = std::max(0, _unreadCount - 1);
    OnMailChanged.Raise();
}

// --- Claims ---

void MailSystem::GrantAttachment(const std::string& itemId, int64_t quantity) {
    // Both claims call this while the reply is being applied, so that the items are already in the
    // stock when the settlement saves the record.
    if (quantity <= 0 || itemId.empty() || IsMailCurrency(itemId)) return;
    ItemManager* items = ItemManager::Instance.Get();
    if (!items) return;
    items->GrantById(itemId, quantity);
}

void MailSystem::SetClaimed(MailEntry& mail) {
    // Must come before the flags change, as it tests the old is_claimed. A second call on the same
    // mail leaves the count alone.
    if (!mail.is_claimed && mail.HasReward()) _claimableCount = std::max(0, _claimableCount - 1);
    mail.is_read = true;
    mail.is_claimed = true;
}

void MailSystem::ClaimReward(int32_t mailId, std::function<void(bool)> onResult) {
    StartRoutine(ClaimRoutine(mailId, std::move(onResult)));
}

Routine MailSystem::ClaimRoutine(int32_t mailId, std::function<void(bool)> onResult) {
    // Tells whether the function below ran to its end. It can be captured by reference because the
    // coroutine's frame lives on while it waits.
    bool applied = false;
    const HttpReply reply = co_await Settlement::Run(
        {.method = HttpMethod::Post, .path = std::string(CLAIM_PATH), .body = MailIdBody(mailId)},
        [this, mailId, &applied](const std::string& text) {
            Result<MailClaimResponse> claimed = json::Read<MailClaimResponse>(text);
            // Returning false leaves everything untouched. The balances are dereferenced on the
            // next line, so HasBalances has to be tested first.
            if (!claimed || !claimed->HasBalances()) return false;
            Settlement::ApplyBalances(*claimed->gold, *claimed->diamond, *claimed->crystal, CURRENCY_SOURCE);
            GrantAttachment(claimed->itemId, claimed->quantity);
            auto found = std::ranges::find_if(_mails, [mailId](const MailEntry& mail) { return mail.id == mailId; });
            // The attachment is granted even if the mail has left the list meanwhile, as the
            // server has paid it; only the marking needs the entry.
            if (found != _mails.end()) SetClaimed(*found);
            applied = true;
            return true;
        });
    if (!applied) {
        // Paid before, by an earlier claim whose reply came: the mail is claimed, and nothing is granted twice.
        auto found = std::ranges::find_if(_mails, [mailId](const MailEntry& mail) { return mail.id == mailId; });
        if (MailClaimedBefore(reply) && found != _mails.end() && !found->is_claimed) {
            SetClaimed(*found);
            OnMailChanged.Raise();
        }
        // The caller hears false for a mail paid before as well, because this claim brought
        // nothing.
        if (onResult) onResult(false);
        co_return;
    }
    // The settlement has saved and uploaded the record with the attachment in it.
    OnMailChanged.Raise();
    if (onResult) onResult(true);
}

void MailSystem::ClaimAll(std::function<void(int)> onResult) {
    StartRoutine(ClaimAllRoutine(std::move(onResult)));
}

Routine MailSystem::ClaimAllRoutine(std::function<void(int)> onResult) {
    // Exactly the mails the player sees as claimable, and no mail that reached the server since the last load.
    std::vector<int32_t> listed;
    // Stops at MAX_CLAIM_ALL_MAILS ids; claimable mails beyond that stay unclaimed and can go into
    // a later claim.
    for (const MailEntry& mail : _mails)
        if (mail.HasReward() && !mail.is_claimed && static_cast<int>(listed.size()) < MAX_CLAIM_ALL_MAILS)
            listed.push_back(mail.id);
    int claimed = 0;
    bool applied = false;
    // The ids travel in a header and the body is an empty object. The same list is captured by the
    // function, so the reply is held against what was asked and not against the list as it is by
    // then.
    co_await Settlement::Run({.method = HttpMethod::Post,
                              .path = std::string(CLAIM_ALL_PATH),
                              .body = "{}",
                              .headers = {{MAIL_IDS_HEADER, MailIdsText(listed)}}},
                             [this, &claimed, &applied, listed](const std::string& text) {
                                 Result<MailClaimAllResponse> read = json::Read<MailClaimAllResponse>(text);
                                 if (!read || !read->HasBalances()) return false;
                                 const MailClaimAllResponse& paid = *read;
                                 Settlement::ApplyBalances(*paid.gold, *paid.diamond, *paid.crystal, CURRENCY_SOURCE);
                                 for (MailEntry& mail : _mails) {
                                     const bool named = std::ranges::find(listed, mail.id) != listed.end();
                                     const bool settled =
                                         std::ranges::find(paid.claimedIds, mail.id) != paid.claimedIds.end();
                                     // A mail is granted if it was asked for, was paid and is not
                                     // yet claimed here. Asked for 4, 7 and 9 and told that 4, 9
                                     // and 12 were paid, the loop grants 4 and 9: 7 was not paid
                                     // and 12 not named. With both unclaimed in the list, onResult
                                     // hears 2.
                                     if (!named || !settled || mail.is_claimed) continue;
                                     GrantAttachment(mail.reward_item_id, mail.reward_quantity);
                                     SetClaimed(mail);
                                     ++claimed;
                                 }
                                 // Many mails may have become read and claimed at once, so both
                                 // counts are taken afresh from the list.
                                 _claimableCount = CountClaimable();
                                 _unreadCount = CountUnread();
                                 applied = true;
                                 return true;
                             });
    if (!applied) {
        if (onResult) onResult(0);
        co_return;
    }
    // The settlement has saved and uploaded the record with the attachments in it.
    OnMailChanged.Raise();
    if (onResult) onResult(claimed);
}

// --- Deleting ---

void MailSystem::DeleteAllRead(std::function<void(int)> onResult) {
    auto auth = CirrelAuthManager::Instance;
    // Without a login no request is sent, and onResult runs before this call returns.
    if (!auth || !auth->IsLoggedIn()) {
        if (onResult) onResult(0);
        return;
    }
    StartRoutine(DeleteReadRoutine(std::move(onResult)));
}

Routine MailSystem::DeleteReadRoutine(std::function<void(int)> onResult) {
    const HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                          .path = std::string(DELETE_READ_PATH),
                                                          .body = "{}",
                                                          .token = TokenUse::Fresh,
                                                          .timeoutSeconds = DELETE_TIMEOUT});
    // A success with an empty body is taken as a default response; it would otherwise fail to
    // parse and leave the deleted mails in the list.
    Result<DeleteReadResponse> read = reply.Succeeded()
                                          ? (reply.Text().empty() ? Result<DeleteReadResponse>(DeleteReadResponse{})
                                                                  : json::Read<DeleteReadResponse>(reply.Text()))
                                          : Result<DeleteReadResponse>(Failure{reply.Error()});
    if (!read) {
        log::Warning("[Mail] Delete failed: {}", read.error);
        if (onResult) onResult(0);
        co_return;
    }
    // The reply gives a number and no ids, so the mails to drop are found by the rule of
    // HasDeletable, applied to the list as it stands now.
    std::erase_if(_mails, [](const MailEntry& mail) { return (mail.is_read && !mail.HasReward()) || mail.is_claimed; });
    _unreadCount = CountUnread();
    _claimableCount = CountClaimable();
    OnMailChanged.Raise();
    if (onResult) onResult(read->deleted);
    log::Info("[Mail] Deleted {} read/claimed mails", read->deleted);
}

// --- Expiry ---

std::string MailSystem::FormatExpiry(const MailEntry& mail) const {
    return FormatExpiry(mail, GameTime::DeviceUtcNow());
}

std::string MailSystem::FormatExpiry(const MailEntry& mail, DateTime now) {
    std::optional<DateTime> created = DateTime::ParseIso8601(mail.created_at);
    // No time or an unreadable one gives an empty line, which the panel hides.
    if (mail.created_at.empty() || !created) return {};
    // The lifetime is asked for with the mail's present flags but runs from its creation, not from
    // the moment it was read or claimed.
    const int days = MailLifetimeDays(mail.mail_type, mail.HasReward(), mail.is_read, mail.is_claimed);
    const int64_t left = created->AddDays(days).Ticks() - now.Ticks();
    if (mail.is_claimed) {
        if (left <= 0) return "Claimed.";
        return fmt::format("Claimed. Auto-delete in {}d.", left / DateTime::TICKS_PER_DAY);
    }
    // Whole units, rounded down: 3 days and 5 hours left gives "Expires: 3d", and 90 minutes gives
    // "Expires: 1h". The limits are strict, so exactly one day reads "Expires: 24h" and exactly
    // one hour "Expiring soon!".
    if (left > DateTime::TICKS_PER_DAY) return fmt::format("Expires: {}d", left / DateTime::TICKS_PER_DAY);
    if (left > MAIL_TICKS_PER_HOUR) return fmt::format("Expires: {}h", left / MAIL_TICKS_PER_HOUR);
    if (left > 0) return "Expiring soon!";
    return {};
}

} // namespace ostras
