/*
 * Runs the idle reward system and its widget against the local server, and checks how the count
 * accrues, how a claim pays and what a bad reply leaves alone. Tests set the start of the count by
 * handing FromSaveData a last claim time, or nullopt for one that begins now. Step, Play and
 * PlayUntil then move the game on, and claims go out through the widget's button or through
 * StartClaim. The wallet of 1,000 gold and 50 diamonds set up here is the baseline for the
 * payments.
 */
#include "scenes/screens/liveops/IdleReward.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/GameTime.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/IdleRewardSystem.h"
#include "game/liveops/IdleRewardUI.h"
#include "game/liveops/QuestSystem.h"
#include "game/stage/StageManager.h"
#include "rules/frame/Settlement.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

// What a claim's callback reported. The ended flag tells a refused claim, which ended without
// success, from one that has not answered yet.
struct IdleClaimOutcome {
    bool ended = false;
    bool success = false;
    int64_t gold = 0;
    int64_t exp = 0;
};

/// The idle reward against the real local server, whose tables pay the fallback rates: 10 gold and 5 EXP a minute.
/// A hero with a wallet, the system, and the widget as the play screen lays it out.
class IdleReward : public LiveOpsFixture {
protected:
    // The wallet needs the hero that LaunchOnScreen makes, so it comes after. The panel object
    // stays inactive while the widget is added and built, so the widget first turns active with
    // its buttons and texts in place.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        HoldWallet(1000, 50, 0);
        idle = &Object::Create("IdleRewardSystem").Add<IdleRewardSystem>();
        Object& panels = Object::Create("Panels");
        panels.SetActive(false);
        ui = &panels.Add<IdleRewardUI>();
        screens::BuildIdleReward(*ui);
        panels.SetActive(true);
        Step();
    }

    // The wallet is stored after the sign-in, so the record a settlement uploads carries the same
    // 1,000 gold the hero holds.
    void SignIn() {
        SignInGuest();
        StoreWallet();
    }

    // The callback shares ownership of the outcome, since it may run frames after this returns, or
    // before it returns when the claim is refused on the spot.
    std::shared_ptr<IdleClaimOutcome> StartClaim() {
        auto outcome = std::make_shared<IdleClaimOutcome>();
        idle->Claim([outcome](bool success, int64_t gold, int64_t exp) {
            *outcome = {.ended = true, .success = success, .gold = gold, .exp = exp};
        });
        return outcome;
    }

    // Measured back from the system's own CurrentTime. A negative argument gives a time ahead of
    // it.
    static int64_t TicksAgo(double seconds) { return IdleRewardSystem::CurrentTime().AddSeconds(-seconds).Ticks(); }
    static bool Shows(const Ref<Object>& object) { return object && object->ActiveInHierarchy(); }

    Ref<IdleRewardSystem> idle;
    Ref<IdleRewardUI> ui;
};

