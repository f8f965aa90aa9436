/*
 * Runs the arena service against a real local server and checks both ends: what the service
 * reports to its callers and what the server received. Requests complete over several frames, so
 * each test starts an operation, plays until a completion, a log line or a request count shows the
 * outcome, and only then looks at the state. Rivals talk to the server directly through
 * server.Call with their own token, which leaves the game's sign-in alone. Prepared answers and
 * held replies produce the failures and timings that the server would not give by itself.
 */
#include "game/arena/ArenaManager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/scene/World.h"
#include "game/liveops/TutorialQuestManager.h"
#include "rules/arena/ArenaRecords.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/SignIn.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The arena service of a signed-in guest against the real local server; another account uploads the build that
/// is fought.
class ArenaService : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        // The manager is created after the hero is launched, and one step lets it start before a
        // test uses it.
        LaunchWithHero();
        arena = &Object::Create("Arena").Add<ArenaManager>();
        Step();
    }

    /// Another player who uploaded a build; their player code.
    std::string Rival() {
        // The token from the guest sign-in authorises the calls, while the uid from the login is
        // the player code others fight by. Both are needed, so the two calls come in this order.
        const auto guest = json::Read<SignInReply>(server.Call("POST", "/identity/guest", "{}", {}).body);
        EXPECT_TRUE(guest);
        const auto login = json::Read<ServerLoginResponse>(
            server.Call("POST", "/auth/login", R"({"deviceId":"rival","appVersion":"1.0.0"})", guest->idToken).body);
        EXPECT_TRUE(login);
        // Quotes and tags in the name show that it survives JSON in both directions. The stats are
        // themselves JSON held in a string, so they are encoded twice on the way.
        const SnapshotUpload build{.displayName = "Rival \"the <b>bold</b>\"",
                                   .level = 30,
                                   .heroStats = R"({"maxHP":5000,"attack":300,"attackSpeed":1})",
                                   .equipmentSnapshot = "{}",
                                   .skillSnapshot = "{}",
                                   .awakeningSnapshot = "{}",
                                   .sigilSnapshot = "{}",
                                   .weaponType = "Scythe",
                                   .weaponAffinity = "Divine"};
        EXPECT_EQ(server.Call("POST", "/arena/update-snapshot", *json::Write(build), guest->idToken).status, 200);
        return login->uid;
    }

    /// Runs an operation whose completion sets the flag, until it does or the time is up.
    bool Await(const std::shared_ptr<bool>& done, double limit = 15) {
        // The flag is shared with the completion, so a reply that comes after the wait has ended
        // still writes to live memory.
        PlayUntil([done] { return *done; }, limit);
        return *done;
    }

    Ref<ArenaManager> arena;
};

TEST_F(ArenaService, ASecondManagerGoesAndTheFirstKeepsServing) {
    // The whole second object has to go, not just its component, and Instance must still point to
    // the first.
    Object& second = Object::Create("Arena 2");
    second.Add<ArenaManager>();
    Step();
    EXPECT_EQ(ArenaManager::Instance.Get(), arena.Get());
    EXPECT_EQ(World::Find("Arena 2"), nullptr);
}

