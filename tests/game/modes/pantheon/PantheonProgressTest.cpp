/*
 * Plays floor claims, reward grants and progress fetches through PantheonProgress and compares the
 * returned rewards with the hero's wallet, the item stock, the stored climb and the number of
 * requests the server saw. The requests are coroutines, so each helper runs one on the fixture's
 * caller and plays frames until its shared result is filled. The climb is static state of
 * PantheonProgress, and FromSaveData sets it to a known number wherever a test needs a record that
 * differs from the server's.
 */
#include "game/modes/pantheon/PantheonProgress.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "game/items/ItemDatabase.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The pantheon's requests against the real local server, whose tower has three floors: 500 gold and 20 diamonds,
/// then 5 awakening stones, then 2 of an id the catalogue lacks. The hero's catalogue knows gold and the stones.
class Pantheon : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        auto catalogue = std::make_shared<ItemDatabase>();
        // The icons are the ones a granted reward reports. Diamonds and old_relic are left out, so
        // their rewards come back with an empty icon.
        catalogue->items = {{.itemId = "gold", .icon = "coins", .category = ItemCategory::Currency},
                            {.itemId = "awakening_stone", .icon = "floating-crystal"}};
        items->database = catalogue;
        SignInGuest();
        SetWallet(1000, 10, 0);
    }

    /// A claim played to its end: what it paid.
    std::vector<GrantedReward> Claim(int32_t floor) {
        // The outer optional tells an unfinished claim from one that paid nothing, which is a
        // filled but empty vector. Shared ownership keeps the slot alive for the routine even if
        // the wait of 15 gives up first.
        auto paid = std::make_shared<std::optional<std::vector<GrantedReward>>>();
        caller->Run(ClaimInto(floor, paid));
        PlayUntil([paid] { return paid->has_value(); }, 15);
        EXPECT_TRUE(paid->has_value()) << "floor " << floor;
        return paid->value_or(std::vector<GrantedReward>{});
    }

    // Both arguments are taken by value, so the coroutine frame holds its own copies across the
    // suspension and needs nothing from the caller's stack.
    static Routine ClaimInto(int32_t floor, std::shared_ptr<std::optional<std::vector<GrantedReward>>> paid) {
        *paid = co_await PantheonProgress::ClaimFloor(floor);
    }

    /// A fetch played to its end: whether the climb changed, none when nothing was applied.
    std::optional<bool> Fetch() {
        // Two layers: the outer one says the fetch has finished, the inner one is its answer,
        // which may itself be none. A timeout also returns none, but the expectation below has
        // failed by then.
        auto done = std::make_shared<std::optional<std::optional<bool>>>();
        caller->Run(FetchInto(done));
        PlayUntil([done] { return done->has_value(); }, 15);
        EXPECT_TRUE(done->has_value());
        return done->value_or(std::nullopt);
    }

    static Routine FetchInto(std::shared_ptr<std::optional<std::optional<bool>>> done) {
        *done = co_await PantheonProgress::FetchProgress();
    }
};

