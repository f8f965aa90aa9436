/*
 * Tests the mailbox over HTTP: operator mail, the gifts of each game day, claiming one mail or
 * several, deletion and expiry. Mail reaches a player through the operator call or the gift tables
 * and is read back from the inbox, newest first, which several helpers and checks rely on. Claims
 * pay onto the wallet last uploaded, so replies do not add up until a new save arrives. An upload
 * after a claim also decides its fate: it either keeps the claim or names its settlement id as
 * lost and undoes it.
 */
#include "server/liveops/MailPaths.h"

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/Settlement.h"
#include "rules/liveops/Mail.h"
#include "server/items/ItemPaths.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// A server that mails a dungeon ticket to everyone each game day, diamonds to the holders of the blessing pass and
/// arena tickets to the holders of the arena's lifetime pass.
class MailServer : public ServerHarness {
protected:
    // The gift tables are filled before the harness's SetUp. The ticket for everyone means that
    // even a player without passes has one mail a day, which the inbox counts below include.
    void SetUp() override {
        tables.mailGifts.everyone = {
            {.name = "refill", .title = "Tickets", .itemId = "universal_dungeon_ticket", .quantity = 9}};
        tables.mailGifts.monthlyPasses = {{.passId = "blessing_monthly_pass",
                                           .name = "blessing",
                                           .title = "Blessing",
                                           .itemId = "diamond",
                                           .quantity = 100}};
        tables.mailGifts.lifetimePasses = {{.passId = "arena_lifetime_pass",
                                            .name = "arena",
                                            .title = "Arena",
                                            .itemId = "arena_ticket",
                                            .quantity = 5}};
        ServerHarness::SetUp();
    }

    // The day's gifts show up here even when a test never calls the grant endpoint.
    MailInboxResponse Inbox(const Device& device) {
        Response reply = Get("/mail/inbox", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<MailInboxResponse>(reply);
    }

    Response Claim(const Device& device, int32_t mailId, std::string settlement = {}) {
        if (settlement.empty()) settlement = NewSettlement();
        // Doubled braces are fmt's way of writing a literal one: mail 7 gives {"mailId":7}.
        return Post("/mail/claim", fmt::format(R"({{"mailId":{}}})", mailId), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    // The mails to pay are named in a header while the body stays empty. Inside this method ids is
    // that list, hiding the random source of the same name, which NewSettlement() still draws
    // from.
    Response ClaimAll(const Device& device, const std::vector<int32_t>& ids, std::string settlement = {}) {
        if (settlement.empty()) settlement = NewSettlement();
        return Post("/mail/claim-all", "{}", device.idToken,
                    {{SETTLEMENT_HEADER, settlement}, {MAIL_IDS_HEADER, MailIdsText(ids)}});
    }

    /// A mail from the operator.
    int32_t Mail(const Device& device, std::string_view itemId, int64_t count) {
        EXPECT_TRUE(Op().Mail(device.uid, itemId, count));
        // The inbox starts with the newest, so the first compensation mail is the one just sent. 0
        // means none was found; claim-all refuses it as an id.
        for (const MailEntry& mail : Inbox(device).mails)
            if (mail.mail_type == COMPENSATION_MAIL) return mail.id;
        return 0;
    }

    /// A player whose token is renewed as the days go by.
    struct Guest {
        Device device;
        std::string refreshToken;
    };
    Guest NewGuest() {
        // The qualification is needed because the nested struct Guest hides the harness method of
        // that name.
        SignInReply signedIn = ServerHarness::Guest();
        Guest guest{.device = {.idToken = signedIn.idToken, .deviceId = "device-a"},
                    .refreshToken = signedIn.refreshToken};
        EXPECT_EQ(Login(guest.device).status, 200);
        return guest;
    }
    // Needed after each long jump of the clock. The guest is changed in place, so a reference to
    // its device sends the new token from then on.
    void Renew(Guest& guest) {
        Response reply = Post("/identity/refresh", *json::Write(RefreshRequest{guest.refreshToken}));
        EXPECT_EQ(reply.status, 200) << reply.body;
        guest.device.idToken = Read<SignInReply>(reply).idToken;
    }

    Random ids{43};
    std::string NewSettlement() { return Guid::NewV4(ids).ToString(); }
};

TEST_F(MailServer, EachAttachmentPaysOnceOntoTheStoredWalletAndOnlyToItsOwner) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":1000,"diamond":20,"crystal":3})").status, 200);
    const int32_t diamonds = Mail(player, "diamond", 500);
    const int32_t stones = Mail(player, "reforge_stone", 4);

    MailInboxResponse inbox = Inbox(player);
    ASSERT_EQ(inbox.mails.size(), 3u) << "the two mails and today's tickets";
    EXPECT_EQ(inbox.unreadCount, 3);
    EXPECT_EQ(inbox.claimableCount, 3);
    EXPECT_EQ(inbox.mails[0].mail_type, "compensation");