TEST_F(ArenaService, FightsAnotherPlayersUploadedBuildFromStartToResult) {
    SignInGuest();
    const std::string rival = Rival();
    auto loaded = std::make_shared<bool>(false);
    arena->LoadProfile([loaded] { *loaded = true; });
    ASSERT_TRUE(Await(loaded));
    // The starting rating of a fresh guest; the win below is measured against it.
    EXPECT_EQ(arena->Profile()->rating, 1000);
    EXPECT_TRUE(logged.Contains("[Arena] Profile: rating=1000, tier=Iron IV, daily=5"));
    auto listed = std::make_shared<bool>(false);
    arena->LoadOpponents([listed] { *listed = true; });
    ASSERT_TRUE(Await(listed));
    ASSERT_TRUE(arena->Opponents());
    // Beside other players' builds, the house opponents the server seeds are always there to fight.
    EXPECT_FALSE(arena->Opponents()->empty());

    std::optional<ArenaBattleStart> started;
    arena->StartBattle(rival, [&started](const ArenaBattleStart& start) { started = start; });
    PlayUntil([&] { return started.has_value(); }, 15);
    ASSERT_TRUE(started);
    // The service remembers the battle's id from the start until its result is accepted, and then
    // lets it go.
    EXPECT_EQ(arena->ActiveBattleId(), started->battleId);
    EXPECT_EQ(started->opponent.displayName, "Rival \"the <b>bold</b>\"");
    EXPECT_EQ(started->opponent.weaponType, "Scythe");
    // The id goes into the body as JSON, whatever it holds.
    const auto body = json::Read<ArenaStartBattleRequest>(server.RequestsTo("/arena/start-battle").back().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->opponentId, rival);

    std::optional<ArenaBattleResult> result;
    // The duration is rounded to one decimal before it is sent: 12.34 becomes 12.3. The rounding
    // has to end in double precision, as a float 12.3 widened to double is about 12.3000002 and
    // would fail the comparison below.
    arena->SubmitResult(started->battleId, "win", 12'000, 3'400, 12.34f,
                        [&result](const ArenaBattleResult& answer) { result = answer; });
    PlayUntil([&] { return result.has_value(); }, 15);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->result, "win");
    EXPECT_GT(result->ratingAfter, 1000);
    EXPECT_FALSE(arena->ActiveBattleId());
    EXPECT_TRUE(logged.Contains("[Arena] Submitting: win, dmg=12000/3400, dur=12.3"));
    const auto submitted = json::Read<ArenaSubmitRequest>(server.RequestsTo("/arena/submit-result").back().body);
    ASSERT_TRUE(submitted);
    EXPECT_DOUBLE_EQ(submitted->duration, 12.3);
}

TEST_F(ArenaService, RefusalsReachTheErrorCompletionAndStopTheChain) {
    SignInGuest();
    std::string heard;
    // A refusal is reported twice, to this general event and to the error completion of the call
    // itself, and both must carry the server's own message.
    arena->OnError.Subscribe(arena.Get(), [&heard](const std::string& message) { heard = message; });
    std::string refused;
    arena->StartBattle(
        "nobody", [](const ArenaBattleStart&) { ADD_FAILURE() << "no battle to start"; },
        [&refused](const std::string& message) { refused = message; });
    PlayUntil([&] { return !refused.empty(); }, 15);
    EXPECT_EQ(refused, "No such opponent");
    EXPECT_EQ(heard, "No such opponent");
    EXPECT_TRUE(logged.Contains("[Arena] POST /arena/start-battle failed: No such opponent"));

    // A failed cancellation keeps the battle id and runs no completion; a body that is no refusal reports the
    // transport's error.
    const std::string rival = Rival();
    auto started = std::make_shared<bool>(false);
    arena->StartBattle(rival, [started](const ArenaBattleStart&) { *started = true; });
    ASSERT_TRUE(Await(started));
    // HTML cannot be read as a refusal with a message, so the status code has to supply the text:
    // "HTTP 502".
    server.Answer("/arena/cancel-battle", 502, "<html>bad gateway</html>");
    // The earlier refusal is still stored here; left in place, it would end the wait below at
    // once.
    heard.clear();
    auto cancelled = std::make_shared<bool>(false);
    arena->CancelActiveBattle([cancelled] { *cancelled = true; });
    PlayUntil([&] { return !heard.empty(); }, 15);
    EXPECT_FALSE(*cancelled);
    EXPECT_TRUE(arena->ActiveBattleId());
    EXPECT_EQ(heard, "HTTP 502");
}

TEST_F(ArenaService, APaidRefreshLeavesTheWalletToo) {
    SignInGuest();
    // The second amount is the diamonds. Four refreshes bring them from 120 to 70, so the paid
    // price of 50 is taken exactly once and the others cost nothing.
    SetWallet(0, 120, 0);
    auto loaded = std::make_shared<bool>(false);
    arena->LoadProfile([loaded] { *loaded = true; });
    ASSERT_TRUE(Await(loaded));
    for (int refresh = 1; refresh <= 4; ++refresh) {
        auto done = std::make_shared<bool>(false);
        arena->RefreshOpponents([done] { *done = true; });
        ASSERT_TRUE(Await(done)) << refresh;
        // The count is already right when the completion has run, so the profile is updated before
        // callers are told.
        EXPECT_EQ(arena->Profile()->refreshCount, refresh);
        StoreWallet();
    }
    EXPECT_TRUE(logged.Contains("opponents, cost=50"));
    EXPECT_EQ(hero->stats.diamond, 70);
}