TEST_F(Pantheon, AWinIsPaidOnceIntoTheWalletAndStockAndTheClimbFollowsTheServer) {
    log::Recording log;
    PantheonProgress::FromSaveData(0);
    EXPECT_EQ(Claim(1), (std::vector<GrantedReward>{{"gold", "coins", 500}, {"diamond", "", 20}}));
    EXPECT_EQ(hero->stats.gold, 1500);
    EXPECT_EQ(hero->stats.diamond, 30) << "an id the catalogue lacks still reaches the wallet";
    EXPECT_EQ(log.Count("'diamond' is not in ItemDatabase"), 1);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 1);
    EXPECT_TRUE(std::ranges::find(partners->calls, "SaveAndSync") != partners->calls.end())
        << "the settlement saves and uploads what it paid";

    // A floor cleared here is not claimed again.
    EXPECT_TRUE(Claim(1).empty());
    EXPECT_EQ(server.Count(std::string(PantheonProgress::CLEAR_PATH)), 1);

    // A stale record forgot the climb: the server pays nothing twice, and the number follows it up.
    StoreWallet();
    // Setting the local number back to 0 lifts the local refusal, so the next claim of floor 1
    // reaches the server again.
    PantheonProgress::FromSaveData(0);
    EXPECT_TRUE(Claim(1).empty());
    EXPECT_EQ(hero->stats.gold, 1500);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 1);
    EXPECT_TRUE(Claim(3).empty()) << "ahead of the climb";
    EXPECT_EQ(PantheonProgress::HighestCleared(), 1);

    EXPECT_EQ(Claim(2), (std::vector<GrantedReward>{{"awakening_stone", "floating-crystal", 5}}));
    EXPECT_EQ(items->GetQuantity("awakening_stone"), 5);
    EXPECT_EQ(Claim(3), (std::vector<GrantedReward>{{"old_relic", "", 2}}));
    EXPECT_EQ(items->GetQuantity("old_relic"), 2);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 3);
    // The five requests are the first win, the repeat after the stale record, floor 3 too early,
    // then floors 2 and 3. The repeat refused locally adds none.
    EXPECT_EQ(server.Count(std::string(PantheonProgress::CLEAR_PATH)), 5);
}

TEST_F(Pantheon, AnAmountBeyondOneGrantIsGrantedWhole) {
    // Three billion does not fit a signed 32-bit count, whose limit is 2,147,483,647. The entry
    // without an id and the one with amount 0 are dropped from the result, so gold stays at 1000.
    const std::vector<GrantedReward> granted =
        PantheonProgress::GrantRewards({{"awakening_stone", 3'000'000'000}, {"", 4}, {"gold", 0}});
    EXPECT_EQ(granted, (std::vector<GrantedReward>{{"awakening_stone", "floating-crystal", 3'000'000'000}}));
    EXPECT_EQ(items->GetQuantity("awakening_stone"), 3'000'000'000);
    EXPECT_EQ(hero->stats.gold, 1000);
}

TEST_F(Pantheon, TheProgressFollowsTheServerDownwardTooKeepsItsListsAndIsForgottenAtSignOut) {
    ASSERT_FALSE(Claim(1).empty());
    // The record claims 6 while the server knows of 1, so the fetch must lower the number and
    // report a change.
    PantheonProgress::FromSaveData(6);
    EXPECT_EQ(Fetch(), true);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 1);
    const std::vector<ServerReward>* second = PantheonProgress::ServerRewards(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (std::vector<ServerReward>{{"awakening_stone", 5}}));
    EXPECT_EQ(PantheonProgress::ServerRewards(4), nullptr) << "no list for a floor the tower lacks";

    auth->Logout();
    EXPECT_EQ(PantheonProgress::HighestCleared(), 0);
    EXPECT_EQ(PantheonProgress::ServerRewards(2), nullptr);
    EXPECT_EQ(Fetch(), std::nullopt) << "nobody to ask for";
}

TEST_F(Pantheon, AFailedFetchKeepsWhatWasKnown) {
    // The guest has cleared nothing on the server, so a 2 that survives shows that no reply was
    // applied.
    PantheonProgress::FromSaveData(2);
    server.Answer(std::string(PantheonProgress::PROGRESS_PATH), 500, R"({"error":"down"})");
    log::Recording log;
    EXPECT_EQ(Fetch(), std::nullopt);
    EXPECT_EQ(log.Count("[Pantheon] progress fetch failed"), 1);
    // The status is fine but the climb is a string, so this fails in parsing and not in the
    // request, and logs the other line.
    server.Answer(std::string(PantheonProgress::PROGRESS_PATH), 200, R"({"highestCleared":"high"})");
    EXPECT_EQ(Fetch(), std::nullopt);
    EXPECT_EQ(log.Count("[Pantheon] progress parse failed"), 1);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 2);
    // A reply of null says nothing; it is no climb of 0.
    server.Answer(std::string(PantheonProgress::PROGRESS_PATH), 200, "null");
    EXPECT_EQ(Fetch(), std::nullopt);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 2);
}

} // namespace
} // namespace ostras
