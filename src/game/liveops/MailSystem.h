#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/liveops/Mail.h"

/// The player's mailbox, mirrored from the server: system messages, gifts and compensation, some with an item
/// attached. It marks mails read, claims one attachment or all of them, deletes what was read and claimed, keeps the
/// unread and claimable counts that light the play screen's mail dot, and writes each mail's expiry line.
///
/// The server pays every claim. A claim goes through the settlement routine, so that its absolute balances keep the
/// gold farmed while it was on its way; what it attached, other than the wallet's own currencies, is put in the item
/// stock here. Claim-all names the mails it shows as claimable, and the server pays those and no mail that came
/// since, so that nothing is paid that the player has not seen, nor granted that the server did not pay.
///
/// Only a load replaces the list; every other operation edits the copy. One load runs at a time: a caller who asks
/// while one runs is called back when it ends.
namespace ostras {

class MailSystem : public Component {
public:
    using MailEntry = ostras::MailEntry;
    using MailInboxResponse = ostras::MailInboxResponse;
    using MailClaimResponse = ostras::MailClaimResponse;
    using MailClaimAllResponse = ostras::MailClaimAllResponse;
    using DeleteReadResponse = ostras::DeleteReadResponse;

    static constexpr std::string_view INBOX_PATH = "/mail/inbox";
    static constexpr std::string_view READ_PATH = "/mail/read";
    static constexpr std::string_view CLAIM_PATH = "/mail/claim";
    static constexpr std::string_view CLAIM_ALL_PATH = "/mail/claim-all";
    static constexpr std::string_view DELETE_READ_PATH = "/mail/delete-read";
    static constexpr double DELETE_TIMEOUT = 10.0;
    /// What the wallet is told a claim's balances came from.
    static constexpr std::string_view CURRENCY_SOURCE = "Mail claim";

    /// Set when the component is created; a later one takes it over.
    static inline Ref<MailSystem> Instance;

    /// After the list or the counts changed.
    Event<> OnMailChanged;

    const std::vector<MailEntry>& Mails() const { return _mails; }
    int UnreadCount() const { return _unreadCount; }
    int ClaimableCount() const { return _claimableCount; }
    bool HasUnread() const { return _unreadCount > 0; }
    bool HasClaimable() const { return _claimableCount > 0; }
    /// Some mail is read and has nothing attached, or is claimed.
    bool HasDeletable() const;
    bool IsLoading() const { return _loading; }

    /// Reloads the inbox; `onDone` runs when the load ends, however it ends.
    void LoadInbox(std::function<void()> onDone = {});
    /// Tells the server the mail was opened.
    void MarkRead(int32_t mailId);
    void ClaimReward(int32_t mailId, std::function<void(bool)> onResult = {});
    /// Claims every attachment the list shows unclaimed; `onResult` hears how many the server paid.
    void ClaimAll(std::function<void(int)> onResult = {});
    /// Deletes the read mails without attachment and the claimed ones; `onResult` hears how many the server deleted.
    void DeleteAllRead(std::function<void(int)> onResult = {});

    /// The first mail of the list with that id, or null.
    const MailEntry* GetMail(int32_t mailId) const;
    /// "Expires: 3d", "Claimed. Auto-delete in 2d.", ...: empty when there is nothing to say, at the device's UTC now.
    std::string FormatExpiry(const MailEntry& mail) const;
    static std::string FormatExpiry(const MailEntry& mail, DateTime now);

    /// Puts an attachment in the item stock: the catalogue's items by their category, in portions of at most
    /// 2,147,483,647, any other id as it is. The wallet's currencies come as balances and are passed over.
    static void GrantAttachment(const std::string& itemId, int64_t quantity);

private:
    void OnCreate() override { Instance = this; }

    Routine LoadRoutine();
    Routine MarkReadRoutine(int32_t mailId);
    Routine ClaimRoutine(int32_t mailId, std::function<void(bool)> onResult);
    Routine ClaimAllRoutine(std::function<void(int)> onResult);
    Routine DeleteReadRoutine(std::function<void(int)> onResult);

    void SetClaimed(MailEntry& mail);
    int CountUnread() const;
    int CountClaimable() const;

    std::vector<MailEntry> _mails;
    int _unreadCount = 0;
    int _claimableCount = 0;
    bool _loading = false;
    std::vector<std::function<void()>> _waiting;
};

} // namespace ostras
