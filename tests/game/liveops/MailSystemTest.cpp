/*
 * Calls the mail system directly, without a window, and checks what loads, claims, deletions and
 * pass requests do to the mailbox, the wallet and the stock. Tests send mail through the server's
 * operator, then call Load, since the system knows just the mails of its last load. A claim
 * uploads the stored record before it asks for payment, so the record has to match the hero's
 * wallet when a claim starts. Replies can be held or replaced to test what happens in between or
 * after a failure. The last test needs no game at all and checks the expiry line against a fixed
 * time.
 */
#include "game/liveops/MailSystem.h"

#include <gtest/gtest.h>

#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The mail system of a signed-in guest with a hero and an item stock, against the real local server, whose
/// operator sends the mail.
class MailFixture : public LiveOpsFixture {
protected:
    // The counter is subscribed before the first frame and the sign-in, so changes raised by those
    // would show in it too. The wallet comes last, because SetWallet needs the hero and also
    // writes the record.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        mail = &Object::Create("Mail").Add<MailSystem>();
        mail->OnMailChanged.SubscribeForever([this] { ++changes; });
        Step();
        SignInGuest();
        // What the settlements upload: the wallet as the hero holds it.
        SetWallet(1000, 5, 0);
    }

    void Send(std::string_view itemId, int64_t count) {
        ASSERT_TRUE(server.Operator().Mail(auth->ServerUID(), itemId, count));
    }

    // Waits for the callback and not for a changed list. A failed load calls back as well, so this
    // also serves the tests of failures.
    void Load() {
        bool done = false;
        mail->LoadInbox([&done] { done = true; });
        PlayUntil([&done] { return done; }, 5);
        ASSERT_TRUE(done);
    }

    /// The id of the mail that attaches this item.
    int32_t IdOf(std::string_view itemId) const {
        // Takes the first match in list order, so it is meant for items that one mail carries.
        for (const MailEntry& entry : mail->Mails())
            if (entry.reward_item_id == itemId) return entry.id;
        // Stands for no such mail in the list.
        return 0;
    }

    MailSystem* mail = nullptr;
    int changes = 0;
};

TEST_F(MailFixture, AClaimPaysItsAttachmentAndKeepsWhatTheHeroEarnedMeanwhile) {
    Send("diamond", 500);
    Send("reforge_stone", 7);
    Send("gold", 70);
    Load();
    ASSERT_EQ(mail->Mails().size(), 3u);
    EXPECT_EQ(mail->ClaimableCount(), 3);
    EXPECT_EQ(mail->UnreadCount(), 3);

    // The kills made while the claim is on its way stay in the wallet.
    server.Hold(std::string(MailSystem::CLAIM_PATH));
    // Empty until the callback runs, so a claim that is still out can be told from one that
    // answered false.
    std::optional<bool> result;
    mail->ClaimReward(IdOf("diamond"), [&result](bool ok) { result = ok; });
    PlayUntil([&] { return server.Count(MailSystem::CLAIM_PATH) == 1; }, 5);
    // The wallet changes both ways while the reply is held. The balances in the reply were worked
    // out from the upload, so the system has to carry these differences over: 5 + 500 - 2 diamonds
    // and 1,000 + 50 gold.
    hero->stats.gold += 50;
    hero->stats.diamond -= 2;
    server.Release();
    PlayUntil([&result] { return result.has_value(); }, 5);
    ASSERT_EQ(result, true);
    EXPECT_EQ(hero->stats.diamond, 503) << "5 uploaded, 500 paid, 2 spent since";
    EXPECT_EQ(hero->stats.gold, 1050);
    EXPECT_EQ(mail->ClaimableCount(), 2);
    EXPECT_EQ(mail->UnreadCount(), 3) << "a claim leaves the count of unread mail alone";
    EXPECT_TRUE(mail->GetMail(IdOf("diamond"))->is_claimed);
    EXPECT_EQ(items->GetQuantity("diamond"), 0) << "currency comes as balances";

    result.reset();
    // Without this the next claim would upload the old record of 1,000 gold and 5 diamonds, while
    // the hero now holds 1,050 and 503.
    StoreWallet();
    mail->ClaimReward(IdOf("reforge_stone"), [&result](bool ok) { result = ok; });
    PlayUntil([&result] { return result.has_value(); }, 5);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 7);

    // Paid before: the server says so, and the mail shows claimed without a second payment.
    result.reset();
    mail->ClaimReward(IdOf("diamond"), [&result](bool ok) { result = ok; });
    PlayUntil([&result] { return result.has_value(); }, 5);
    EXPECT_EQ(result, false);
    EXPECT_EQ(hero->stats.diamond, 503);

    // A 409 of the claim's own upload (another device took the account over) is no word on the mail.
    Send("crystal", 4);
    // The diamonds and the stones are claimed, so the gold and the new crystals are the two mails
    // left to claim.
    Load();
    // Replaces the answer to the upload and not to the claim. Both can come back as 409, so the
    // status alone must not mark a mail as claimed.
    server.Answer("/player/save", 409, R"({"error":"another device"})");
    result.reset();
    mail->ClaimReward(IdOf("crystal"), [&result](bool ok) { result = ok; });
    PlayUntil([&result] { return result.has_value(); }, 5);
    EXPECT_EQ(result, false);
    EXPECT_FALSE(mail->GetMail(IdOf("crystal"))->is_claimed);
    EXPECT_EQ(mail->ClaimableCount(), 2);

    // The server's own word that a mail was paid before shows it claimed, and grants nothing.
    server.Answer(std::string(MailSystem::CLAIM_PATH), 409, fmt::format(R"({{"error":"{}"}})", MAIL_ALREADY_CLAIMED));
    // This time the 409 comes from the claim path and names the reason. The gold mail turns
    // claimed, its 70 gold is not added, and the crystals alone stay claimable.
    result.reset();
    mail->ClaimReward(IdOf("gold"), [&result](bool ok) { result = ok; });
    PlayUntil([&result] { return result.has_value(); }, 5);
    EXPECT_EQ(result, false);
    EXPECT_TRUE(mail->GetMail(IdOf("gold"))->is_claimed);
    EXPECT_EQ(mail->ClaimableCount(), 1);
    EXPECT_EQ(hero->stats.gold, 1050);
}