TEST_F(IdleReward, PreviewsCountFromTheRecordsLastClaimForAtMostADay) {
    // Before the record is applied nothing has accrued and nothing can be claimed.
    EXPECT_FALSE(idle->LastClaimKnown());
    EXPECT_EQ(idle->ElapsedFormatted(), "00:00:00");
    EXPECT_EQ(idle->PendingGold(), 0);
    EXPECT_EQ(idle->ToSaveData().lastClaimTicks, 0);
    ui->OpenPopup();
    Step();
    EXPECT_FALSE(ui->claimButton->interactable);
    // No frame runs between the call and the check, so the refusal has to come inside Claim
    // itself.
    auto early = StartClaim();
    EXPECT_TRUE(early->ended && !early->success);
    ui->ClosePopup();

    // Thirty hours are cut to 24, which is 1,440 minutes: 14,400 gold and 7,200 EXP.
    idle->FromSaveData(IdleRewardSaveData{.lastClaimTicks = TicksAgo(30 * 3600)});
    Step();
    EXPECT_EQ(idle->ElapsedFormatted(), "24:00:00");
    EXPECT_EQ(idle->PendingGold(), 1440 * 10) << "no stage: the fallback rates";
    EXPECT_EQ(idle->PendingExp(), 1440 * 5);
    EXPECT_EQ(ui->hudTimerText->Get(), "24:00:00");
    EXPECT_EQ(ui->hudGoldPreview->Get(), "14,400");

    // The stage the player stands on sets the rates: 240 a minute at the first stage of the first chapter.
    auto& stages = Object::Create("Stage").Add<StageManager>();
    stages.allChapters = {ChapterDataSO{.chapterName = "Causeway"}};
    // Ninety seconds are a minute and a half, so 240 a minute gives 360.
    idle->FromSaveData(IdleRewardSaveData{.lastClaimTicks = TicksAgo(90)});
    EXPECT_EQ(idle->GetGoldPerMin(), 240);
    EXPECT_EQ(idle->PendingGold(), 360);

    idle->FromSaveData(IdleRewardSaveData{.lastClaimTicks = TicksAgo(-600)});
    EXPECT_EQ(idle->ElapsedSeconds(), 0.0f) << "a last claim ahead of the clock";
    idle->FromSaveData(std::nullopt);
    EXPECT_EQ(idle->ElapsedSeconds(), 0.0f) << "a new record starts the count now";
    // The start chosen for a new record is also what gets saved, so a reload goes on from it.
    EXPECT_EQ(idle->ToSaveData().lastClaimTicks, idle->LastClaim().Ticks());
}

TEST_F(IdleReward, AClaimPaysWhatTheServerSaysAndKeepsTheGoldFarmedWhileItWasOut) {
    auto& quests = Object::Create("QuestSystem").Add<QuestSystem>();
    SignIn();
    // The count starts now and runs for 600 seconds: ten minutes, worth 100 gold at the fallback
    // rate.
    idle->FromSaveData(std::nullopt);
    Play(600);
    // Read after the ten minutes, so the later comparison shows what the claim added.
    const int64_t exp = hero->stats.currentExp;
    ui->OpenPopup();
    Step();
    ASSERT_TRUE(ui->claimButton->interactable);

    // Holding the reply keeps the claim in flight long enough to look at the veil and the button,
    // and to change the wallet under it.
    server.Hold("/idle/claim");
    ui->claimButton->Click();
    PlayUntil([this] { return server.Count("/idle/claim") == 1; }, 5);
    EXPECT_TRUE(ui->ClaimInFlight());
    EXPECT_FALSE(ui->claimButton->interactable);
    EXPECT_TRUE(Shows(ui->busyVeil));
    // The reply's balance does not include this gold, so copying that balance over the wallet
    // would lose the 240.
    hero->stats.gold += 240;
    server.Release();
    PlayUntil([this] { return !ui->ClaimInFlight(); }, 5);

    // The server counts from the player's first login, a moment before the record was applied.
    const int64_t paid = hero->stats.gold - 1240;
    // 1,000 at the start and 240 farmed are already taken off. Ten minutes make 100, and the
    // server's earlier start may add one more.
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 101);
    EXPECT_EQ(hero->stats.diamond, 50);
    // The division drops the half: a payment of 101 gold still expects 50 EXP.
    EXPECT_EQ(hero->stats.currentExp, exp + paid / 2) << "5 EXP for every 10 gold";
    EXPECT_LT(idle->ElapsedSeconds(), 1.0f) << "the count restarts from the server's time";
    EXPECT_FALSE(Shows(ui->claimPopup));
    EXPECT_TRUE(Shows(ui->claimedFeedback));
    EXPECT_EQ(ui->claimedGoldText->Get(), "+" + std::to_string(paid) + " Gold");
    EXPECT_EQ(partners->calls.back(), "SaveAndSync");
    // A claim is one step for both quests, whatever amount it paid.
    EXPECT_EQ(quests.GetProgress("d_loot"), 1);
    EXPECT_EQ(quests.GetProgress("w_loot"), 1);
    Play(IdleRewardUI::FEEDBACK_SECONDS + 0.1);
    EXPECT_FALSE(Shows(ui->claimedFeedback));
}

