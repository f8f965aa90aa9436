/*
 * Keeps the player's mails as rows of mails and their payouts as rows of mail_claims, and answers
 * the mailbox requests from the two. The inbox, the read mark and both claims look mails up
 * through LiveMails, so a deleted or outlived mail is gone for all of them alike. A claim books
 * its row and answers with the stored record's balances plus the attachment; the record itself is
 * not written here. Gifts are simply sent again on each request, and the gift key turns the
 * repeats down.
 */
#include "server/liveops/MailPaths.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/Format.h"
#include "base/Numbers.h"
#include "rules/frame/Bodies.h"
#include "rules/liveops/Mail.h"
#include "server/frame/FramePaths.h"
#include "server/items/ItemPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr int64_t MAIL_SECONDS_PER_DAY = 86'400;

/// A mail as it is stored, with whether its attachment was claimed.
struct MailRow {
    MailEntry entry;
    // Unix seconds, kept beside the entry's ISO text so that MailExpired can calculate with them.
    int64_t createdAt = 0;
};

/// The wallet's three balances, as the stored record has them.
struct MailWallet {
    int64_t gold = 0;
    int64_t diamond = 0;
    int64_t crystal = 0;

    /// A currency attachment arrives in the balances; anything else leaves them.
    void Add(std::string_view itemId, int64_t quantity) {
        // An item id that matches none of the three, the empty one included, changes nothing here;
        // the client learns of such an item from the reply's item id or claimed ids.
        if (itemId == "gold") gold = SaturatingAdd(gold, quantity);
        if (itemId == "diamond") diamond = SaturatingAdd(diamond, quantity);
        if (itemId == "crystal") crystal = SaturatingAdd(crystal, quantity);
    }
};

// None both when the player has no save and when its text does not parse; the callers treat the
// two alike.
std::optional<json::Value> MailStoredRecord(SQLite::Database& db, std::string_view uid) {
    std::optional<std::string> text = StoredSaveText(db, uid);
    if (!text) return std::nullopt;
    Result<json::Value> parsed = json::Parse(*text);
    if (!parsed) return std::nullopt;
    return *std::move(parsed);
}

/// The settlement's upload has just stored the record, so its wallet is the one the client holds.
MailWallet MailWalletOf(SQLite::Database& db, std::string_view uid) {
    std::optional<json::Value> record = MailStoredRecord(db, uid);
    // Without a readable record the balances start at zero, so the reply to a claim then shows the
    // attachment alone.
    if (!record) return {};
    return {.gold = (*record)["gold"].AsInt64().value_or(0),
            .diamond = (*record)["diamond"].AsInt64().value_or(0),
            .crystal = (*record)["crystal"].AsInt64().value_or(0)};
}

bool MailExpired(const MailRow& mail, DateTime now) {
    const MailEntry& entry = mail.entry;
    // The lifetime follows from the mail's present state, so reading or claiming a mail can change
    // the moment it goes.
    const int days = MailLifetimeDays(entry.mail_type, entry.HasReward(), entry.is_read, entry.is_claimed);
    // The last second is excluded: with a lifetime of 7 days, a mail created at second 1,000 is
    // gone from second 605,800 on.
    return now.UnixSeconds() >= SaturatingAdd(mail.createdAt, days * MAIL_SECONDS_PER_DAY);
}

/// The player's mails that have been neither deleted nor outlived, newest first; only `onlyId` when given.
std::vector<MailRow> LiveMails(SQLite::Database& db, std::string_view uid, DateTime now,
                               std::optional<int32_t> onlyId = std::nullopt) {
    // The left join keeps unclaimed mails in the result, with a null c.mail_id that column 7
    // reports as 0. The id is bound twice: when it is null the first test lets the whole mailbox
    // through, otherwise only that one mail can match.
    SQLite::Statement rows = sql::Query(db,
                                        "SELECT m.id, m.mail_type, m.title, m.body, m.reward_item_id, "
                                        "m.reward_quantity, m.read_at IS NOT NULL, c.mail_id IS NOT NULL, m.created_at "
                                        "FROM mails m LEFT JOIN mail_claims c ON c.mail_id = m.id "
                                        "WHERE m.uid = ? AND m.deleted_at IS NULL AND (? IS NULL OR m.id = ?) "
                                        "ORDER BY m.id DESC",
                                        uid, onlyId, onlyId);
    std::vector<MailRow> mails;
    while (rows.executeStep()) {
        MailRow mail;
        mail.entry.id = rows.getColumn(0).getInt();
        mail.entry.mail_type = rows.getColumn(1).getString();
        mail.entry.title = rows.getColumn(2).getString();
        mail.entry.body = rows.getColumn(3).getString();
        mail.entry.reward_item_id = rows.getColumn(4).getString();
        mail.entry.reward_quantity = rows.getColumn(5).getInt();
        mail.entry.is_read = rows.getColumn(6).getInt() != 0;
        mail.entry.is_claimed = rows.getColumn(7).getInt() != 0;
        mail.createdAt = rows.getColumn(8).getInt64();
        mail.entry.created_at = DateTime::FromUnixSeconds(mail.createdAt).ToIso8601();
        // Expiry is tested here rather than in the query because it depends on MailLifetimeDays.
        // It reads the type, the reward, both flags and createdAt, so these must be filled in
        // before.
        if (!MailExpired(mail, now)) mails.push_back(std::move(mail));
    }
    return mails;
}

