/*
 * Exercises the quest system's rules against the local server: when the day and the week turn, how
 * progress is counted, how claims and milestones are paid, and how local marks are reconciled with
 * the server's. Periods are checked by moving the clock and restoring a saved record, since the
 * restore compares the record's reset dates with the current ones. Claims run as settlements: the
 * client uploads its record, the server answers with balances, and the wallet, points and marks
 * follow. Scripted replies cover the answers the real server would not give. A last test without
 * the fixture checks the reward tables against the item catalogue.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemDatabase.h"
#include "game/progression/ShrineSystem.h"
#include "scenes/Game.h"
#include "tests/game/liveops/QuestFixture.h"

namespace ostras {
namespace {

// Step takes seconds, so the clock moves below are written as multiples of this.
constexpr double QUEST_HOUR = 3600.0;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class QuestClaims : public QuestFixture {};

TEST_F(QuestClaims, ANewPlayerLogsInOnceADayAndTheDayTurnsAtNineUtc) {
    // With no record, both periods count as new and the login is counted once for each.
    quests->FromSaveData(std::nullopt);
    EXPECT_EQ(quests->GetProgress("d_login"), 1);
    EXPECT_EQ(quests->GetProgress("w_login"), 1) << "the week's reset, not the day's, on a first restore";
    EXPECT_TRUE(quests->CanClaim("d_login"));
    EXPECT_EQ(quests->ToSaveData().dailyResetDate, "2026-03-02");
    // 2 March 2026 is a Monday, so the day's key and the week's key are the same date here.
    EXPECT_EQ(quests->ToSaveData().weeklyResetDate, "2026-03-02");

    // Some of the day and the week is played, and the same day's restore changes nothing.
    quests->AddProgress("d_kill", 20);
    quests->AddProgress("w_kill", 20);
    QuestSaveData played = quests->ToSaveData();
    // Marks and points are written in by hand, without claims, so that the resets below have
    // something to clear or to keep.
    played.claimedQuests = {"d_login", "w_login"};
    played.claimedMilestones = {"d_ms_20", "w_ms_20"};
    played.dailyPoints = 30;
    played.weeklyPoints = 40;
    quests->FromSaveData(played);
    EXPECT_EQ(quests->ToSaveData(), played);

    Step(22 * QUEST_HOUR + 59 * 60); // 08:59 UTC on Tuesday: still Monday's game day
    quests->FromSaveData(played);
    EXPECT_EQ(quests->ToSaveData(), played);

    // Two minutes more make it 09:01, past the turn. The very record that came back unchanged a
    // moment ago now starts a new day.
    Step(2 * 60);
    quests->FromSaveData(played);
    const QuestSaveData tuesday = quests->ToSaveData();
    EXPECT_EQ(tuesday.dailyResetDate, "2026-03-03");
    EXPECT_EQ(tuesday.weeklyResetDate, "2026-03-02");
    EXPECT_EQ(quests->GetProgress("d_kill"), 0);
    EXPECT_EQ(quests->GetProgress("d_login"), 1);
    EXPECT_FALSE(quests->IsClaimed("d_login"));
    EXPECT_FALSE(quests->IsMilestoneClaimed(QuestType::Daily, 20));
    EXPECT_EQ(quests->DailyPoints(), 0);
    // The week goes on, one login day more.
    EXPECT_EQ(quests->GetProgress("w_kill"), 20);
    // Monday's login gave 1, and the new day's restore adds the second.
    EXPECT_EQ(quests->GetProgress("w_login"), 2);
    EXPECT_TRUE(quests->IsClaimed("w_login"));
    EXPECT_TRUE(quests->IsMilestoneClaimed(QuestType::Weekly, 20));
    EXPECT_EQ(quests->WeeklyPoints(), 40);

    // Six days after Tuesday 3 March is Monday 9 March, so both keys are out of date. The week's
    // login count drops to zero and then takes this login, which gives 1 and not 3.
    Step(6 * 24 * QUEST_HOUR); // the next Monday's game day
    quests->FromSaveData(tuesday);
    EXPECT_EQ(quests->ToSaveData().weeklyResetDate, "2026-03-09");
    EXPECT_EQ(quests->GetProgress("w_login"), 1);
    EXPECT_EQ(quests->GetProgress("w_kill"), 0);
    EXPECT_FALSE(quests->IsMilestoneClaimed(QuestType::Weekly, 20));
    EXPECT_EQ(quests->WeeklyPoints(), 0);
}

TEST_F(QuestClaims, AShrineStillBlessingTheHeroCountsForTheNewDay) {
    ShrineSystem& shrine = Object::Create("Shrine").Add<ShrineSystem>();
    Step();
    quests->FromSaveData(std::nullopt);
    EXPECT_EQ(quests->GetProgress("d_shrine"), 0) << "an inactive shrine counts nothing";
    shrine.Activate();
    EXPECT_EQ(quests->GetProgress("d_shrine"), 1) << "the activation counts";
    // This record holds Monday's date and a shrine count of 1. It is restored three times below,
    // and only the clock and the shrine's state decide what becomes of that count.
    const QuestSaveData monday = quests->ToSaveData();
    Step(QUEST_HOUR); // 11:00 UTC, still Monday
    quests->FromSaveData(monday);
    EXPECT_EQ(quests->GetProgress("d_shrine"), 1) << "no new day, nothing more";

    Step(22 * QUEST_HOUR + 30 * 60); // 09:30 UTC on Tuesday: a new day, the window long gone
    quests->FromSaveData(monday);
    // The new day clears Monday's count, and the shrine, activated more than 23 hours ago, no
    // longer adds to it.
    EXPECT_EQ(quests->GetProgress("d_shrine"), 0);
    shrine.Activate();
    Step(2 * QUEST_HOUR);
    // Restoring Monday's record discards the count from the activation two hours ago and starts
    // Tuesday afresh. The 1 that follows therefore comes from the shrine being active at the
    // restore.
    quests->FromSaveData(monday);
    EXPECT_EQ(quests->GetProgress("d_shrine"), 1) << "a new day found the shrine still active";
}

TEST_F(QuestClaims, ProgressCountsUpToTheTargetAndOnlyForQuestsOfTheTables) {
    Counters({});
    // Restoring raises the change event too, so the counter is cleared after the set-up.
    changes = 0;
    // 100 is cut to the target of 50, and the whole addition raises one change.
    quests->AddProgress("d_kill", 100);
    EXPECT_EQ(quests->GetProgress("d_kill"), 50);
    EXPECT_EQ(changes, 1);
    for (int amount : {1, 0, -5}) quests->AddProgress("d_kill", amount);
    quests->AddProgress("w_kill", 0);
    quests->AddProgress("w_kill", -1);
    quests->AddProgress("d_everything", 3);
    EXPECT_EQ(changes, 1) << "a finished quest, a non-positive amount and an unknown id raise nothing";
    EXPECT_EQ(quests->GetProgress("w_kill"), 0);
    EXPECT_EQ(quests->GetProgress("d_everything"), 0);
    EXPECT_FALSE(quests->IsComplete("d_everything"));
    EXPECT_TRUE(quests->IsComplete("d_kill"));

    // Parallel lists of different lengths are read as far as both go.
    QuestSaveData uneven{.dailyResetDate = QuestSystem::TodayKey(),
                         .weeklyResetDate = QuestSystem::ThisWeekKey(),
                         .progressKeys = {"d_kill", "w_kill"},
                         .progressValues = {7}};
    // w_kill has a key but no value beside it, so it is left at zero.
    quests->FromSaveData(uneven);
    EXPECT_EQ(quests->GetProgress("d_kill"), 7);
    EXPECT_EQ(quests->GetProgress("w_kill"), 0);
}

TEST_F(QuestClaims, APaidClaimTakesTheServersWalletAndAddsItsPoints) {
    SignIn();
    // d_kill stands one short of its target of 50, which makes its claim the refused one.
    Counters({{"d_login", 1}, {"d_crucible", 1}, {"d_kill", 49}});
    hero->stats.gold = 1450; // farmed since the last upload: the settlement's own upload carries it
    // The gold was set directly on the hero, so the record must be written again. Otherwise the
    // server would answer with the old 1000 and the 450 would be missing from its balances.
    Upload();
    EXPECT_EQ(Claim("d_kill"), false) << "not complete";
    EXPECT_EQ(server.Count("/quest/claim"), 0) << "refused before any request";

    EXPECT_EQ(Claim("d_login"), true);
    // Claim refreshes the record when it ends, so this second settlement uploads the first one's
    // mark and diamonds.
    EXPECT_EQ(Claim("d_crucible"), true);
    EXPECT_TRUE(quests->IsClaimed("d_login"));
    EXPECT_FALSE(quests->CanClaim("d_login"));
    // Two daily quests at 10 points each; a daily claim gives the week no points.
    EXPECT_EQ(quests->DailyPoints(), 20);
    EXPECT_EQ(quests->WeeklyPoints(), 0);
    EXPECT_EQ(quests->GetProgress("w_crucible"), 1) << "the Crucible's claim counts for the week";
    EXPECT_EQ(hero->stats.gold, 1450);
    EXPECT_EQ(hero->stats.diamond, 500 + 2 * 1200);
    EXPECT_EQ(hero->stats.crystal, 7);
    EXPECT_EQ(items->GetQuantity("diamond"), 0) << "diamonds come in the balances, never the stock";
}

TEST_F(QuestClaims, WhatTheHeroEarnsWhileTheAnswerIsOnItsWayIsKept) {
    SignIn();
    Counters({{"d_login", 1}});
    server.Hold("/quest/claim");
    std::optional<bool> answer;
    quests->ClaimQuest("d_login", [&answer](bool paid) { answer = paid; });
    // Once the request has reached the server, the wallet it pays from is already uploaded, so the
    // changes below exist only on the client.
    PlayUntil([this] { return server.Count("/quest/claim") == 1; }, 5);
    hero->AddGold(75);       // a kill
    hero->stats.crystal = 5; // and a spend
    server.Release();
    PlayUntil([&answer] { return answer.has_value(); }, 5);
    EXPECT_EQ(answer, true);
    // What changed since the upload is laid over the server's balances. Gold went from 1000 to
    // 1075, so 75 is added to the reply's 1000; crystals went from 7 to 5, so 2 come off its 7.
    EXPECT_EQ(hero->stats.gold, 1000 + 75);
    EXPECT_EQ(hero->stats.diamond, 500 + 1200);
    EXPECT_EQ(hero->stats.crystal, 5);
    EXPECT_FALSE(Settlement::UploadedWallet()) << "only while a reply is applied";
}

TEST_F(QuestClaims, AQuestPaidBeforeIsMarkedWithoutPointsAndAnsweredFalse) {
    SignIn();
    Counters({{"d_login", 1}});
    // Taken before the claim, so it holds the finished quest without its mark and without points.
    const QuestSaveData before = quests->ToSaveData();
    ASSERT_EQ(Claim("d_login"), true);
    // The mark is lost on this device (an older record), but the server remembers.
    quests->FromSaveData(before);
    // The upload must show the quest as unclaimed as well, with the 1700 diamonds the hero now
    // has.
    Upload();
    changes = 0;
    EXPECT_EQ(Claim("d_login"), false);
    EXPECT_TRUE(quests->IsClaimed("d_login"));
    // The restored record had no points, so zero here means the mark came back without them.
    EXPECT_EQ(quests->DailyPoints(), 0);
    EXPECT_EQ(hero->stats.diamond, 500 + 1200);
    EXPECT_GT(changes, 0) << "the panel redraws the row as claimed";
}

TEST_F(QuestClaims, AFailedOrUnreadableAnswerPaysNothingAndLeavesTheQuestClaimable) {
    SignIn();
    Counters({{"d_login", 1}});
    struct Case {
        int status;
        const char* body;
    };
    // The third body is valid JSON with only two of the balances, and it must be refused as firmly
    // as the text that is not JSON.
    for (auto [status, body] : {Case{200, "not a reply"}, Case{200, "[]"}, Case{200, R"({"gold":1000,"diamond":1700})"},
                                Case{500, R"({"error":"down"})"}}) {
        // A scripted answer serves a single request, so it is set again for each case, and the
        // quest must still be claimable for the next one.
        server.Answer("/quest/claim", status, body);
        EXPECT_EQ(Claim("d_login"), false) << body;
        EXPECT_TRUE(quests->CanClaim("d_login")) << body;
        EXPECT_EQ(quests->DailyPoints(), 0) << body;
        EXPECT_EQ(hero->stats.gold, 1000) << "zero balances of an unreadable reply are never applied: " << body;
        EXPECT_EQ(hero->stats.diamond, 500) << body;
    }
    server.Answer("/player/save", 409, R"({"error":"Another device holds this account"})");
    EXPECT_EQ(Claim("d_login"), false);
    EXPECT_FALSE(quests->IsClaimed("d_login")) << "the upload's 409 is a takeover, not a payment";
    // The server would refuse a quest it had already paid, so this success shows that the refused
    // upload left nothing recorded.
    EXPECT_EQ(Claim("d_login"), true) << "and a claim afterwards is paid once";
    EXPECT_EQ(hero->stats.diamond, 500 + 1200);
}

TEST_F(QuestClaims, AMilestoneNeedsThePeriodsPointsAndPaysWithoutSpendingThem) {
    SignIn();
    Counters({{"d_login", 1}, {"d_kill", 50}});
    EXPECT_EQ(ClaimMilestone(QuestType::Daily, 20), false) << "no points yet";
    // Too few points are caught on the client, before a request goes out.
    EXPECT_EQ(server.Count("/quest/claim-milestone"), 0);
    ASSERT_EQ(Claim("d_login"), true);
    ASSERT_EQ(Claim("d_kill"), true);
    // Two claims at 10 points reach the threshold exactly, and reaching it is enough.
    EXPECT_TRUE(quests->CanClaimMilestone(QuestType::Daily, 20));
    EXPECT_EQ(ClaimMilestone(QuestType::Daily, 30), false) << "no milestone of that threshold";
    EXPECT_EQ(ClaimMilestone(QuestType::Daily, 40), false) << "20 points are not 40";

    EXPECT_EQ(ClaimMilestone(QuestType::Daily, 20), true);
    EXPECT_TRUE(quests->IsMilestoneClaimed(QuestType::Daily, 20));
    EXPECT_EQ(quests->DailyPoints(), 20);
    // 500 to begin with, 2400 from the two quests and 1100 from the milestone make 4000.
    EXPECT_EQ(hero->stats.diamond, 500 + 2 * 1200 + 1100);
    // Both finished quests and the milestone at 20 are claimed, and the next one needs 40 points,
    // so nothing is left.
    EXPECT_FALSE(quests->HasClaimable(QuestType::Daily));

    // A designer's own list takes the place of the defaults, and an item that is not the wallet's reaches the stock.
    quests->dailyMilestones = {{.pointThreshold = 10, .itemId = "reroll_stone", .quantity = 3}};
    EXPECT_EQ(quests->DailyMilestones().size(), 1u);
    // The scripted balances equal the live wallet, so the stock is the only thing this claim can
    // change.
    server.Answer("/quest/claim-milestone", 200,
                  R"({"gold":1000,"diamond":4000,"crystal":7,"grantedItemId":"","grantedQuantity":0})");
    EXPECT_EQ(ClaimMilestone(QuestType::Daily, 10), true);
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 3) << "the milestone's own reward when the reply names none";
}

TEST_F(QuestClaims, TheServersItemIsMirroredUnlessItIsTheWallets) {
    SignIn();
    Counters({{"d_login", 1}, {"d_shrine", 1}});
    // The 1200 diamonds are already inside the 1700 balance. Adding the named item to the stock as
    // well would count them twice.
    server.Answer("/quest/claim", 200,
                  R"({"gold":1000,"diamond":1700,"crystal":7,"grantedItemId":"diamond","grantedQuantity":1200})");
    ASSERT_EQ(Claim("d_login"), true);
    EXPECT_EQ(hero->stats.diamond, 1700);
    EXPECT_EQ(items->GetQuantity("diamond"), 0);
    // The balances stay as they were and the item is not a wallet currency, so the stock is the
    // only place it can arrive.
    server.Answer("/quest/claim", 200,
                  R"({"gold":1000,"diamond":1700,"crystal":7,"grantedItemId":"reroll_stone","grantedQuantity":2})");
    ASSERT_EQ(Claim("d_shrine"), true);
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 2);

    // A negative balance is refused and the wallet kept, but the server has paid: the claim stands.
    Counters({{"d_loot", 1}});
    // One negative value rejects the balances, yet the answer is still true: refusing the claim
    // would leave a quest open that the server counts as paid.
    server.Answer("/quest/claim", 200,
                  R"({"gold":-1,"diamond":1700,"crystal":7,"grantedItemId":"","grantedQuantity":0})");
    EXPECT_EQ(Claim("d_loot"), true);
    EXPECT_TRUE(quests->IsClaimed("d_loot"));
    EXPECT_EQ(hero->stats.gold, 1000);
    EXPECT_TRUE(logged.Contains("[Currency] Quest claim returned a negative balance — refused."));
}

TEST_F(QuestClaims, TheServersListReplacesTheClaimMarksAndSigningOutForgetsEverything) {
    SignIn();
    Counters({{"d_login", 1}, {"w_login", 1}});
    // A real claim, so the server's list has d_login to send back.
    ASSERT_EQ(Claim("d_login"), true);
    // The local marks are made wrong on purpose: d_login is missing, while d_kill and the weekly
    // milestone were never claimed. The sync has to add the one and remove the others.
    quests->FromSaveData(QuestSaveData{.dailyResetDate = QuestSystem::TodayKey(),
                                       .weeklyResetDate = QuestSystem::ThisWeekKey(),
                                       .claimedQuests = {"d_kill"},
                                       .claimedMilestones = {"w_ms_40"}});
    std::optional<bool> synced;
    quests->SyncClaimsFromServer([&synced](bool done) { synced = done; });
    PlayUntil([&synced] { return synced.has_value(); }, 5);
    EXPECT_EQ(synced, true);
    EXPECT_TRUE(quests->IsClaimed("d_login"));
    EXPECT_FALSE(quests->IsClaimed("d_kill"));
    EXPECT_FALSE(quests->IsMilestoneClaimed(QuestType::Weekly, 40));
    // The restored record carried no points, so d_login's 10 came back with the sync.
    EXPECT_EQ(quests->DailyPoints(), 10);

    server.Answer("/quest/claims", 500, "{}");
    // Cleared first, because the wait below would otherwise end at once on the earlier answer.
    synced.reset();
    quests->SyncClaimsFromServer([&synced](bool done) { synced = done; });
    PlayUntil([&synced] { return synced.has_value(); }, 5);
    EXPECT_EQ(synced, false);
    EXPECT_TRUE(logged.Contains("[Quest] Could not reconcile claims with the server; keeping the local list."));
    EXPECT_TRUE(quests->IsClaimed("d_login"));

    // Nothing is stepped between the event and the check, so the system has to clear itself while
    // the event is being raised.
    CirrelAuthManager::SignedOut().Raise();
    EXPECT_EQ(quests->ToSaveData(), QuestSaveData{});

    // A second holder's quest system goes, and the first counts on.
    Ref<Object> second = &Object::Create("Second quests");
    // The newcomer gives way, not the running system, and its whole object goes with it, as the
    // emptied reference shows after the step.
    second->Add<QuestSystem>();
    Step();
    EXPECT_EQ(QuestSystem::Instance.Get(), quests.Get());
    EXPECT_FALSE(second);
}

// Quests and milestones are paid through the wallet and AddItem, which can deliver neither a piece of equipment nor
// experience: every reward is an item of the catalogue that is neither.
TEST(QuestRewards, AreCatalogueItemsThatTheStockCanHold) {
    // There is no fixture here, so the test loads the content itself and shuts the engine down at
    // its end.
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    std::vector<std::string> paid;
    for (const QuestType type : {QuestType::Daily, QuestType::Weekly}) {
        for (const QuestDef& quest : QuestsOf(type)) paid.emplace_back(quest.itemReward);
        // The default milestones are read, not a quest system's own list, which can replace them.
        for (const MilestoneReward& milestone : DefaultMilestones(type)) paid.push_back(milestone.itemId);
    }
    for (const std::string& id : paid) {
        const ItemSO* item = catalogue->Get(id);
        ASSERT_TRUE(item) << id;
        EXPECT_NE(item->category, ItemCategory::Equipment) << id;
        // Experience is ruled out by its id, since the category check above only excludes
        // equipment.
        EXPECT_NE(id, "exp");
    }
    Engine::Shutdown();
}

} // namespace
} // namespace ostras
