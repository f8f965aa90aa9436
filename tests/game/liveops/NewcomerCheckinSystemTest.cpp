#include "game/liveops/NewcomerCheckinSystem.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The check-in against the real local server, whose calendar is the same four days as the system's: diamonds,
/// gold, reforge stones, crystals. The game's clock starts on 2 March 2026 at 10:00 UTC, game day 2 March.
class Checkin : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        Object& object = Object::Create("Checkin");
        object.SetActive(false);
        checkin = &object.Add<NewcomerCheckinSystem>();
        checkin->rewards = {{"diamond", "Diamonds", 100, ""},
                            {"gold", "Gold", 5000, ""},
                            {"reforge_stone", "Reforge Stones", 10, ""},
                            {"crystal", "Crystals", 30, ""}};
        object.SetActive(true);
        checkin->OnCheckinChanged.SubscribeForever([this] { ++changes; });
        Step();
    }

    /// A guest whose stored wallet is the hero's.
    void SignIn() {
        SignInGuest();
        SetWallet(700, 40, 0);
    }

    /// A claim played to its end: its result.
    std::optional<bool> Claim(int day) {
        auto result = std::make_shared<std::optional<bool>>();
        checkin->ClaimDay(day, [result](bool paid) { *result = paid; });
        PlayUntil([result] { return result->has_value(); }, 15);
        return *result;
    }

    void FetchAndWait() {
        auto done = std::make_shared<bool>(false);
        checkin->FetchClaims([done] { *done = true; });
        PlayUntil([done] { return *done; }, 15);
        ASSERT_TRUE(*done);
    }

    Ref<NewcomerCheckinSystem> checkin;
    int changes = 0;
};

TEST_F(Checkin, OpensTheDaysCountedFromTheFirstLoginUntilTheServerHasSaid) {
    // 2 March 10:00 UTC is game day 2 March; 08:30 UTC on 3 March is still that game day, 09:10 the next.
    struct Case {
        const char* firstLogin;
        std::vector<bool> claimed;
        int eligible;
        bool anyClaimable, allClaimed;
    };
    for (const auto& [firstLogin, claimed, eligible, anyClaimable, allClaimed] : {
             Case{"2026-02-20", {}, 3, true, false},  // ten days ago, capped at the last day
             {"2026-03-02", {true}, 0, false, false}, // today, day 0 taken
             {"2026-03-01", {true, false}, 1, true, false},
             {"2026-03-05", {}, 0, true, false}, // a date ahead counts as day 0
             {"not a date", {}, 0, true, false},
             {"2026-02-01", {true, true, true, true}, 3, false, true},
         }) {
        checkin->FromSaveData(CheckinSaveData{.claimed = claimed, .firstLoginDate = firstLogin});
        EXPECT_EQ(checkin->EligibleDay(), eligible) << firstLogin;
        EXPECT_EQ(checkin->HasAnyClaimable(), anyClaimable) << firstLogin;
        EXPECT_EQ(checkin->AllClaimed(), allClaimed) << firstLogin;
        EXPECT_EQ(checkin->ShouldShowButton(), !allClaimed) << firstLogin;
    }

    // A short list leaves the later days unclaimed; a missing date is today's.
    checkin->FromSaveData(CheckinSaveData{.claimed = {true, true}, .firstLoginDate = ""});
    EXPECT_EQ(checkin->FirstLoginDate(), "2026-03-02");
    EXPECT_FALSE(checkin->IsClaimed(2));
    EXPECT_FALSE(checkin->IsClaimed(9));
    EXPECT_FALSE(checkin->CanClaim(-1));
    Step(22.5 * 3600);
    EXPECT_EQ(checkin->EligibleDay(), 0);
    Step(40 * 60);
    EXPECT_EQ(checkin->EligibleDay(), 1);

    // The server's word wins over the count, and never past the calendar.
    checkin->FromSaveData(CheckinSaveData{.firstLoginDate = "2026-02-01"});
    checkin->ApplyServerWindow(1, "");
    EXPECT_EQ(checkin->EligibleDay(), 1);
    EXPECT_FALSE(checkin->CanClaim(2));
    checkin->ApplyServerWindow(9, "2026-03-02");
    EXPECT_EQ(checkin->EligibleDay(), 3);
    EXPECT_EQ(checkin->FirstLoginDate(), "2026-03-02");

    // None restores nothing; an empty calendar has nothing to claim and is never all claimed.
    checkin->FromSaveData(std::nullopt);
    EXPECT_EQ(checkin->ToSaveData(), CheckinSaveData{});
    checkin->rewards.clear();
    EXPECT_EQ(checkin->TotalDays(), 0);
    EXPECT_FALSE(checkin->HasAnyClaimable());
    EXPECT_FALSE(checkin->CanClaim(0));
    EXPECT_TRUE(checkin->ShouldShowButton());
}

