/*
 * Plays whole dungeon runs, from the static selection through kills, time limit, death or retreat
 * to the settlement, the mirrored reply and the quest count. The fixture replaces the catalogue
 * and the enemy library with small ones, and Start writes the selection before it creates the
 * manager, which reads it on waking. Settling tests also need a signed-in guest, and tickets both
 * in the stock and in the uploaded record. Server replies are real, held back or scripted,
 * depending on which moment of the settlement a test looks at.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveSystem.h"
#include "game/liveops/QuestSystem.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/dungeon/DungeonProgress.h"
#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "scenes/screens/modes/DungeonScreens.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// Dungeon runs against the real local server, whose Vault has five floors paying 1000 × floor^1.5 gold and 3
/// reforge stones a floor. The game's own dungeons are a Vault of short runs with a kill target of 3, an archive
/// with a boss, a forge and the Crucible, all fighting one plain grunt body.
class DungeonRun : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchOnScreen();
        quests = &Object::Create("Quests").Add<QuestSystem>();

        DungeonEnemyPrefab grunt;
        grunt.enemyName = "Grunt";
        grunt.figure = "goblin";
        DungeonEnemyLibrary library;
        library.bodies.emplace("grunt", std::make_shared<const DungeonEnemyPrefab>(grunt));
        // Replaces the enemy library, so a dungeon naming any template other than "grunt" would
        // find no body here.
        DungeonEnemyLibrary::Use(std::move(library));

        DungeonCatalogue catalogue;
        // The lambda fills the local catalogue by reference, so the calls to it must come before
        // the catalogue is moved into use below.
        auto add = [&catalogue](std::string id, DungeonType type) {
            DungeonSO dungeon;
            dungeon.dungeonId = std::move(id);
            dungeon.dungeonType = type;
            dungeon.ticketItemId = type == DungeonType::Crucible ? "" : "gold_ticket";
            // Four seconds keep a full run short. The waits in the tests are sized to this: a run
            // left alone ends within a 5 second wait.
            dungeon.timeLimit = 4.0f;
            dungeon.killTarget = 3;
            dungeon.maxFloor = 5;
            dungeon.baseEnemyHP = 100.0f;
            dungeon.baseEnemyATK = 1.0f;
            dungeon.enemyTemplate = "grunt";
            dungeon.bossName = "Grunt King";
            catalogue.dungeons.push_back(std::make_shared<const DungeonSO>(std::move(dungeon)));
        };
        add("gold_vault", DungeonType::GoldVault);
        add("hollow_archives", DungeonType::HollowArchives);
        add("crucible", DungeonType::Crucible);
        DungeonCatalogue::Use(std::move(catalogue));
        // Empties the static progress table, so no floor counts as cleared at the start of a test.
        DungeonProgress::FromSaveData(std::nullopt);
    }

    /// The run of that dungeon on that floor, started as the detail panel starts it.
    DungeonGameManager& Start(std::string id, DungeonType type, int32_t floor = 1) {
        // All three values must stand before the component is added. Once it wakes it has taken
        // its dungeon from them, and a later change would not reach this run.
        DungeonGameManager::SelectedDungeonId = std::move(id);
        DungeonGameManager::SelectedType = type;
        DungeonGameManager::SelectedFloor = floor;
        DungeonGameManager& run = Object::Create("DungeonGameManager").Add<DungeonGameManager>();
        // The run does not start at once, because the hero is restored first. Callers get the
        // manager only after that, with enemies or boss in place.
        PlayUntil([&run] { return run.IsRunning(); }, 2);
        EXPECT_TRUE(run.IsRunning());
        return run;
    }

    /// A record of 1000 gold with those tickets, as the settlement uploads it; the stock holds the same.
    void HoldTickets(int64_t own, int64_t universal) {
        partners->record =
            fmt::format(R"({{"gold":1000,"diamond":0,"crystal":0,"itemInventoryData":)"
                        R"({{"itemIds":["gold_ticket","universal_dungeon_ticket"],"quantities":[{},{}]}}}})",
                        own, universal);
        // The wallet repeats the record's 1000 gold, so client and server start from the same
        // balance.
        HoldWallet(1000, 0, 0);
        items->AddItem("gold_ticket", own);
        items->AddItem("universal_dungeon_ticket", universal);
    }

    // The outer optional stays empty until the routine has finished, and the inner one is empty
    // when the sweep was not settled. A caller can so tell waiting from refused. The dungeon is a
    // plain pointer and must outlive the sweep.
    static Routine Sweep(const DungeonSO* dungeon, int32_t runs,
                         std::shared_ptr<std::optional<std::optional<DungeonGameManager::SweepResult>>> into) {
        *into = co_await DungeonGameManager::SubmitSweep(dungeon, runs);
    }

    struct Left {
        /// Seconds from leaving to the map.
        double after = 0;
        /// Score replies applied by then.
        int submitted = 0;
    };

    /// A Crucible run whose score reply is held, left 3 s after its score went, the reply released then when
    /// `answered`.
    Left LeaveCrucible(bool answered) {
        // Leaving loads this scene by name, so it must exist, and its becoming current marks the
        // moment of departure.
        World::RegisterScene("PlayScene", [] {});
        SignInGuest();
        SetWallet(0, 0, 0);
        log::Recording log;
        DungeonGameManager& run = Start("crucible", DungeonType::Crucible);
        run.Boss()->TakeDamage(500.0f, false, true);
        // The hold is set while the run is still going. The score is sent when the time is up, so
        // the reply cannot slip through before.
        server.Hold("/dungeon/submit-score");
        PlayUntil([this] { return server.Count("/dungeon/submit-score") > 0; }, 10);
        run.ExitToPlay();
        // Three seconds after leaving, the score is still unanswered and the scene must not have
        // changed.
        Play(3.0);
        EXPECT_NE(World::CurrentScene(), "PlayScene");
        if (answered) server.Release();
        // PlayUntil returns the seconds it played, so together with the 3 above this is the whole
        // time from leaving to the map.
        const double waited = 3.0 + PlayUntil([] { return World::CurrentScene() == "PlayScene"; }, 15);
        EXPECT_EQ(World::CurrentScene(), "PlayScene");
        // The log line is written when a reply is applied, so its count tells whether the score
        // came in before the scene went.
        return {.after = waited, .submitted = log.Count("[Crucible] Submitted 500")};
    }

    // A million damage is far above the base health of 100, so one hit kills.
    static void Kill(DungeonEnemyBase& body) { body.TakeDamage(1e6f, false, true); }

    QuestSystem* quests = nullptr;
};

TEST_F(DungeonRun, AVaultRunLastsTheWholeTimeAndIsWonOnlyAtTheKillTarget) {
    SignInGuest();
    struct Case {
        int kills;
        bool success;
    };
    int runs = 0;
    // The target is 3, so the cases are exactly at it and one short of it.
    for (auto [kills, success] : {Case{3, true}, Case{2, false}}) {
        log::Recording log;
        DungeonGameManager& run = Start("gold_vault", DungeonType::GoldVault);
        for (int killed = 0; killed < kills; ++killed) {
            ASSERT_FALSE(run.LiveEnemies().empty());
            Kill(*run.LiveEnemies().front());
            // A frame between the kills lets the run take note of the death before the front of
            // the list is read again.
            Step();
        }
        EXPECT_EQ(run.KillCount(), kills);
        Play(1.0);
        EXPECT_TRUE(run.IsRunning()) << "the kill target does not end a Vault run";
        EXPECT_LE(static_cast<int32_t>(run.LiveEnemies().size()), run.maxMobsAlive);
        // The remaining time must run out by itself: about 3 of the 4 seconds are left, within the
        // 5 allowed.
        PlayUntil([&run] { return run.HasEnded(); }, 5);
        EXPECT_EQ(log.Count(fmt::format("[Dungeon] Result: success={}", success)), 1) << kills << " kills";
        for (const Ref<DungeonEnemyBase>& body : run.LiveEnemies())
            if (body) EXPECT_FALSE(body->IsEnabled()) << "the mobs stop with the run";
        ++runs;
        // The quest count follows the end of the run with some delay. Waiting for it before the
        // manager is destroyed keeps the result from being cut off.
        PlayUntil([this, runs] { return quests->GetProgress("w_gold_vault") == runs; }, 10);
        Destroy(run.Owner());
        Step();
    }
    EXPECT_EQ(quests->GetProgress("w_gold_vault"), 2) << "won and lost runs count alike";
    EXPECT_EQ(quests->GetProgress("d_gold_vault"), 1) << "a daily quest of one run";
}

TEST_F(DungeonRun, ABossKilledInTheLastFrameWinsInSlowMotionAndNothingLaterCounts) {
    log::Recording log;
    DungeonGameManager& run = Start("hollow_archives", DungeonType::HollowArchives);
    ASSERT_TRUE(run.Boss());
    EXPECT_TRUE(run.Boss()->IsBoss());
    // With less than two frames left, the kill and the end of the time fall almost together, which
    // is the case where a won run could also be called as timed out.
    PlayUntil([&run] { return run.TimeRemaining() < 2 * FRAME; }, 5);
    // A separate reference to the body, so its stop, and later its disappearance, can be watched
    // on the object itself.
    const Ref<DungeonEnemyBase> boss = run.Boss();
    Kill(*boss);
    EXPECT_TRUE(run.BossKilled());
    EXPECT_FALSE(boss->IsEnabled()) << "the boss is stopped inside its own death";
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f);
    Play(0.5);
    // Raised directly, because the point is the run's own handler: the run is already won and must
    // not turn into a defeat.
    hero->OnPlayerDied.Raise();
    EXPECT_EQ(log.Count("Player defeated"), 0) << "a death in the slow motion is ignored";
    EXPECT_EQ(log.Count("[Dungeon] Time up!"), 0);
    // The slow motion has to end by itself and the dissolve has to finish, although the boss was
    // disabled at its death.
    Play(2.5);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(boss) << "and its dissolve still ran to the end";
    EXPECT_EQ(quests->GetProgress("d_hollow"), 1);
}

TEST_F(DungeonRun, ASceneEndedWithinTheSlowMotionLeavesTimeAtFullSpeed) {
    DungeonGameManager& run = Start("hollow_archives", DungeonType::HollowArchives);
    Kill(*run.Boss());
    ASSERT_FLOAT_EQ(Time::Scale(), 0.2f);
    // The time scale is global and would outlive the manager. If its destruction did not reset it,
    // the next scene would play at a fifth of the speed.
    Destroy(run.Owner());
    Step();
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), 0.02f);
}

TEST_F(DungeonRun, ARunEndedWhileTheHeroIsRestoredStartsNothingAndLetsSavingGo) {
    SaveSystem& saves = Object::Create("SaveSystem").Add<SaveSystem>();
    DungeonGameManager::SelectedDungeonId = "gold_vault";
    DungeonGameManager::SelectedType = DungeonType::GoldVault;
    DungeonGameManager::SelectedFloor = 1;
    DungeonGameManager& retreated = Object::Create("DungeonGameManager").Add<DungeonGameManager>();
    // The lock on saving is the visible sign that the restore is under way, so the retreat below
    // falls before the run has started.
    PlayUntil([&saves] { return saves.IsArenaLocked(); }, 1);
    ASSERT_TRUE(saves.IsArenaLocked()) << "the hero is being restored";
    retreated.Retreat();
    // Start allows a run 2 seconds to begin, so the same span is enough to show that none begins
    // here.
    Play(2.0);
    EXPECT_FALSE(retreated.IsRunning());
    EXPECT_TRUE(retreated.LiveEnemies().empty()) << "no mob comes after the retreat";
    EXPECT_FALSE(saves.IsArenaLocked());
    Destroy(retreated.Owner());
    Step();

    // A scene that ends within the restore stops it, and saving goes on.
    Object& left = Object::Create("DungeonGameManager");
    left.Add<DungeonGameManager>();
    PlayUntil([&saves] { return saves.IsArenaLocked(); }, 1);
    ASSERT_TRUE(saves.IsArenaLocked());
    // No Retreat comes first this time: the destruction alone has to release the lock, or nothing
    // could be saved afterwards.
    Destroy(left);
    Step();
    EXPECT_FALSE(saves.IsArenaLocked());
}

TEST_F(DungeonRun, TheHeroStartsNoRespawnOfItsOwnDuringARun) {
    log::Recording log;
    DungeonGameManager& run = Start("hollow_archives", DungeonType::HollowArchives);
    // The damage goes through the hero's normal path, so the hero's own death handling runs too
    // and would show as a respawn if the run did not hold it back.
    hero->ReceiveDamage({.attack = 1e9f});
    Step();
    EXPECT_TRUE(run.HasEnded());
    EXPECT_FALSE(hero->IsRespawning());
    EXPECT_EQ(log.Count("[Dungeon] Player defeated — dungeon failed"), 1);
    EXPECT_FALSE(run.BossKilled());
}

TEST_F(DungeonRun, AWonFloorIsSettledAfterTheRecordIsUploadedAndMirrorsTheReply) {
    SignInGuest();
    HoldTickets(2, 1);
    log::Recording log;
    DungeonGameManager& vault = Start("gold_vault", DungeonType::GoldVault);
    // Three kills meet the target, so the run counts as won and the body sent below carries a kill
    // ratio of 1.
    for (int killed = 0; killed < 3; ++killed) {
        Kill(*vault.LiveEnemies().front());
        Step();
    }
    PlayUntil([this] { return server.Count("/dungeon/run") == 1; }, 10);
    // Seeing the request is not enough. The extra second lets the reply be mirrored, and would
    // also reveal a second request for the same run.
    Play(1.0);
    const std::vector<LocalServer::Seen> sent = server.RequestsTo("/dungeon/run");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"dungeonId":"gold_vault","mode":"run","floor":1,"success":true,"killRatio":1})");
    const std::vector<std::string> paths = server.Paths();
    const auto settled = std::ranges::find(paths, "/dungeon/run");
    // Guards the step back below: with the settlement first in the list there would be no entry
    // before it to read.
    ASSERT_NE(settled, paths.begin());
    EXPECT_EQ(*(settled - 1), "/player/save") << "the record goes up right before the run is settled";
    // Floor 1 pays 1000 × 1^1.5 = 1000 gold and 3 × 1 = 3 stones.
    EXPECT_EQ(vault.LastGrantedRewards(), (std::vector<GrantedReward>{{"gold", "", 1000}, {"reforge_stone", "", 3}}));
    EXPECT_EQ(hero->stats.gold, 2000) << "the server's balance";
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 3);
    EXPECT_EQ(items->GetQuantity("gold"), 0) << "currency never enters the stock";
    // The Vault's own ticket went from 2 to 1 and the universal one is untouched, so the dungeon's
    // own kind is spent first.
    EXPECT_EQ(items->GetQuantity("gold_ticket"), 1);
    EXPECT_EQ(items->GetQuantity("universal_dungeon_ticket"), 1);
    EXPECT_EQ(DungeonProgress::GetHighestFloor("gold_vault"), 1);
    EXPECT_EQ(log.Count("[Dungeon] Run not settled"), 0);

    // A sweep of the cleared floor is cut to the two tickets left, and pays both runs.
    HoldWallet(2000, 0, 0);
    partners->record = R"({"gold":2000,"diamond":0,"crystal":0,"itemInventoryData":)"
                       R"({"itemIds":["gold_ticket","universal_dungeon_ticket"],"quantities":[1,1]}})";
    auto swept = std::make_shared<std::optional<std::optional<DungeonGameManager::SweepResult>>>();
    // Five runs are asked for on two tickets. The request further down still says 5, so it is the
    // server that cuts the number.
    caller->Run(Sweep(vault.CurrentSO(), 5, swept));
    PlayUntil([swept] { return swept->has_value(); }, 10);
    ASSERT_TRUE(swept->has_value() && swept->value().has_value());
    int64_t stones = 0;
    EXPECT_EQ(swept->value()->runs, 2);
    // The rows may name an item more than once, so the stones are added up: 2 runs × 3 = 6, which
    // takes the stock from 3 to 9. The gold goes from 2000 to 4000 in the same way.
    for (const GrantedReward& row : swept->value()->rows)
        if (row.itemId == "reforge_stone") stones += row.amount;
    EXPECT_EQ(stones, 6);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 9);
    EXPECT_EQ(hero->stats.gold, 4000);
    EXPECT_EQ(items->GetQuantity("gold_ticket"), 0);
    EXPECT_EQ(items->GetQuantity("universal_dungeon_ticket"), 0);
    EXPECT_EQ(server.RequestsTo("/dungeon/run").back().body, R"({"dungeonId":"gold_vault","mode":"sweep","runs":5})");

    server.Answer("/dungeon/run", 503, "{}");
    // Emptied so that the wait below ends on the new sweep and not at once on the old result.
    swept->reset();
    caller->Run(Sweep(vault.CurrentSO(), 1, swept));
    PlayUntil([swept] { return swept->has_value(); }, 10);
    ASSERT_TRUE(swept->has_value());
    EXPECT_FALSE(swept->value().has_value()) << "a refused sweep paid nothing";
    EXPECT_EQ(log.Count("[Dungeon] Sweep not settled (503). Nothing granted, no ticket spent."), 1);
}

TEST_F(DungeonRun, ARefusedSettlementGrantsNothingAndStillEnds) {
    SignInGuest();
    HoldTickets(1, 0);
    server.Answer("/dungeon/run", 500, R"({"error":"down"})");
    log::Recording log;
    Object& screen = Object::Create("Result screen");
    // Inactive until its widgets are built, so the screen wakes complete.
    screen.SetActive(false);
    auto& result = screen.Add<DungeonResultUI>();
    screens::BuildDungeonResult(result);
    screen.SetActive(true);
    DungeonGameManager& run = Start("gold_vault", DungeonType::GoldVault);
    run.resultUI = result;
    run.Retreat();
    // The first retreat already ended the run, so this one must neither log nor settle again.
    run.Retreat();
    PlayUntil([&log] { return log.Contains("[Dungeon] Run not settled"); }, 10);
    EXPECT_EQ(log.Count("[Dungeon] Run not settled (500). Nothing granted, no ticket spent."), 1);
    EXPECT_EQ(log.Count("[Dungeon] Player retreated at 0/3 kills"), 1) << "a second retreat is ignored";
    EXPECT_EQ(items->GetQuantity("gold_ticket"), 1);
    EXPECT_TRUE(run.LastGrantedRewards().empty());
    // The result comes after the failed settlement is logged, so one more frame is played before
    // the quest and the screen are checked.
    Step();
    EXPECT_EQ(quests->GetProgress("d_gold_vault"), 1) << "the result still follows";
    ASSERT_TRUE(result.IsShown());
    EXPECT_TRUE(result.rewardEmptyText->Owner().ActiveInHierarchy()) << "an empty reward list says so";
    EXPECT_EQ(result.rewardEmptyText->Get(), "No rewards");
}

TEST_F(DungeonRun, TheCrucibleCountsEveryHitPaysItsMilestonesIntoTheSaveAndForgetsThemAtSignOut) {
    SignInGuest();
    SetWallet(0, 0, 0);
    // The best of 2500 in this reply differs from the 2499 that will be sent, so the log line
    // checked below shows which figure comes from the server and which from the run.
    server.Answer("/dungeon/submit-score", 200,
                  R"({"status":"ok","bestDamage":2500,"previousBest":0,"weeklyDamage":2500,"submitted":2500,)"
                  R"("diamondEarned":50,"milestones":[{"idx":0,"damage":1000,"diamond":50}],"nextMilestone":null})");
    log::Recording log;
    DungeonGameManager& run = Start("crucible", DungeonType::Crucible);
    ASSERT_TRUE(run.Boss());
    // Each hit loses its fraction before it is added: 1000 + 1499 = 2499. Adding first would give
    // 2500.6 and so 2500. Both hits are far above the base health of 100, yet the boss must live
    // on, since the Crucible measures damage over its whole time.
    run.Boss()->TakeDamage(1000.7f, false, true);
    run.Boss()->TakeDamage(1499.9f, false, true);
    EXPECT_EQ(run.TotalDamage(), 2499) << "each hit counts whole";
    EXPECT_FALSE(run.Boss()->IsDead());
    // Cleared so that a SaveAndSync found later can only come from the end of this run.
    partners->calls.clear();
    // The result is static, so it can be awaited without the manager, and it has to be dropped at
    // sign-out lest the next account see it.
    PlayUntil([] { return DungeonGameManager::LastCrucibleResult().has_value(); }, 10);
    EXPECT_EQ(log.Count("[Dungeon] Result: success=true"), 1);
    EXPECT_EQ(server.RequestsTo("/dungeon/submit-score")[0].body, R"({"dungeonType":"Crucible","totalDamage":2499})");
    EXPECT_EQ(log.Count("[Crucible] Submitted 2499 — best 2500, 1 milestone(s), +50 diamond"), 1);
    EXPECT_EQ(hero->stats.diamond, 50);
    EXPECT_TRUE(std::ranges::find(partners->calls, "SaveAndSync") != partners->calls.end())
        << "the once-only diamonds are saved after they are added";
    EXPECT_EQ(server.Count("/dungeon/run"), 0) << "the Crucible settles no run";
    EXPECT_EQ(quests->GetProgress("d_crucible"), 1);
    auth->Logout();
    EXPECT_FALSE(DungeonGameManager::LastCrucibleResult().has_value());
}

TEST_F(DungeonRun, LeavingTheCrucibleWaitsForItsScoreToComeIn) {
    const Left left = LeaveCrucible(true);
    // The reply is released at 3 seconds, so leaving soon after shows that the wait ends with the
    // reply and does not run to its limit.
    EXPECT_NEAR(left.after, 3.0, 0.2);
    EXPECT_EQ(left.submitted, 1) << "the reply came before the scene went";
}

TEST_F(DungeonRun, LeavingTheCrucibleWaitsNoLongerThanItsLimit) {
    const Left left = LeaveCrucible(false);
    // The score gives up with its settle lock, a little before the limit of the wait.
    EXPECT_GT(left.after, 8.0);
    // The reply is never released, so the wait has to end by its own limit. The tenth of a second
    // allows for the frames around it.
    EXPECT_LE(left.after, DungeonGameManager::SCORE_WAIT + 0.1);
    EXPECT_EQ(left.submitted, 0);
}

TEST_F(DungeonRun, TheNextFloorNeedsATicketAndStopsAtTheLast) {
    // Floor 5 is the last in this catalogue, so the next floor stays 5, while from floor 2 it is
    // 3.
    DungeonGameManager& run = Start("gold_vault", DungeonType::GoldVault, 5);
    EXPECT_FALSE(run.HasTicketForNext());
    items->AddItem("universal_dungeon_ticket", 1);
    EXPECT_TRUE(run.HasTicketForNext()) << "the universal ticket serves every dungeon";
    EXPECT_EQ(run.NextFloorNumber(), 5);
    run.currentFloor = 2;
    EXPECT_EQ(run.NextFloorNumber(), 3);

    // No dungeon has this id, so the manager has no data and falls back to its own defaults for
    // health and time.
    DungeonGameManager::SelectedDungeonId = "nowhere";
    DungeonGameManager& lost = Object::Create("Lost").Add<DungeonGameManager>();
    EXPECT_EQ(lost.CurrentSO(), nullptr);
    EXPECT_FLOAT_EQ(lost.ScaledHP(), 500.0f);
    EXPECT_FLOAT_EQ(lost.timeLimit, 30.0f);
    // A universal ticket is still held from above, so it is the lack of a dungeon that makes this
    // false.
    EXPECT_FALSE(lost.HasTicketForNext());
    // Adding one to the largest 32-bit value would overflow, so the floor has to stay where it is.
    lost.currentFloor = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(lost.NextFloorNumber(), std::numeric_limits<int32_t>::max()) << "no dungeon, no last floor";

    // A scene's own dungeon is found before the catalogue is asked.
    Object& holder = Object::Create("Own");
    holder.SetActive(false);
    DungeonGameManager& own = holder.Add<DungeonGameManager>();
    auto special = std::make_shared<DungeonSO>();
    special->dungeonId = "nowhere";
    special->timeLimit = 12.0f;
    // The empty entry comes first to show that the search steps over it. The selected id is still
    // "nowhere", which now names this dungeon.
    own.allDungeons = {nullptr, special};
    // The dungeon is looked up on waking, so the list must be filled before this.
    holder.SetActive(true);
    EXPECT_EQ(own.CurrentSO(), special.get());
    EXPECT_FLOAT_EQ(own.timeLimit, 12.0f);
}

} // namespace
} // namespace ostras