// None for an id that is unknown, deleted, outlived or another player's; callers cannot tell these
// cases apart.
std::optional<MailRow> LiveMail(SQLite::Database& db, std::string_view uid, int32_t id, DateTime now) {
    std::vector<MailRow> found = LiveMails(db, uid, now, id);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// The key joins the gift's name and the game day, as in "welcome 2031-03-02", so the same gift
// becomes sendable again when the game day turns. A gift renamed during the day gets a new key and
// can go out once more.
NewMail GiftMail(const MailGift& gift, DateTime now) {
    return {.mailType = "gift",
            .title = gift.title,
            .body = gift.body,
            .itemId = gift.itemId,
            .quantity = gift.quantity,
            .giftKey = fmt::format("{} {}", gift.name, MailGameDayOf(now))};
}

/// Today's gifts to everyone, and to the holders of each monthly pass that runs.
void SendDueGifts(Call& call) {
    // This runs at each opening of the inbox. From the second opening of a game day on, SendMail
    // finds the keys taken and adds nothing.
    const MailGifts& gifts = call.server.tables.mailGifts;
    for (const MailGift& gift : gifts.everyone) SendMail(call.db, call.uid, GiftMail(gift, call.now), call.now);
    if (gifts.monthlyPasses.empty()) return;
    const std::vector<PassEntry> running = RunningPasses(call.db, call.uid, call.now);
    for (const MailGift& gift : gifts.monthlyPasses) {
        auto runs = std::ranges::any_of(running, [&gift](const PassEntry& pass) { return pass.passId == gift.passId; });
        if (runs) SendMail(call.db, call.uid, GiftMail(gift, call.now), call.now);
    }
}

// Checks nothing itself: the caller must have just found the mail live, with a reward and
// unclaimed. The settlement stored with the row is what MailDeleteRead later looks at to learn
// whether the claim was kept.
void MarkMailClaimed(Call& call, int32_t mailId) {
    sql::Run(call.db, "INSERT INTO mail_claims (mail_id, uid, settlement, at) VALUES (?, ?, ?, ?)", mailId, call.uid,
             call.settlement, call.now.UnixSeconds());
    // Claiming also counts as reading, but a mail read earlier keeps its first read time.
    sql::Run(call.db, "UPDATE mails SET read_at = ? WHERE id = ? AND read_at IS NULL", call.now.UnixSeconds(), mailId);
}

Answer<MailInboxResponse> MailInbox(Call& call) {
    MailInboxResponse reply;
    if (call.uid.empty()) return reply;
    // Sending comes before listing, or today's gifts would appear only at the next opening.
    SendDueGifts(call);
    for (MailRow& mail : LiveMails(call.db, call.uid, call.now)) {
        // Both counts are taken before the entry is moved into the reply, which leaves the row's
        // strings unspecified.
        if (!mail.entry.is_read) ++reply.unreadCount;
        if (mail.entry.HasReward() && !mail.entry.is_claimed) ++reply.claimableCount;
        reply.mails.push_back(std::move(mail.entry));
    }
    return reply;
}

Answer<EmptyBody> MailRead(Call& call, const MailIdRequest& request) {
    if (call.uid.empty() || !LiveMail(call.db, call.uid, request.mailId, call.now))
        return Refusal::Error(404, "No such mail");
    // Reading a mail again changes no row and is still answered with success.
    sql::Run(call.db, "UPDATE mails SET read_at = ? WHERE id = ? AND uid = ? AND read_at IS NULL",
             call.now.UnixSeconds(), request.mailId, call.uid);
    return EmptyBody{};
}

/// A settlement: pays the attachment of one of the player's mails, once.
Answer<MailClaimResponse> MailClaim(Call& call, const MailIdRequest& request) {
    std::optional<MailRow> mail = LiveMail(call.db, call.uid, request.mailId, call.now);
    if (!mail) return Refusal::Error(404, "No such mail");
    if (!mail->entry.HasReward()) return Refusal::Error(400, "This mail has nothing to claim");
    if (mail->entry.is_claimed) return Refusal::Error(409, MAIL_ALREADY_CLAIMED);
    MarkMailClaimed(call, mail->entry.id);
    MailWallet wallet = MailWalletOf(call.db, call.uid);
    wallet.Add(mail->entry.reward_item_id, mail->entry.reward_quantity);
    return MailClaimResponse{.itemId = mail->entry.reward_item_id,
                             .quantity = mail->entry.reward_quantity,
                             .gold = wallet.gold,
                             .diamond = wallet.diamond,
                             .crystal = wallet.crystal};
}

/// A settlement: pays the attachments of the mails the header names, those the player saw, and no other. A named
/// mail that is gone, claimed already or not the player's is passed over.
Answer<MailClaimAllResponse> MailClaimAll(Call& call, const EmptyBody&) {
    // The list is checked as a whole before the loop, so a refusal here has claimed nothing.
    std::optional<std::vector<int32_t>> named = ParseMailIds(call.request.Header(MAIL_IDS_HEADER));
    if (!named)
        return Refusal::Error(400, fmt::format("{} must list at most {} mail ids, separated by commas", MAIL_IDS_HEADER,
                                               MAX_CLAIM_ALL_MAILS));
    MailClaimAllResponse reply;
    // The wallet is read once and carried through the loop. The stored record does not change in
    // between, so reading it again for each mail would drop the earlier additions: 100 gold with
    // mails of 50 and 30 must end at 180.
    MailWallet wallet = MailWalletOf(call.db, call.uid);
    for (int32_t id : *named) {
        // Each id is looked up afresh, after the claims before it were booked. An id named twice
        // therefore finds its own claim row the second time and is skipped.
        std::optional<MailRow> mail = LiveMail(call.db, call.uid, id, call.now);
        if (!mail || !mail->entry.HasReward() || mail->entry.is_claimed) continue;
        MarkMailClaimed(call, id);
        wallet.Add(mail->entry.reward_item_id, mail->entry.reward_quantity);
        reply.claimedIds.push_back(id);
    }
    reply.claimed = static_cast<int32_t>(reply.claimedIds.size());
    reply.gold = wallet.gold;
    reply.diamond = wallet.diamond;
    reply.crystal = wallet.crystal;
    return reply;
}

/// Deletes the read mails without attachment and the claimed ones. A claim whose settlement no upload has followed
/// yet may still be lost, and its mail come back claimable, so that mail stays until the claim is kept.
Answer<DeleteReadResponse> MailDeleteRead(Call& call, const EmptyBody&) {
    if (call.uid.empty()) return DeleteReadResponse{};
    // The rows are only marked, not removed, so a deleted gift still holds its key and is not sent
    // again the same day. The empty reward_item_id is what SendMail stores for a mail without
    // attachment. The left join keeps claims that have no settlement, which count as kept.
    const int deleted = sql::Run(call.db,
                                 "UPDATE mails SET deleted_at = ? WHERE uid = ? AND deleted_at IS NULL AND "
                                 "((reward_item_id = '' AND read_at IS NOT NULL) OR id IN (SELECT c.mail_id FROM "
                                 "mail_claims c LEFT JOIN settlements s ON s.id = c.settlement WHERE c.uid = ? AND "
                                 "(c.settlement IS NULL OR s.state = 'kept')))",
                                 call.now.UnixSeconds(), call.uid, call.uid);
    return DeleteReadResponse{.deleted = deleted};
}

/// Today's gift of each lifetime pass in the stored record, once a game day however often the game asks.
Answer<DailyPassGrantResponse> MailGrantDailyPass(Call& call, const EmptyBody&) {
    DailyPassGrantResponse reply;
    if (call.uid.empty()) return reply;
    std::optional<json::Value> record = MailStoredRecord(call.db, call.uid);
    if (!record) return reply;
    for (const MailGift& gift : call.server.tables.mailGifts.lifetimePasses) {
        if (StoredItemCount(*record, gift.passId) < 1) continue;
        // Only mails actually added are counted, so asking again on the same game day gives 0.
        if (SendMail(call.db, call.uid, GiftMail(gift, call.now), call.now)) ++reply.granted;
    }
    return reply;
}

} // namespace