TEST_F(Checkin, AClaimPaysThroughTheServerOnceAndPutsAStockItemInTheStock) {
    SignIn();
    checkin->FromSaveData(CheckinSaveData{.firstLoginDate = "2026-02-20"});
    EXPECT_EQ(Claim(1), false) << "the server's window says day 0 only";
    EXPECT_EQ(checkin->EligibleDay(), 3) << "a refusal does not move the window";
    EXPECT_FALSE(checkin->IsClaimed(1));

    ASSERT_EQ(Claim(0), true);
    EXPECT_EQ(hero->stats.diamond, 140);
    EXPECT_EQ(hero->stats.gold, 700);
    EXPECT_EQ(items->GetQuantity("diamond"), 0) << "the balances carry the diamonds";
    EXPECT_TRUE(checkin->IsClaimed(0));
    EXPECT_EQ(checkin->ServerEligibleDay(), 0);
    EXPECT_EQ(checkin->FirstLoginDate(), "2026-03-02");
    EXPECT_TRUE(logged.Contains("[Checkin] Day 1 claimed: diamond x100"));
    EXPECT_FALSE(checkin->CanClaim(0));
    EXPECT_EQ(Claim(0), false) << "nothing is sent for a claimed day";
    EXPECT_EQ(server.Count("/checkin/claim"), 2);

    // Two game days on, the stones go to the stock and the gold to the wallet.
    Step(2 * 86400.0);
    partners->record = R"({"gold":700,"diamond":140,"crystal":0})";
    FetchAndWait();
    EXPECT_EQ(checkin->EligibleDay(), 2);
    ASSERT_EQ(Claim(2), true);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 10);
    ASSERT_EQ(Claim(1), true);
    EXPECT_EQ(hero->stats.gold, 5700);
    EXPECT_EQ(checkin->ToSaveData().claimed, (std::vector<bool>{true, true, true, false}));
}

TEST_F(Checkin, WhatTheHeroPicksUpWhileTheClaimIsOnItsWayIsKept) {
    SignIn();
    checkin->FromSaveData(CheckinSaveData{.firstLoginDate = "2026-03-02"});
    server.Hold("/checkin/claim");
    std::optional<bool> answer;
    checkin->ClaimDay(0, [&answer](bool paid) { answer = paid; });
    PlayUntil([this] { return server.Count("/checkin/claim") == 1; }, 5);
    hero->AddGold(75); // a kill
    server.Release();
    PlayUntil([&answer] { return answer.has_value(); }, 5);
    EXPECT_EQ(answer, true);
    EXPECT_EQ(hero->stats.gold, 700 + 75);
    EXPECT_EQ(hero->stats.diamond, 40 + 100);
}

TEST_F(Checkin, AnAlreadyPaidDayIsMarkedAndAnUnusableReplyPaysNothing) {
    SignIn();
    checkin->FromSaveData(CheckinSaveData{.firstLoginDate = "2026-03-02"});

    // A 2xx without the balances would empty the wallet: it is no payment.
    server.Answer("/checkin/claim", 200, R"({"grantedItemId":"diamond","grantedQuantity":100})");
    EXPECT_EQ(Claim(0), false);
    EXPECT_EQ(hero->stats.diamond, 40);
    EXPECT_FALSE(checkin->IsClaimed(0));

    // The settlement's upload refused: the account went to another device, and the day is still owed.
    server.Answer("/player/save", 409, R"({"error":"another device holds this account"})");
    EXPECT_EQ(Claim(0), false);
    EXPECT_FALSE(checkin->IsClaimed(0));

    // Another device claimed it: marked, nothing granted.
    server.Answer("/checkin/claim", 409, fmt::format(R"({{"error":"{}"}})", CHECKIN_ALREADY_CLAIMED));
    const int before = changes;
    EXPECT_EQ(Claim(0), false);
    EXPECT_TRUE(checkin->IsClaimed(0));
    EXPECT_GT(changes, before);
    EXPECT_EQ(hero->stats.diamond, 40);

    // A reply that names no item grants the calendar's own.
    checkin->FromSaveData(CheckinSaveData{.firstLoginDate = "2026-02-01"});
    server.Answer("/checkin/claim", 200, R"({"gold":700,"diamond":40,"crystal":0,"eligibleDay":3})");
    EXPECT_EQ(Claim(2), true);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 10);
}

TEST_F(Checkin, TheServersClaimsReplaceTheLocalOnes) {
    SignIn();
    checkin->FromSaveData(CheckinSaveData{.claimed = {true, true}, .firstLoginDate = "2026-02-01"});
    server.Answer("/checkin/claims", 200, R"({"claimed":[1,3,12],"eligibleDay":2,"firstLoginDate":"2026-02-28"})");
    FetchAndWait();
    EXPECT_EQ(checkin->ToSaveData().claimed, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(checkin->EligibleDay(), 2);
    EXPECT_EQ(checkin->FirstLoginDate(), "2026-02-28");

    // Without a list, the claims stay; an unreadable reply or a failure changes nothing.
    server.Answer("/checkin/claims", 200, R"({"eligibleDay":3})");
    FetchAndWait();
    EXPECT_EQ(checkin->ToSaveData().claimed, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(checkin->EligibleDay(), 3);
    for (auto [status, body] : {std::pair{200, "[not json"}, {500, "{}"}}) {
        server.Answer("/checkin/claims", status, body);
        FetchAndWait();
        EXPECT_EQ(checkin->ToSaveData().claimed, (std::vector<bool>{false, true, false, true})) << body;
    }
    EXPECT_TRUE(logged.Contains("[Checkin] unreadable claims response"));
    EXPECT_TRUE(logged.Contains("[Checkin] claims fetch failed"));
}

} // namespace
} // namespace ostras
