/*
 * Exercises the pass system against the local server: the daily check-in, claims, purchases,
 * refreshes and the errors each can return. A request goes out through the system, the server
 * settles it against the stored record, and the reply updates the pass state and, for claims and
 * purchases, the hero's wallet or items. The fixture keeps that record in step with the wallet,
 * because the server pays and charges from the record and not from the hero in memory. Tests that
 * expect a check-in must sign in within its waiting period.
 */
#include "game/shop/BattlePassSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The passes against the real local server. The stored record puts the hero at chapter 4, so the growth pass
/// has 40 points; the attendance pass has the one point of today's check-in.
class BattlePasses : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        passes = &Object::Create("BattlePassSystem").Add<BattlePassSystem>();
        // Subscribed before the first step, so changes raised while the system starts are counted
        // too; tests therefore compare against an earlier reading.
        passes->OnStateChanged.SubscribeForever([this] { ++changes; });
        Step();
    }

    /// What the save writer uploads: the hero's wallet, at chapter 4.
    void StoreRecord() {
        // Doubled braces are fmt's escape for literal ones, so the outer pair becomes the JSON
        // object and the single pairs take the balances.
        partners->record = fmt::format(R"({{"gold":{},"diamond":{},"crystal":{},"chapter":4,"stage":0}})",
                                       hero->stats.gold, hero->stats.diamond, hero->stats.crystal);
    }

    /// Signed in, checked in and told both passes.
    void SignInAndCheckIn(int64_t diamond, int64_t crystal) {
        // The order matters: StoreRecord copies the hero's stats, so the wallet is filled first,
        // and both come before frames are played for the check-in to reach the server.
        SignInGuest();
        HoldWallet(0, diamond, crystal);
        StoreRecord();
        PlayUntil([this] { return passes->HasState(); }, 5);
        ASSERT_TRUE(passes->HasState());
    }

    struct Outcome {
        bool success = false;
        std::string error;
    };

    /// A request played to its end: its result.
    template <class Send>
    std::optional<Outcome> Finish(Send send) {
        // The result is shared with the callback, so an answer that comes after the wait has run
        // out still has somewhere to be written. In that case the caller gets an empty optional,
        // which the tests assert on before reading it.
        auto result = std::make_shared<std::optional<Outcome>>();
        send([result](bool success, const std::string& error) { *result = Outcome{success, error}; });
        PlayUntil([result] { return result->has_value(); }, 15);
        // Uploads the wallet as the reply left it, so that a following request is settled against
        // current balances and not those from before this one.
        StoreRecord();
        return *result;
    }

    std::optional<Outcome> Claim(std::string_view passId, BattlePassTrack track, int node) {
        // Capturing by reference is enough here, because Finish calls the lambda before it
        // returns.
        return Finish(
            [&](BattlePassSystem::ResultCallback done) { passes->Claim(passId, track, node, std::move(done)); });
    }

    std::optional<Outcome> Buy(std::string_view passId) {
        return Finish([&](BattlePassSystem::ResultCallback done) { passes->BuyPremium(passId, std::move(done)); });
    }

    Ref<BattlePassSystem> passes;
    int changes = 0;
};

TEST_F(BattlePasses, ChecksInOnceSignedInAndTakesThePassesButNotTheStoredBalances) {
    // Still inside the waiting period, so the check-in has been neither sent nor given up, and
    // signing in next can still trigger it.
    Play(45);
    EXPECT_EQ(server.Count("/battlepass/checkin"), 0);
    EXPECT_FALSE(passes->HasState());
    EXPECT_EQ(passes->GetPoints(BattlePassSystem::PASS_ATTENDANCE), 0);
    EXPECT_FALSE(passes->HasAnyClaimable());

    // The hero picked up 50 diamonds since the last upload: a check-in's balances are the upload's, and stay out.
    SignInGuest();
    HoldWallet(0, 150, 0);
    // The record holds 100 diamonds where the hero has 150. Had the check-in's balances been
    // applied, the hero would have dropped to 100.
    partners->record = R"({"gold":0,"diamond":100,"crystal":0})";
    PlayUntil([this] { return passes->HasState(); }, 5);
    ASSERT_TRUE(passes->HasState());
    EXPECT_EQ(passes->GetPoints(BattlePassSystem::PASS_ATTENDANCE), 1);
    EXPECT_EQ(hero->stats.diamond, 150);
    // One point reaches node 0 and no further. The same node on the premium track stays closed
    // because that also needs the purchase.
    EXPECT_TRUE(passes->CanClaim(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Free, 0));
    EXPECT_FALSE(passes->CanClaim(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Free, 1));
    EXPECT_FALSE(passes->CanClaim(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Premium, 0)) << "not bought";
    EXPECT_TRUE(passes->HasAnyClaimable());
    // Over a minute more of play, to show that the check-in is not repeated once it has succeeded.
    Play(70);
    EXPECT_EQ(server.Count("/battlepass/checkin"), 1);
}