// At 08:59 UTC on 2 March this still gives 1 March, and from 09:00 on it gives 2 March.
std::string MailGameDayOf(DateTime utc) {
    return format::Date(utc.AddSeconds(-9.0 * 3600.0), "yyyy-MM-dd");
}

bool SendMail(SQLite::Database& db, std::string_view uid, const NewMail& mail, DateTime now) {
    // An empty key is stored as null, because SQLite treats nulls in a unique index as distinct; a
    // stored empty string would make mails without a key collide with each other.
    const std::optional<std::string_view> key =
        mail.giftKey.empty() ? std::nullopt : std::optional<std::string_view>(mail.giftKey);
    // An insert ignored for a taken key changes no row, and that zero becomes the false result.
    return sql::Run(db,
                    "INSERT OR IGNORE INTO mails (uid, mail_type, title, body, reward_item_id, reward_quantity, "
                    "gift_key, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    uid, mail.mailType, mail.title, mail.body, mail.itemId, mail.itemId.empty() ? 0 : mail.quantity,
                    key, now.UnixSeconds()) > 0;
}

// The two claims are settlements because their rows carry the settlement's id; the other paths
// book no payment.
void AddMailPaths(PathTable& paths) {
    paths.Get("/mail/inbox", Access::Player, MailInbox);
    paths.Post("/mail/read", Access::Player, MailRead);
    paths.Post("/mail/claim", Access::Settlement, MailClaim);
    paths.Post("/mail/claim-all", Access::Settlement, MailClaimAll);
    paths.Post("/mail/delete-read", Access::Player, MailDeleteRead);
    paths.Post("/mail/grant-daily-pass", Access::Player, MailGrantDailyPass);
}

} // namespace ostras::server