TEST_F(MailFixture, AnAttachmentGoesToTheStockByTheCatalogueAndTheWalletsOwnAsBalances) {
    // A count beyond 32 bits comes in grants of the catalogue's item, none of it lost.
    MailSystem::GrantAttachment("reforge_stone", 3'000'000'000);
    // The largest signed 32-bit number is 2,147,483,647, so this total has to be added in parts
    // and kept in a wider type.
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 3'000'000'000);
    MailSystem::GrantAttachment("arena_medal_of_old", 4);
    EXPECT_EQ(items->GetQuantity("arena_medal_of_old"), 4) << "an id the catalogue lacks is stocked as it is";
    // The three currencies reach the wallet as balances in the claim's reply. Granting them here
    // too would pay twice, so these calls must change neither the wallet nor the stock.
    for (const char* wallet : {"gold", "diamond", "crystal"}) MailSystem::GrantAttachment(wallet, 10);
    MailSystem::GrantAttachment("skill_book", 0);
    MailSystem::GrantAttachment("", 3);
    EXPECT_EQ(hero->stats.gold, 1000);
    // The whole stock is compared, so a currency or a grant of zero that slipped in as an entry
    // would show.
    EXPECT_EQ(items->ToSaveData().itemIds, (std::vector<std::string>{"reforge_stone", "arena_medal_of_old"}));
}

TEST_F(MailFixture, ALostOrUnreadableClaimPaysNothingAndClaimingAgainPaysOnce) {
    Send("crystal", 25);
    Load();
    // The id is kept because the same mail is claimed again in each round and once more after the
    // loop.
    const int32_t id = IdOf("crystal");
    // Lost on its way, a text that is no reply, and a reply without its balances, which would empty the wallet.
    for (const char* answer : {"", "not a reply", R"({"itemId":"crystal","quantity":25})"}) {
        const bool lose = *answer == '\0';
        if (lose) {
            // Nothing here releases the request, so the claim has to give up by itself within the
            // 15 seconds allowed below.
            server.Hold(std::string(MailSystem::CLAIM_PATH));
        } else {
            server.Answer(std::string(MailSystem::CLAIM_PATH), 200, answer);
        }
        std::optional<bool> result;
        mail->ClaimReward(id, [&result](bool ok) { result = ok; });
        PlayUntil([&result] { return result.has_value(); }, 15);
        EXPECT_EQ(result, false) << answer;
        EXPECT_EQ(hero->stats.crystal, 0) << answer;
        EXPECT_EQ(hero->stats.gold, 1000) << answer;
        // The mail must stay claimable after a failure, or the player could not ask for it again.
        EXPECT_EQ(mail->ClaimableCount(), 1) << answer;
        EXPECT_FALSE(mail->GetMail(id)->is_claimed) << answer;
    }
    std::optional<bool> result;
    // The same id now meets the server's own reply. A total of 25 crystals shows that the failed
    // tries before it added nothing.
    mail->ClaimReward(id, [&result](bool ok) { result = ok; });
    PlayUntil([&result] { return result.has_value(); }, 5);
    EXPECT_EQ(result, true);
    EXPECT_EQ(hero->stats.crystal, 25);
    // A failed claim leaves the warnings to the settlement; the mailbox warns only of loads and deletions.
    EXPECT_FALSE(logged.Contains("[Mail] Claim"));
}

TEST_F(MailFixture, ClaimAllPaysTheListedMailsAndNotOneThatCameSince) {
    Send("gold", 100);
    Send("arena_ticket", 3);
    Load();
    // Sent after the load, so the server has three mails while the game lists two.
    Send("diamond", 999);
    std::optional<int> claimed;
    mail->ClaimAll([&claimed](int count) { claimed = count; });
    PlayUntil([&claimed] { return claimed.has_value(); }, 5);
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(hero->stats.gold, 1100);
    EXPECT_EQ(hero->stats.diamond, 5) << "the mail that came since the load is not paid";
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 3);
    EXPECT_EQ(mail->ClaimableCount(), 0);
    // Claiming all of them also clears the unread count, unlike a single claim, which leaves it
    // alone.
    EXPECT_EQ(mail->UnreadCount(), 0);
    // The request names the listed mails by id, in list order. That is how the server can leave
    // out a mail the player has not seen.
    EXPECT_EQ(server.RequestsTo(MailSystem::CLAIM_ALL_PATH).front().Header(MAIL_IDS_HEADER),
              MailIdsText({mail->Mails()[0].id, mail->Mails()[1].id}));

    Load();
    EXPECT_EQ(mail->ClaimableCount(), 1);
    // The later mail was left unpaid, and a new load puts it on top as the newest.
    EXPECT_EQ(mail->Mails().front().reward_item_id, "diamond");
}