TEST_F(ArenaService, TheStockKeepsItsTicketsUntilTheHandOverIsApplied) {
    SignInGuest();
    // What the settlement uploads holds them, as the save writer would write the stock in.
    PlayerSaveData record;
    // The same amounts are added to the stock below, so the uploaded record and the game agree on
    // 3 tickets and 40 medals.
    record.itemInventoryData = ItemInventorySaveData{.itemIds = {"arena_ticket", "arena_medal"}, .quantities = {3, 40}};
    partners->record = *json::Write(record);
    // Only the first hand-over meets this refusal; the one started by the profile load gets the
    // server's real answer.
    server.Answer("/arena/sync-items", 503, R"({"error":"down for a moment"})");
    // Each gain asks for a hand-over; the one waiting carries both, counted when its turn comes.
    items->AddItem("arena_ticket", 3);
    items->AddItem("arena_medal", 40);
    PlayUntil([&] { return logged.Contains("down for a moment"); }, 15);
    // Two gains but a single request so far: the second waits for the first instead of running
    // beside it. The failure must leave the stock whole.
    EXPECT_EQ(server.Count("/arena/sync-items"), 1);
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 3);
    EXPECT_EQ(items->GetQuantity("arena_medal"), 40);

    // The next profile load hands them over, and the stock gives them up only with the reply.
    auto loaded = std::make_shared<bool>(false);
    arena->LoadProfile([loaded] { *loaded = true; });
    ASSERT_TRUE(Await(loaded));
    // Both gains travel in one hand-over, with nothing lost or doubled by the failed attempt.
    PlayUntil([&] { return logged.Contains("[Arena] Items synced: +3 tickets, +40 medals"); }, 15);
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 0);
    EXPECT_EQ(items->GetQuantity("arena_medal"), 0);
    // The profile catches up after the stock has been emptied, so its tickets are waited for and
    // not read straight away.
    PlayUntil([&] { return arena->Profile()->arenaTicket == 3; }, 15);
    EXPECT_EQ(arena->Profile()->arenaMedal, 40);
}

TEST_F(ArenaService, AHandOverAnsweredWhileTheHeroIsRebuiltIsDroppedAndSentAgain) {
    SignInGuest();
    PlayerSaveData record;
    record.itemInventoryData = ItemInventorySaveData{.itemIds = {"arena_ticket"}, .quantities = {2}};
    partners->record = *json::Write(record);
    // Holding the reply gives the test time to start the rebuild between the request's arrival and
    // its answer. The wait for a count of 1 makes sure that the request is really on its way.
    server.Hold("/arena/sync-items");
    items->AddItem("arena_ticket", 2);
    PlayUntil([&] { return server.Count("/arena/sync-items") == 1; }, 15);
    // The reply arrives as the battle scene rebuilds the hero from a record that still holds the tickets: spent
    // now, they would come back with the rebuild and be handed over twice.
    partners->restoreRunning = true;
    server.Release();
    PlayUntil([&] { return logged.Contains("[Arena] POST /arena/sync-items failed"); }, 15);
    // The reply arrived but was not applied, so the stock still owns both tickets and may offer
    // them again.
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 2);
    partners->restoreRunning = false;

    auto loaded = std::make_shared<bool>(false);
    arena->LoadProfile([loaded] { *loaded = true; });
    ASSERT_TRUE(Await(loaded));
    EXPECT_EQ(arena->Profile()->arenaTicket, 0) << "the server dropped the hand-over left unapplied";
    PlayUntil([&] { return logged.Contains("[Arena] Items synced: +2 tickets, +0 medals"); }, 15);
    EXPECT_EQ(items->GetQuantity("arena_ticket"), 0);
    PlayUntil([&] { return arena->Profile()->arenaTicket == 2; }, 15);
    // Playing on gives a repeated hand-over time to show itself: counted twice, the 2 tickets
    // would have become 4.
    Play(1);
    EXPECT_EQ(arena->Profile()->arenaTicket, 2);
}