    Device stranger = NewPlayer("device-b");
    // Someone else's mail gets the same 404 as a mail that does not exist, both for claiming and
    // for reading.
    EXPECT_EQ(Claim(stranger, diamonds).status, 404) << "another player's mail";
    EXPECT_EQ(Post("/mail/read", fmt::format(R"({{"mailId":{}}})", diamonds), stranger.idToken).status, 404);

    Response paid = Claim(player, diamonds);
    ASSERT_EQ(paid.status, 200) << paid.body;
    MailClaimResponse claim = Read<MailClaimResponse>(paid);
    EXPECT_EQ(claim.itemId, "diamond");
    EXPECT_EQ(claim.quantity, 500);
    EXPECT_EQ(claim.gold, 1000) << "every balance, also those the claim left alone";
    EXPECT_EQ(claim.diamond, 520);
    EXPECT_EQ(claim.crystal, 3);
    EXPECT_EQ(Claim(player, diamonds).status, 409) << "paid already";

    MailClaimResponse stone = Read<MailClaimResponse>(Claim(player, stones));
    EXPECT_EQ(stone.itemId, "reforge_stone");
    // The 500 diamonds of the first claim are missing here because the client has not saved them;
    // it has to add them up itself.
    EXPECT_EQ(stone.diamond, 20) << "from the stored record, which no upload has raised yet";

    inbox = Inbox(player);
    // Two of the three mails are claimed, which leaves the day's tickets. The front mail is the
    // stones, sent last.
    EXPECT_EQ(inbox.claimableCount, 1);
    EXPECT_EQ(inbox.unreadCount, 1) << "a claim reads the mail";
    EXPECT_EQ(inbox.mails[0].is_claimed, true);
}

TEST_F(MailServer, ALostClaimIsUndoneAndPaysWhenClaimedAgain) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    const int32_t mail = Mail(player, "crystal", 25);
    const std::string lost = NewSettlement();
    ASSERT_EQ(Claim(player, mail, lost).status, 200);
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_FALSE(Inbox(player).mails.front().is_claimed);
    MailClaimResponse again = Read<MailClaimResponse>(Claim(player, mail));
    // The stored record has no crystals, so the 25 are the whole balance: the undone claim left
    // nothing behind.
    EXPECT_EQ(again.crystal, 25);
    EXPECT_EQ(Claim(player, mail).status, 409);
}

TEST_F(MailServer, ClaimAllPaysTheNamedMailsAndNoOther) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":10})").status, 200);
    const int32_t first = Mail(player, "gold", 100);
    const int32_t second = Mail(player, "gold", 200);
    const int32_t paid = Mail(player, "gold", 400);
    ASSERT_EQ(Claim(player, paid).status, 200);
    // Sent after the others and left out of the request, like a mail that arrives while the player
    // is looking at an older list.
    const int32_t unseen = Mail(player, "gold", 800);
    Device stranger = NewPlayer("device-b");
    const int32_t theirs = Mail(stranger, "gold", 1600);

    // The list mixes two open mails with one already paid, one of another player and one that does
    // not exist. The last three are skipped without failing the request.
    Response reply = ClaimAll(player, {first, second, paid, theirs, 9999});
    ASSERT_EQ(reply.status, 200) << reply.body;
    MailClaimAllResponse all = Read<MailClaimAllResponse>(reply);
    EXPECT_EQ(all.claimed, 2);
    EXPECT_EQ(all.claimedIds, (std::vector<int32_t>{first, second}));
    // 10 + 100 + 200. The 400 claimed earlier was never uploaded, so it is not in the stored gold
    // either.
    EXPECT_EQ(all.gold, 310) << "the record's 10 and the two named, not the one paid before nor the unseen one";
    EXPECT_FALSE(Inbox(player).mails.front().is_claimed) << "mail " << unseen << " waits";
    EXPECT_FALSE(Inbox(stranger).mails.front().is_claimed);

    // An empty entry, a word, a negative number and zero each refuse the whole request, unlike an
    // unknown id, which is just skipped.
    for (const char* header : {"1,,2", "x", "-3", "0"})
        EXPECT_EQ(Post("/mail/claim-all", "{}", player.idToken,
                       {{SETTLEMENT_HEADER, NewSettlement()}, {MAIL_IDS_HEADER, header}})
                      .status,
                  400)
            << header;
}