TEST_F(IdleReward, AReplyWithoutATimeOrExperienceStillSetsTheWalletAndRestartsTheCount) {
    SignIn();
    idle->FromSaveData(IdleRewardSaveData{.lastClaimTicks = TicksAgo(3600)});
    const int64_t exp = hero->stats.currentExp;
    // goldEarned is 0 while the balance is 700 above the uploaded 1,000, so ending at 1,700 shows
    // that the wallet follows the balances and not the earned amount.
    server.Answer("/idle/claim", 200, R"({"goldEarned":0,"expEarned":0,"gold":1700,"diamond":60,"crystal":3})");
    auto outcome = StartClaim();
    PlayUntil([outcome] { return outcome->ended; }, 15);
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(hero->stats.gold, 1700) << "the settlement uploaded the record's 1,000";
    EXPECT_EQ(hero->stats.diamond, 60);
    EXPECT_EQ(hero->stats.crystal, 3);
    EXPECT_EQ(hero->stats.currentExp, exp);
    EXPECT_LT(idle->ElapsedSeconds(), 1.0f) << "no time in the reply: the count starts now";
    EXPECT_EQ(partners->calls.back(), "SaveAndSync");
}

TEST_F(IdleReward, AFailedOrUnreadableClaimOrStatusChangesNothing) {
    SignIn();
    const DateTime start = IdleRewardSystem::CurrentTime().AddSeconds(-300);
    idle->FromSaveData(IdleRewardSaveData{.lastClaimTicks = start.Ticks()});
    int changes = 0;
    // Subscribed after the record is applied, so the counter covers just the replies below.
    idle->OnIdleRewardChanged.SubscribeForever([&changes] { ++changes; });

    // A 2xx reply without all three balances would empty the wallet if it were taken.
    for (auto [status, body] : {std::pair{500, std::string(R"({"error":"down"})")},
                                {200, std::string("not a reply")},
                                {200, std::string(R"({"goldEarned":100,"expEarned":50,"gold":1100})")}}) {
        server.Answer("/idle/claim", status, body);
        auto outcome = StartClaim();
        PlayUntil([outcome] { return outcome->ended; }, 15);
        EXPECT_TRUE(outcome->ended && !outcome->success) << status;
        EXPECT_EQ(hero->stats.gold, 1000) << body;
        EXPECT_EQ(hero->stats.diamond, 50) << body;
        EXPECT_EQ(idle->LastClaim(), start) << body;
    }
    EXPECT_TRUE(logged.Contains("[IdleReward] Claim refused or unreachable (500). Nothing granted."));

    // The status may have been asked for already, so later counts are taken relative to this one.
    const int asked = server.Count("/idle/status");
    server.Answer("/idle/status", 200, R"({"lastClaimUtc":""})");
    // Starts as the opposite of the expected result, so a callback that did not run would fail the
    // check.
    bool synced = true;
    idle->SyncTimerFromServer([&synced](bool ok) { synced = ok; });
    PlayUntil([&] { return server.Count("/idle/status") == asked + 1; }, 5);
    // The count tells that the request reached the server, not that the game has handled the
    // reply; this gives the reply time to arrive.
    Play(0.2);
    EXPECT_FALSE(synced);
    EXPECT_EQ(idle->LastClaim(), start);
    EXPECT_EQ(changes, 0);

    // The prepared answer was used up by the request before, so this one gets the server's own
    // reply.
    idle->SyncTimerFromServer([&synced](bool ok) { synced = ok; });
    PlayUntil([&] { return server.Count("/idle/status") == asked + 2; }, 5);
    Play(0.2);
    EXPECT_TRUE(synced);
    EXPECT_NE(idle->LastClaim(), start) << "the server's count, from the first login";
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace ostras