TEST_F(ArenaService, TheBuildGoesUpOnlyOnceTheTutorialOpenedTheArena) {
    SignInGuest();
    arena->UpdateSnapshot();
    // Nothing is expected to happen, so there is no event to wait for; the time played gives a
    // wrong upload its chance to arrive.
    Play(1);
    EXPECT_EQ(server.Count("/arena/update-snapshot"), 0);

    auto& tutorial = Object::Create("Tutorial").Add<TutorialQuestManager>();
    PlayerSaveData restored;
    // The upload depends on the completed tutorial, which is restored here from a save instead of
    // played through.
    restored.tutorialQuestCompleted = true;
    tutorial.FromSaveData(&restored);
    hero->stats.heroName = "Vela#7";
    hero->stats.attack = 250.0f;
    arena->UpdateSnapshot();
    PlayUntil([&] { return logged.Contains("[Arena] Snapshot updated"); }, 15);
    const auto sent = json::Read<SnapshotUpload>(server.RequestsTo("/arena/update-snapshot").back().body);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->displayName, "Vela#7");
    // No weapon on, no stored awakening path: a sword of the Divine.
    EXPECT_EQ(sent->weaponType, "Sword");
    EXPECT_EQ(sent->weaponAffinity, "Divine");
    // The hero's stats are a JSON text inside the upload and have to be read in a second pass.
    const auto stats = json::Read<GhostHeroStats>(sent->heroStats);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->attack, 250.0f);
    EXPECT_EQ(stats->rage, 0.0f);
}

TEST_F(ArenaService, AnotherAccountFightsTheBuildThisGameUploaded) {
    SignInGuest();
    auto& tutorial = Object::Create("Tutorial").Add<TutorialQuestManager>();
    PlayerSaveData restored;
    restored.tutorialQuestCompleted = true;
    tutorial.FromSaveData(&restored);
    hero->stats.heroName = "Vela";
    hero->stats.attack = 250.0f;
    arena->UpdateSnapshot();
    PlayUntil([&] { return logged.Contains("[Arena] Snapshot updated"); }, 15);
    // Checked before the request list is read, because back() needs at least one entry.
    ASSERT_TRUE(logged.Contains("[Arena] Snapshot updated"));
    // This game's player code, as the server gives it to the game's own sign-in.
    const std::string bearer = server.RequestsTo("/arena/update-snapshot").back().Header("Authorization");
    ASSERT_TRUE(bearer.starts_with("Bearer "));
    // Repeating the game's own login body with its own token makes the server name the same
    // account. The token starts after the seven characters of "Bearer ", hence substr(7).
    const auto me = json::Read<ServerLoginResponse>(
        server.Call("POST", "/auth/login", server.RequestsTo("/auth/login").back().body, bearer.substr(7)).body);
    ASSERT_TRUE(me);
    ASSERT_FALSE(me->uid.empty());

    const auto rival = json::Read<SignInReply>(server.Call("POST", "/identity/guest", "{}", {}).body);
    ASSERT_TRUE(rival);
    ASSERT_EQ(server.Call("POST", "/auth/login", R"({"deviceId":"rival","appVersion":"1.0.0"})", rival->idToken).status,
              200);
    // The rival starts the battle by a direct call, so the opponent in the reply comes from what
    // the server stored and not from this game's memory.
    const server::Response started = server.Call(
        "POST", "/arena/start-battle", *json::Write(ArenaStartBattleRequest{.opponentId = me->uid}), rival->idToken);
    ASSERT_EQ(started.status, 200) << started.body;
    const auto start = json::Read<ArenaBattleStart>(started.body);
    ASSERT_TRUE(start);
    // The ghost the rival meets is the build this game uploaded.
    EXPECT_EQ(start->opponent.displayName, "Vela");
    const auto stats = json::Read<GhostHeroStats>(start->opponent.heroStats);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->attack, 250.0f);

    const ArenaSubmitRequest submit{
        .battleId = start->battleId, .result = "win", .playerDamage = 9'000, .opponentDamage = 4'000, .duration = 14.0};
    const server::Response settled = server.Call("POST", "/arena/submit-result", *json::Write(submit), rival->idToken);
    ASSERT_EQ(settled.status, 200) << settled.body;
    const auto result = json::Read<ArenaBattleResult>(settled.body);
    ASSERT_TRUE(result);
    // The rating is compared within the result, which avoids relying on the rival's starting
    // value.
    EXPECT_GT(result->ratingAfter, result->ratingBefore);
    // A win settled by the server pays 60 medals, unlike the 20 of the battle scene's offline
    // fallback.
    EXPECT_EQ(result->rewardMedals, 60);
}

} // namespace
} // namespace ostras