TEST_F(MailFixture, OneLoadRunsAtATimeAndEveryCallerHearsItEnd) {
    Send("gold", 1);
    std::vector<std::string> heard;
    // Three calls come before any frame runs. The later two join the load in progress, so one
    // request goes out, both callbacks run in the order they were given, and the call without a
    // callback is fine too.
    mail->LoadInbox([&heard] { heard.emplace_back("first"); });
    mail->LoadInbox([&heard] { heard.emplace_back("second"); });
    mail->LoadInbox();
    PlayUntil([&heard] { return heard.size() == 2; }, 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(server.Count(MailSystem::INBOX_PATH), 1);
    EXPECT_EQ(mail->Mails().size(), 1u);
    // One load raises one change, however many callers waited for it.
    EXPECT_EQ(changes, 1);

    // A failed load keeps the list, says why, and still calls back.
    server.Answer(std::string(MailSystem::INBOX_PATH), 500, R"({"error":"down"})");
    Send("gold", 2);
    Load();
    // The server has two mails by now, but the failed load leaves the one listed before.
    EXPECT_EQ(mail->Mails().size(), 1u);
    EXPECT_TRUE(logged.Contains("[Mail] Load failed: 500"));
}

TEST_F(MailFixture, ReadingCountsOnceAndDeletingTakesTheReadAndTheClaimed) {
    Send("gold", 1);
    Send("gold", 2);
    Load();
    // The list has the newest mail on top, so the one sent first is at index 1.
    const int32_t first = mail->Mails()[1].id;
    const int32_t second = mail->Mails()[0].id;
    mail->MarkRead(first);
    // Reading the same mail again must not lower the count a second time: of two unread mails, one
    // is left.
    mail->MarkRead(first);
    Play(1);
    EXPECT_EQ(mail->UnreadCount(), 1);
    EXPECT_FALSE(mail->HasDeletable()) << "read, but its gold waits";
    std::optional<bool> result;
    // This mail was not marked as read. Being claimed is enough to make it deletable.
    mail->ClaimReward(second, [&result](bool ok) { result = ok; });
    PlayUntil([&result] { return result.has_value(); }, 5);
    EXPECT_TRUE(mail->HasDeletable());
    // The upload after the claim, which keeps it.
    ASSERT_EQ(server.Call("POST", "/player/save", FakePartners::UploadBody(*partners->record), auth->IdToken()).status,
              200);
    Play(1);

    std::optional<int> deleted;
    mail->DeleteAllRead([&deleted](int count) { deleted = count; });
    PlayUntil([&deleted] { return deleted.has_value(); }, 15);
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(mail->Mails().size(), 1u);
    // The mail that stays is read but unclaimed, so the deletion did not take an attachment with
    // it.
    EXPECT_EQ(mail->Mails()[0].id, first);
    EXPECT_EQ(mail->ClaimableCount(), 1);
    EXPECT_TRUE(logged.Contains("[Mail] Deleted 1 read/claimed mails"));

    auth->Logout();
    Play(1);
    deleted.reset();
    mail->DeleteAllRead([&deleted](int count) { deleted = count; });
    // There is no wait here, so the callback has to run inside the call, with a count of 0.
    EXPECT_EQ(deleted, 0) << "nobody signed in: nothing is sent";
    EXPECT_EQ(server.Count(MailSystem::DELETE_READ_PATH), 1);
}

TEST_F(MailFixture, ALifetimePassAsksForItsDailyMailOnceTheRecordIsUp) {
    items->AddItem("dungeon_lifetime_pass", 1);
    // An ordinary item beside the pass, so that the single request below can be put down to the
    // pass alone.
    items->AddItem("skill_book", 1);
    // Stops half a second short of the delay; the next second carries the clock past it.
    Play(ItemManager::DAILY_PASS_DELAY - 0.5);
    EXPECT_EQ(server.Count(ItemManager::DAILY_PASS_PATH), 0);
    Play(1);
    EXPECT_EQ(server.Count(ItemManager::DAILY_PASS_PATH), 1);
    EXPECT_TRUE(logged.Contains("[Pass] Daily rewards granted"));

    // A restore of the stock asks once for each pass held.
    items->FromSaveData(ItemInventorySaveData{.itemIds = {"arena_lifetime_pass", "soul_lifetime_pass", "gold"},
                                              .quantities = {1, 1, 5}});
    Play(ItemManager::DAILY_PASS_DELAY + 1);
    // One request from before and one for each of the two restored passes; the gold asks for
    // nothing.
    EXPECT_EQ(server.Count(ItemManager::DAILY_PASS_PATH), 3);
}

// FormatExpiry takes the current time as an argument, so this runs without the fixture and gives
// the same result on any day.
TEST(MailExpiry, TheLineFollowsTheMailsLifetime) {
    const DateTime now = *DateTime::FromCalendar(2026, 3, 2, 10);
    // Turns an age in days into the ISO text that a mail carries as its creation time.
    auto sent = [now](double daysAgo) { return now.AddSeconds(-daysAgo * 86'400.0).ToIso8601(); };
    struct Case {
        const char* type;
        const char* item;
        bool read, claimed;
        double daysAgo;
        const char* line;
    };
    // The time left is rounded down. A claimed mail lasts seven days, so at 4.5 days 2.5 are left
    // and the line says 2d; past seven, the countdown goes. Unclaimed news has 30 days, a gift 60
    // and compensation 90. Below a day the line counts hours, so 29.5 days of news leave 12h, and
    // a gift with half an hour left is expiring soon. An unclaimed mail past its time gets an
    // empty line.
    for (auto [type, item, read, claimed, daysAgo, line] : {
             Case{"gift", "gold", true, true, 6 + 20 / 24.0, "Claimed. Auto-delete in 0d."},
             {"gift", "gold", true, true, 4.5, "Claimed. Auto-delete in 2d."},
             {"gift", "gold", true, true, 8, "Claimed."},
             {"news", "", false, false, 29.5, "Expires: 12h"},
             {"news", "", false, false, 1, "Expires: 29d"},
             {"news", "", true, false, 8, ""},
             {"compensation", "gold", false, false, 88, "Expires: 2d"},
             {"gift", "gold", false, false, 88, ""},
             {"gift", "gold", false, false, 60 - 0.5 / 24.0, "Expiring soon!"},
         }) {
        MailEntry mail{.mail_type = type, .reward_item_id = item, .is_read = read, .is_claimed = claimed};
        mail.created_at = sent(daysAgo);
        EXPECT_EQ(MailSystem::FormatExpiry(mail, now), line) << type << " " << daysAgo;
    }
    // A creation time that cannot be read as a date gives an empty line and not a wrong countdown.
    EXPECT_EQ(MailSystem::FormatExpiry(MailEntry{.created_at = "yesterday"}, now), "");
    EXPECT_EQ(MailSystem::FormatExpiry(MailEntry{}, now), "");
}

} // namespace
} // namespace ostras
