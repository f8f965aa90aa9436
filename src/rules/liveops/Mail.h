#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// The mailbox the server keeps for each player: system messages, gifts and compensation, each with one item
/// attached at most. The inbox's keys are written as the server has always sent them (`mail_type`, `is_read`), the
/// replies' as every other reply of ours.
///
/// A mail lives for a while and then goes by itself: a mail without an attachment 30 days while unread and 7 once
/// read, one with an attachment 60 days (compensation 90) until it is claimed, and a claimed one 7 days, each counted
/// from when it was sent. Client and server count it alike, so that the expiry line the panel shows is the one the
/// server keeps to.
namespace ostras {

/// Claim-all names the mails the player saw as claimable, so that a mail that came since is not claimed unseen.
inline constexpr const char* MAIL_IDS_HEADER = "Ostras-Mail-Ids";
/// More ids than this in the header is a malformed request.
inline constexpr int MAX_CLAIM_ALL_MAILS = 500;

/// The error of the 409 that refuses a claim of an attachment paid before; the upload a claim makes first may meet
/// a 409 of its own, which this text tells apart.
inline constexpr std::string_view MAIL_ALREADY_CLAIMED = "this mail's attachment was claimed already";

/// The kind of mail whose attachment waits longer.
inline constexpr std::string_view COMPENSATION_MAIL = "compensation";

/// One mail as the inbox lists it.
struct MailEntry {
    int32_t id = 0;
    std::string mail_type;
    std::string title;
    std::string body;
    /// Empty: no attachment.
    std::string reward_item_id;
    int32_t reward_quantity = 0;
    bool is_read = false;
    bool is_claimed = false;
    /// ISO 8601, UTC.
    std::string created_at;

    bool HasReward() const { return !reward_item_id.empty(); }

    JSON_FIELDS(id, mail_type, title, body, reward_item_id, reward_quantity, is_read, is_claimed, created_at)
    bool operator==(const MailEntry&) const = default;
};

/// GET "/mail/inbox": the mails newest first, with the counts of those unread and of those still to claim.
struct MailInboxResponse {
    std::vector<MailEntry> mails;
    int32_t unreadCount = 0;
    int32_t claimableCount = 0;
    JSON_FIELDS(mails, unreadCount, claimableCount)
};

/// The body of POST "/mail/read" and "/mail/claim".
struct MailIdRequest {
    int32_t mailId = 0;
    JSON_FIELDS(mailId)
};

/// POST "/mail/claim": the attachment paid, and the wallet's balances after it. The server always sends all three
/// balances; a reply that lacks one is no reply, since reading it as 0 would empty the wallet.
struct MailClaimResponse {
    std::string itemId;
    int64_t quantity = 0;
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;

    bool HasBalances() const { return gold && diamond && crystal; }

    JSON_FIELDS(itemId, quantity, gold, diamond, crystal)
};

/// POST "/mail/claim-all": how many of the named mails were paid and which, and the wallet's balances after them,
/// all three always.
struct MailClaimAllResponse {
    int32_t claimed = 0;
    std::vector<int32_t> claimedIds;
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;

    bool HasBalances() const { return gold && diamond && crystal; }

    JSON_FIELDS(claimed, claimedIds, gold, diamond, crystal)
};

/// POST "/mail/delete-read".
struct DeleteReadResponse {
    int32_t deleted = 0;
    JSON_FIELDS(deleted)
};

/// POST "/mail/grant-daily-pass": the mails the player's lifetime passes sent today, 0 when they had been sent.
struct DailyPassGrantResponse {
    int32_t granted = 0;
    JSON_FIELDS(granted)
};

/// How many days after it was sent a mail goes, as it stands now.
int MailLifetimeDays(std::string_view mailType, bool hasReward, bool read, bool claimed);

/// "3,5,9", the ids of MAIL_IDS_HEADER.
std::string MailIdsText(const std::vector<int32_t>& ids);
/// The ids of the header, in its order, duplicates dropped; nothing for a text that is not a list of positive ids
/// or names more than MAX_CLAIM_ALL_MAILS. An empty text is an empty list.
std::optional<std::vector<int32_t>> ParseMailIds(std::string_view text);

/// A gift the server mails on its own: one a game day for each lifetime pass the player holds, one a game day
/// while a monthly pass runs, or one a game day for everyone.
struct MailGift {
    /// The pass that earns it; empty for a gift to everyone.
    std::string passId;
    /// Names the gift in the daily key that keeps it to one a day; a pass's gift is named by its pass.
    std::string name;
    std::string title;
    std::string body;
    std::string itemId;
    int32_t quantity = 0;
    JSON_FIELDS(passId, name, title, body, itemId, quantity)
};

/// content/liveops/mail.json.
struct MailGifts {
    /// Sent when the game asks, for each lifetime pass held in the stored record.
    std::vector<MailGift> lifetimePasses;
    /// Sent when the inbox is opened, while the server's monthly pass runs.
    std::vector<MailGift> monthlyPasses;
    /// Sent when the inbox is opened, to everyone.
    std::vector<MailGift> everyone;
    JSON_FIELDS(lifetimePasses, monthlyPasses, everyone)
};

} // namespace ostras