TEST_F(BattlePasses, GivesUpTheCheckInAfterAMinuteWithoutSignIn) {
    // A look a second, each a frame late or so: the last comes about a minute after the start.
    Play(65);
    EXPECT_TRUE(logged.Contains("[BattlePass] Not signed in — attendance check-in skipped this session"));
    // Signing in after the system has given up does not bring the check-in back during this
    // session.
    SignInGuest();
    HoldWallet(0, 0, 0);
    StoreRecord();
    Play(5);
    EXPECT_EQ(server.Count("/battlepass/checkin"), 0);
    // The growth pass counts the chapter in the stored record, so it has points without any
    // check-in.
    std::optional<Outcome> claim = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Free, 0);
    ASSERT_TRUE(claim);
    EXPECT_TRUE(claim->success) << "a claim does not need the check-in";
}

TEST_F(BattlePasses, ClaimsAndBuysThroughTheSettlementAndSavesWhatTheyMirror) {
    SignInAndCheckIn(100, 5000);

    std::optional<Outcome> free = Claim(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Free, 0);
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->success) << free->error;
    // The starting 100 plus a reward of 1,100 from the first free node.
    EXPECT_EQ(hero->stats.diamond, 1200);
    EXPECT_TRUE(passes->IsClaimed(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Free, 0));
    EXPECT_FALSE(passes->CanClaim(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Free, 0));

    // Premium claimed before it is bought: the server's refusal is the answer.
    std::optional<Outcome> locked = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Premium, 1);
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->success);
    EXPECT_EQ(locked->error, "Premium pass not active");

    std::optional<Outcome> bought = Buy(BattlePassSystem::PASS_GROWTH);
    ASSERT_TRUE(bought);
    EXPECT_TRUE(bought->success) << bought->error;
    // 5,000 crystal less the growth pass's price of 4,000. Premium belongs to one pass, so
    // attendance stays without it.
    EXPECT_EQ(hero->stats.crystal, 1000);
    EXPECT_TRUE(passes->HasPremium(BattlePassSystem::PASS_GROWTH));
    EXPECT_FALSE(passes->HasPremium(BattlePassSystem::PASS_ATTENDANCE));

    // Earlier requests may have saved as well; clearing the list ties the save found below to this
    // claim.
    partners->calls.clear();
    std::optional<Outcome> ticket = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Premium, 1);
    ASSERT_TRUE(ticket);
    EXPECT_TRUE(ticket->success) << ticket->error;
    EXPECT_EQ(items->GetQuantity(BattlePassSystem::DUNGEON_KEY_ID), 25);
    EXPECT_EQ(hero->stats.diamond, 1200) << "an item, not a balance";
    EXPECT_NE(std::ranges::find(partners->calls, "SaveAndSync"), partners->calls.end()) << "the mirrored item is saved";

    std::optional<Outcome> again = Buy(BattlePassSystem::PASS_GROWTH);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->success);
    EXPECT_EQ(again->error, "Premium pass already active");
    // The refused second purchase leaves the balance where the first one put it.
    EXPECT_EQ(hero->stats.crystal, 1000);
}

TEST_F(BattlePasses, RefusesAClaimWhileAPostIsInFlight) {
    // Holding the reply keeps the check-in in flight, so the system stays busy for as long as the
    // test needs.
    server.Hold("/battlepass/checkin");
    SignInGuest();
    PlayUntil([this] { return server.Count("/battlepass/checkin") > 0; }, 5);
    ASSERT_TRUE(passes->IsBusy());
    const int before = changes;
    std::optional<Outcome> busy;
    passes->Claim(BattlePassSystem::PASS_ATTENDANCE, BattlePassTrack::Free, 0,
                  [&busy](bool success, const std::string& error) { busy = Outcome{success, error}; });
    // No frame has been played since the call, so the refusal was delivered from inside Claim. It
    // also raises no state change.
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->success);
    EXPECT_EQ(busy->error, "Busy");
    EXPECT_EQ(changes, before);
    server.Release();
    PlayUntil([this] { return !passes->IsBusy(); }, 5);
    EXPECT_TRUE(passes->HasState());
    // Once released, the check-in completes as usual: the refused claim did not disturb it.
    EXPECT_GT(changes, before);
}