TEST_F(MailServer, DeletesReadAndKeptClaimedMailAndMailRunsOut) {
    Guest guest = NewGuest();
    // A reference, so that Renew() also updates the token used through this name.
    Device& player = guest.device;
    ASSERT_EQ(Save(player, "{}").status, 200);
    const int32_t claimed = Mail(player, "gold", 1);
    const int32_t open = Mail(player, "gold", 2);
    ASSERT_EQ(Claim(player, claimed).status, 200);
    // The order of saves and claims sets up the case: this upload confirms the first claim, while
    // the second claim has none after it and so could still be named as lost.
    ASSERT_EQ(Save(player, "{}").status, 200);
    ASSERT_EQ(Claim(player, open).status, 200);
    // The day's refill is last in the list, behind both operator mails. Reading it does not claim
    // it.
    const int32_t refill = Inbox(player).mails.back().id;
    ASSERT_EQ(Post("/mail/read", fmt::format(R"({{"mailId":{}}})", refill), player.idToken).status, 200);

    Response deleted = Post("/mail/delete-read", "{}", player.idToken);
    ASSERT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_EQ(Read<DeleteReadResponse>(deleted).deleted, 1)
        << "the kept claim goes; the read refill still holds its tickets; a claim no upload followed may yet be lost";
    std::vector<MailEntry> left = Inbox(player).mails;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, open);

    // A gift unclaimed for 60 days is gone; the claimed one, 7 days after it was sent.
    Advance(7 * 86'400.0);
    Renew(guest);
    left = Inbox(player).mails;
    EXPECT_EQ(left.size(), 2u) << "today's refill came, the claimed mail went";
    // 7 + 54 makes 61 days since the refill was sent, one past its limit.
    Advance(54 * 86'400.0);
    Renew(guest);
    for (const MailEntry& mail : Inbox(player).mails) EXPECT_NE(mail.id, refill);
    EXPECT_EQ(Claim(player, refill).status, 404);
}

TEST_F(MailServer, TheDailyGiftsComeOnceAGameDay) {
    Guest guest = NewGuest();
    Device& player = guest.device;
    // A lifetime pass is held as an item in the uploaded inventory, unlike the monthly pass below,
    // which is written to the store as time.
    ASSERT_EQ(Save(player, R"({"itemInventoryData":{"itemIds":["arena_lifetime_pass"],"quantities":[1]}})").status,
              200);
    // Fetches the inbox anew at each call, so it shows the state at that moment.
    auto titles = [&] {
        std::vector<std::string> seen;
        for (const MailEntry& mail : Inbox(player).mails) seen.push_back(mail.title);
        return seen;
    };
    // 10:00 UTC on 2 March is game day 2 March.
    for (int call = 0; call < 3; ++call) Post("/mail/grant-daily-pass", "{}", player.idToken);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Tickets", "Arena"}));
    Advance(22 * 3600.0); // 08:00 on 3 March: still the game day of 2 March
    Renew(guest);
    EXPECT_EQ(Read<DailyPassGrantResponse>(Post("/mail/grant-daily-pass", "{}", player.idToken)).granted, 0);
    EXPECT_EQ(titles().size(), 2u);

    Advance(3600.0); // 09:00: a new game day, and a blessing pass bought
    Renew(guest);
    {
        // Writes the pass straight into the store, 30 days in seconds. It must be committed before
        // the next request can see it, and the block ends the transaction first.
        Store::Transaction transaction = server->GetStore().Begin();
        AddPassTime(transaction.Db(), player.uid, "blessing_monthly_pass", 30 * 86'400, "", now);
        transaction.Commit();
    }
    // The inbox grows from two mails to five while this call reports 1, so the figure is not the
    // number of new mails seen since the last look.
    EXPECT_EQ(Read<DailyPassGrantResponse>(Post("/mail/grant-daily-pass", "{}", player.idToken)).granted, 1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Blessing", "Tickets", "Arena", "Tickets", "Arena"}));
    // One minute before 09:00 UTC still belongs to the day before.
    EXPECT_EQ(MailGameDayOf(*DateTime::FromCalendar(2026, 3, 3, 8, 59)), "2026-03-02");
}

TEST_F(MailServer, TheOperatorMailsOnlyWhatCanBePaid) {
    Device player = NewPlayer();
    struct Case {
        const char* item;
        int64_t count;
        bool ok;
    };
    // The first entry names its type so that the list's type can be deduced. The largest count
    // accepted is the highest signed 32-bit value, and one more is refused, as are zero and items
    // that cannot be paid.
    for (auto [item, count, ok] : {Case{"diamond", 1, true},
                                   {"arena_ticket", 2'147'483'647, true},
                                   {"exp", 10, false},
                                   {"", 1, false},
                                   {"gold'); DROP TABLE mails; --", 1, false},
                                   {"gold", 0, false},
                                   {"gold", 2'147'483'648, false}})
        EXPECT_EQ(static_cast<bool>(Op().Mail(player.uid, item, count)), ok) << item << " x" << count;
    EXPECT_FALSE(Op().Mail("0000000000", "gold", 1)) << "no such player";
    // Two accepted mails and the day's tickets: the refused ones left nothing in the inbox.
    EXPECT_EQ(Inbox(player).mails.size(), 3u);
}

} // namespace
} // namespace ostras::server