TEST_F(BattlePasses, EachReplyReplacesEveryState) {
    SignInAndCheckIn(0, 0);
    ASSERT_NE(passes->GetState(BattlePassSystem::PASS_ATTENDANCE), nullptr);
    // The reply lists growth alone, so attendance must disappear and not linger from the check-in.
    // Its balances of 9 differ from the hero's zeros, to show whether a read touches the wallet.
    server.Answer("/battlepass/state", 200,
                  R"({"passes":{"growth":{"passId":"growth","points":400,"maxPoints":400,"premium":true,)"
                  R"("daysLeft":0,"claimedFree":[3],"claimedPremium":[]}},"gold":9,"diamond":9,"crystal":9})");
    passes->Refresh();
    PlayUntil([this] { return passes->GetState(BattlePassSystem::PASS_ATTENDANCE) == nullptr; }, 5);
    EXPECT_EQ(passes->GetState(BattlePassSystem::PASS_ATTENDANCE), nullptr);
    EXPECT_EQ(passes->GetPoints(BattlePassSystem::PASS_GROWTH), 400);
    EXPECT_EQ(hero->stats.gold, 0) << "a read's balances are not the hero's";
    int claimable = 0;
    for (int node = 0; node < 20; ++node)
        for (BattlePassTrack track : {BattlePassTrack::Free, BattlePassTrack::Premium})
            claimable += passes->CanClaim(BattlePassSystem::PASS_GROWTH, track, node) ? 1 : 0;
    // Full points with premium open all 20 nodes on both tracks, which makes 40, less the one
    // already claimed.
    EXPECT_EQ(claimable, 39) << "all but the free node 3, claimed";

    // A reply that cannot be read changes nothing.
    server.Answer("/battlepass/state", 200, R"({"passes":{"growth":{"points":"many"}}})");
    // The points are a word where a number belongs. The reply is dropped whole, so the 400 points
    // from the one before are still there.
    passes->Refresh();
    PlayUntil([this] { return logged.Contains("[BattlePass] Bad response: "); }, 5);
    EXPECT_TRUE(logged.Contains("[BattlePass] Bad response: "));
    EXPECT_EQ(passes->GetPoints(BattlePassSystem::PASS_GROWTH), 400);
}

TEST_F(BattlePasses, TellsWhyARequestFailedAndPaysNothingForAnUnreadableClaim) {
    SignInAndCheckIn(0, 0);
    // The server's words when it gave some, else what went wrong on the way.
    server.Answer("/battlepass/claim", 400, R"({"error":"Not enough points"})");
    // The status is an error but the body carries a reason, and that reason is passed to the
    // caller unchanged.
    std::optional<Outcome> refused = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Free, 1);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(refused->error, "Not enough points");
    // With an empty body there is no reason to quote, so the status itself becomes the message,
    // for the caller and in the log.
    server.Answer("/battlepass/claim", 503, "");
    std::optional<Outcome> down = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Free, 1);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->error, "HTTP 503");
    EXPECT_TRUE(logged.Contains("[BattlePass] POST /battlepass/claim failed: HTTP 503"));

    // A claim answered with what cannot be read grants nothing, and says so.
    server.Answer("/battlepass/claim", 200, R"({"passes":{"growth":{"points":"many"}}})");
    // This node pays dungeon keys when its claim succeeds, so a key count of zero shows that
    // nothing was granted.
    std::optional<Outcome> unreadable = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Premium, 1);
    ASSERT_TRUE(unreadable);
    EXPECT_FALSE(unreadable->success);
    EXPECT_TRUE(logged.Contains("[BattlePass] Bad response: "));
    EXPECT_EQ(items->GetQuantity(BattlePassSystem::DUNGEON_KEY_ID), 0);

    // A read names the transport's failure, not the body's words.
    server.Answer("/battlepass/state", 503, R"({"error":"resting"})");
    // Refresh takes no callback, so its failure can be seen only in the log.
    passes->Refresh();
    PlayUntil([this] { return logged.Contains("[BattlePass] GET /battlepass/state failed: "); }, 5);
    EXPECT_TRUE(logged.Contains("[BattlePass] GET /battlepass/state failed: HTTP 503"));
}

TEST_F(BattlePasses, AnswersNotSignedInWithoutSendingAnything) {
    // Nobody has signed in here. The claim still calls back, so a caller waiting on the result is
    // not left hanging.
    std::optional<Outcome> claim = Claim(BattlePassSystem::PASS_GROWTH, BattlePassTrack::Free, 0);
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->success);
    EXPECT_EQ(claim->error, "Not signed in");
    passes->Refresh();
    // Time for a request to reach the server, had one been sent, before the counts are read.
    Play(1);
    EXPECT_EQ(server.Count("/battlepass/claim") + server.Count("/battlepass/state"), 0);
}

} // namespace
} // namespace ostras
