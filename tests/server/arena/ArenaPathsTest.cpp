/*
 * Drives the arena's HTTP paths from the client's side: profile, opponents, refreshes, battles,
 * ticket hand-overs and snapshots. The fixture empties the ladder of seeded opponents, and its
 * helpers store builds, upload save records and wrap the requests, so a test reads as a sequence
 * of player actions. Refreshes and hand-overs carry a settlement id, which a later request can
 * name as lost to have them undone. Diamonds and handed-over tickets are checked against the last
 * uploaded save, so Record has to come before the request that draws on it. One plain test covers
 * the rating formula without a server.
 */
#include "server/arena/ArenaPaths.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/arena/ArenaRecords.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/Settlement.h"
#include "server/store/Sql.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class ArenaServer : public ServerHarness {
protected:
    /// Without the house opponents the server seeds, so that each test offers only the builds it stores.
    void SetUp() override {
        // Must come first, because the lines after it already use the server's store.
        ServerHarness::SetUp();
        Store::Transaction transaction = server->GetStore().Begin();
        sql::Run(transaction.Db(), "DELETE FROM arena_opponents WHERE house = 1");
        transaction.Commit();
    }

    /// A house opponent as the server seeds them.
    void House(const std::string& id, int32_t rating, double power, const std::string& weapon = "Sword") {
        // The name, weapon and id go into both the snapshot and the row's own columns, so the two
        // agree. Rating and power stand in the columns alone, which lets a test place an opponent
        // on the ladder without changing how it fights. The hero stats are JSON text held inside
        // the snapshot's JSON.
        const GhostSnapshot snapshot{.playerId = id,
                                     .displayName = "House " + id,
                                     .level = 10,
                                     .heroStats = *json::Write(GhostHeroStats{.maxHP = 3000, .attack = 120}),
                                     .weaponType = weapon,
                                     .weaponAffinity = "Divine"};
        Store::Transaction transaction = server->GetStore().Begin();
        sql::Run(transaction.Db(),
                 "INSERT INTO arena_opponents (opponent_id, house, display_name, level, rating, power, weapon_type,"
                 " snapshot, updated_at) VALUES (?, 1, ?, 10, ?, ?, ?, ?, 0)",
                 id, snapshot.displayName, rating, power, weapon, *json::Write(snapshot));
        transaction.Commit();
    }

    // Uploads a whole save, so diamonds, tickets and medals not passed become zero rather than
    // keeping their earlier amounts. The two item lists run in parallel: the first quantity
    // belongs to arena_ticket, the second to arena_medal. A failed ASSERT here leaves this helper
    // but not the calling test.
    void Record(const Device& device, int64_t diamond, int64_t tickets = 0, int64_t medals = 0) {
        PlayerSaveData record;
        record.diamond = diamond;
        record.itemInventoryData =
            ItemInventorySaveData{.itemIds = {"arena_ticket", "arena_medal"}, .quantities = {tickets, medals}};
        ASSERT_EQ(Save(device, *json::Write(record)).status, 200);
    }

    // Posts with a settlement id in the header. A fresh id is drawn for each call unless the test
    // passes one, which it does when it wants to declare that same settlement lost later.
    Response Settling(const Device& device, std::string path, std::string body, std::string id = {}) {
        if (id.empty()) id = Guid::NewV4(ids).ToString();
        return Post(std::move(path), std::move(body), device.idToken, {{SETTLEMENT_HEADER, id}});
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. After a bad
    // status the test therefore goes on, and the later checks may fail as well.
    ArenaProfile Profile(const Device& device) {
        Response reply = Get("/arena/profile", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<ArenaProfile>(reply);
    }

    // A reply without the list becomes an empty vector, so callers can compare or count without
    // testing for it.
    std::vector<ArenaOpponent> Opponents(const Device& device) {
        Response reply = Get("/arena/opponents", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<ArenaOpponentList>(reply).opponents.value_or(std::vector<ArenaOpponent>{});
    }

    Response Start(const Device& device, const std::string& opponent) {
        return Post("/arena/start-battle", *json::Write(ArenaStartBattleRequest{opponent}), device.idToken);
    }

    // The damage is always 900, so the tests that use this vary just the battle and its claimed
    // result.
    Response Submit(const Device& device, const std::string& battleId, const std::string& result) {
        return Post("/arena/submit-result",
                    *json::Write(ArenaSubmitRequest{.battleId = battleId, .result = result, .playerDamage = 900}),
                    device.idToken);
    }

    /// One whole battle against that opponent.
    ArenaBattleResult Fight(const Device& device, const std::string& opponent, const std::string& result) {
        Response started = Start(device, opponent);
        EXPECT_EQ(started.status, 200) << started.body;
        // The id has to come from the start reply, as the server chooses it. Submitting closes the
        // battle, so calls to Fight can follow one another although a player may have just one
        // open at a time.
        Response submitted = Submit(device, Read<ArenaBattleStart>(started).battleId, result);
        EXPECT_EQ(submitted.status, 200) << submitted.body;
        return Read<ArenaBattleResult>(submitted);
    }

    Response Snapshot(const Device& device, SnapshotUpload upload) {
        return Post("/arena/update-snapshot", *json::Write(upload), device.idToken);
    }

    // A valid upload in which just the attack and the name vary. Tests for bad input start from it
    // and spoil single members, so that a refusal can be put down to the member they changed.
    static SnapshotUpload Build(float attack, const std::string& name = "Vela") {
        return {.displayName = name,
                .level = 12,
                .heroStats = *json::Write(GhostHeroStats{.maxHP = 3000, .attack = attack, .attackSpeed = 1}),
                .equipmentSnapshot = "{}",
                .skillSnapshot = "{}",
                .awakeningSnapshot = "{}",
                .sigilSnapshot = "{}",
                .weaponType = "Staff",
                .weaponAffinity = "Godslayer"};
    }

    // The query must take exactly one parameter, the uid. No value at all gives -1, which can't be
    // mistaken for a count of zero.
    int64_t Count(const char* text, const std::string& uid) {
        Store::Transaction transaction = server->GetStore().Begin();
        return sql::OneInteger(transaction.Db(), text, uid).value_or(-1);
    }

    // Held by the fixture so that successive settlements in one test draw on from the same
    // generator and get different ids.
    Random ids{23};
};

TEST_F(ArenaServer, ANewProfileStartsAtTheFootOfTheLadderWithTheDaysTickets) {
    Device player = NewPlayer();
    const ArenaProfile profile = Profile(player);
    EXPECT_EQ(profile.rating, ARENA_START_RATING);
    EXPECT_EQ(profile.rankTier, "Iron IV");
    EXPECT_EQ(profile.dailyTicket, 5);
    EXPECT_EQ(profile.arenaTicket, 0);
    EXPECT_EQ(profile.arenaMedal, 0);
    EXPECT_EQ(profile.refreshCount, 0);
    EXPECT_EQ(profile.refreshMax, 7);
    EXPECT_GE(profile.actualRank, 1);
}

TEST_F(ArenaServer, OffersTheNearestBuildsOfHouseAndPlayersButNeverThePlayersOwn) {
    Device player = NewPlayer("device-a");
    Device rival = NewPlayer("device-b");
    ASSERT_EQ(Snapshot(player, Build(120)).status, 200);
    ASSERT_EQ(Snapshot(rival, Build(130, "Rival")).status, 200);
    // Ratings of 1000, 1010 and 1020 with powers of 600 to 602. Together with the rival that makes
    // four candidates, fewer than the five a full offer holds, so all of them must appear.
    for (int i = 0; i < 3; ++i) House(fmt::format("near{}", i), 1000 + 10 * i, 600.0 + i);
    // Sorted, because the order within an offer isn't part of what is promised here.
    const auto idsOf = [](const std::vector<ArenaOpponent>& offer) {
        std::vector<std::string> offered;
        for (const ArenaOpponent& opponent : offer) offered.push_back(opponent.playerId);
        std::ranges::sort(offered);
        return offered;
    };
    const std::vector<std::string> offered = idsOf(Opponents(player));
    std::vector<std::string> everyone{"near0", "near1", "near2", rival.uid};
    std::ranges::sort(everyone);
    EXPECT_EQ(offered, everyone);
    // The offer stays until a refresh.
    EXPECT_EQ(idsOf(Opponents(player)), offered);

    // Among many, the offer comes from the nearest few: here the near ones, the two players and the four nearest
    // of the far ones, ever farther in both power and rating.
    for (int i = 0; i < 12; ++i) House(fmt::format("far{:02}", i), 3000 + 100 * i, 90000.0 * (i + 1));
    // A new player is needed, since the first one's offer has already been drawn and would stay
    // the same in spite of the new opponents.
    Device third = NewPlayer("device-c");
    ASSERT_EQ(Snapshot(third, Build(125, "Third")).status, 200);
    std::vector<std::string> nearest{"near0", "near1", "near2", rival.uid, player.uid,
                                     "far00", "far01", "far02", "far03",   "far04"};
    const std::vector<std::string> drawn = idsOf(Opponents(third));
    EXPECT_EQ(drawn.size(), 5U);
    // Checks that each one drawn belongs to the near group rather than expecting a fixed five, as
    // which of them are picked isn't settled here.
    for (const std::string& id : drawn) EXPECT_EQ(std::ranges::count(nearest, id), 1) << id;
    EXPECT_EQ(std::ranges::count(drawn, third.uid), 0);
}

TEST_F(ArenaServer, RefreshesAreFreeThriceADayThenCostTheStoredDiamonds) {
    // Ten minutes before a game day ends at 09:00 UTC.
    now = DateTime::FromCalendar(2026, 3, 2, 8)->AddSeconds(50 * 60);
    Device player = NewPlayer();
    // Twelve opponents are more than one offer needs, so each refresh can be expected to return a
    // full five.
    for (int i = 0; i < 12; ++i) House(fmt::format("h{:02}", i), 1000 + 20 * i, 100.0 * i);
    Record(player, 120);
    // The cost of the first four refreshes in turn: three free, then 50, which the 120 uploaded
    // above covers.
    const std::vector<int32_t> costs{0, 0, 0, 50};
    for (size_t refresh = 0; refresh < costs.size(); ++refresh) {
        Response reply = Settling(player, "/arena/refresh", "{}");
        ASSERT_EQ(reply.status, 200) << reply.body;
        const auto refreshed = Read<ArenaRefreshResponse>(reply);
        EXPECT_EQ(refreshed.diamondSpent, costs[refresh]);
        EXPECT_EQ(refreshed.refreshCount, static_cast<int32_t>(refresh) + 1);
        EXPECT_EQ(refreshed.opponents.value_or(std::vector<ArenaOpponent>{}).size(), 5U);
    }
    // The client took the 50 off and uploaded 70: the next costs 100.
    Record(player, 70);
    // The price is held against the uploaded 70, so a cost of 100 is refused. The refusal must not
    // count as a refresh, or the first one paid for below would cost 200 instead of 100.
    Response poor = Settling(player, "/arena/refresh", "{}");
    EXPECT_EQ(poor.status, 400);
    EXPECT_NE(poor.body.find("Not enough Diamond"), std::string::npos) << poor.body;
    Record(player, 1000);
    // Four refreshes went through before, and these three bring the day to seven, the refreshMax a
    // profile reports. The next is refused and the count stays at 7.
    for (int32_t cost : {100, 200, 400})
        EXPECT_EQ(Read<ArenaRefreshResponse>(Settling(player, "/arena/refresh", "{}")).diamondSpent, cost);
    EXPECT_EQ(Settling(player, "/arena/refresh", "{}").status, 400);
    EXPECT_EQ(Profile(player).refreshCount, 7);
    // A refresh outside the settlement door is refused, and a new game day starts free again.
    EXPECT_NE(Post("/arena/refresh", "{}", player.idToken).status, 200);
    // Moves the clock from 08:50 to 09:10, past the change of game day at 09:00, so the count is
    // back at zero.
    Advance(20 * 60);
    EXPECT_EQ(Profile(player).refreshCount, 0);
}

TEST_F(ArenaServer, ALostRefreshNeitherCountsNorCharges) {
    Device player = NewPlayer();
    for (int i = 0; i < 8; ++i) House(fmt::format("h{}", i), 1000, 100.0 * i);
    Record(player, 0);
    // Drawn here rather than inside Settling, because the same id has to be named again below.
    const std::string lost = Guid::NewV4(ids).ToString();
    ASSERT_EQ(Settling(player, "/arena/refresh", "{}", lost).status, 200);
    // The lost id travels with the very request whose reply is checked, so the server must undo
    // the refresh before it builds the profile.
    EXPECT_EQ(Read<ArenaProfile>(Send("GET", "/arena/profile", {}, player.idToken, {{LOST_SETTLEMENTS_HEADER, lost}}))
                  .refreshCount,
              0);
}

TEST_F(ArenaServer, ABattleSpendsTheDaysTicketsFirstAndOneBattleIsOpenAtATime) {
    Device player = NewPlayer();
    House("duelist", 1000, 500);
    Response started = Start(player, "duelist");
    ASSERT_EQ(started.status, 200) << started.body;
    const auto start = Read<ArenaBattleStart>(started);
    EXPECT_FALSE(start.battleId.empty());
    EXPECT_TRUE(start.ticketSpent);
    EXPECT_EQ(start.opponent.displayName, "House duelist");
    EXPECT_EQ(start.opponent.playerId, "duelist");
    EXPECT_EQ(start.opponent.weaponType, "Sword");
    EXPECT_EQ(Profile(player).dailyTicket, 4);
    // Refused with a conflict, and at no cost: had it taken a ticket, the four fights further down
    // would run out before the last.
    Response twice = Start(player, "duelist");
    EXPECT_EQ(twice.status, 409);
    EXPECT_NE(twice.body.find("active battle"), std::string::npos) << twice.body;
    ASSERT_EQ(Submit(player, start.battleId, "lose").status, 200);
    // Once only, and only the player's own.
    EXPECT_EQ(Submit(player, start.battleId, "win").status, 404);
    // The first battle and these four use up the day's five tickets. No stored ones were handed
    // over, so the next start has nothing to spend.
    for (int i = 0; i < 4; ++i) Fight(player, "duelist", "lose");
    Response none = Start(player, "duelist");
    EXPECT_EQ(none.status, 400);
    EXPECT_NE(none.body.find("Not enough"), std::string::npos) << none.body;
    // The player has no ticket left, yet the answer is 404 and not 400, so an unknown opponent is
    // reported ahead of the missing ticket.
    EXPECT_EQ(Start(player, "nobody").status, 404);
}

TEST_F(ArenaServer, StoredTicketsComeOnlyThroughTheStocksHandOver) {
    Device player = NewPlayer();
    // Two tickets and 300 medals are now in the save, but the arena's own counts don't change
    // until they are handed over.
    Record(player, 0, 2, 300);
    // More than the stored stock holds, or out of range, is refused; so is a hand-over outside the door.
    for (const char* body :
         {R"({"tickets":3,"medals":0})", R"({"tickets":-1,"medals":0})", R"({"tickets":0,"medals":200000000})"})
        EXPECT_EQ(Settling(player, "/arena/sync-items", body).status, 400) << body;
    EXPECT_NE(Post("/arena/sync-items", R"({"tickets":2,"medals":300})", player.idToken).status, 200);
    Response synced = Settling(player, "/arena/sync-items", R"({"tickets":2,"medals":300})");
    ASSERT_EQ(synced.status, 200) << synced.body;
    EXPECT_EQ(Read<ArenaProfile>(synced).arenaTicket, 2);
    EXPECT_EQ(Profile(player).arenaMedal, 300);
    // The day's five go first, then the stored ones.
    House("duelist", 1000, 500);
    for (int i = 0; i < 5; ++i) Fight(player, "duelist", "lose");
    EXPECT_EQ(Profile(player).arenaTicket, 2);
    Fight(player, "duelist", "lose");
    const ArenaProfile after = Profile(player);
    EXPECT_EQ(after.arenaTicket, 1);
    EXPECT_EQ(after.dailyTicket, 0);
    // Handed-over medals and earned ones add up in one balance. Six battles were lost, five on the
    // day's tickets and one on a stored ticket, which also takes those from 2 to 1.
    EXPECT_EQ(after.arenaMedal, 300 + 6 * ARENA_LOSS_MEDALS);
}

TEST_F(ArenaServer, ALostHandOverIsDroppedSoTheStockCanSendItAgain) {
    Device player = NewPlayer();
    Record(player, 0, 4, 0);
    const std::string lost = Guid::NewV4(ids).ToString();
    ASSERT_EQ(Settling(player, "/arena/sync-items", R"({"tickets":4,"medals":0})", lost).status, 200);
    Response named = Send("GET", "/arena/profile", {}, player.idToken, {{LOST_SETTLEMENTS_HEADER, lost}});
    ASSERT_EQ(named.status, 200) << named.body;
    // The four tickets are gone again. If they stayed, sending the same stock a second time would
    // count them twice.
    EXPECT_EQ(Read<ArenaProfile>(named).arenaTicket, 0);
}

TEST_F(ArenaServer, RatingMovesByTheOddsAndADaysRatedWinsAgainstOneOpponentAreCapped) {
    Device player = NewPlayer();
    House("strong", 1400, 500);
    House("even", 1000, 500);
    // Fought first, while the rating is still exactly 1000, so the expected change can be computed
    // from 1000 against 1400. That is 29, leading to 1029.
    const ArenaBattleResult upset = Fight(player, "strong", "win");
    EXPECT_EQ(upset.result, "win");
    EXPECT_EQ(upset.ratingBefore, 1000);
    EXPECT_EQ(upset.ratingDelta, ArenaRatingDelta(1000, 1400, true));
    EXPECT_EQ(upset.ratingAfter, 1000 + upset.ratingDelta);
    EXPECT_EQ(upset.rewardMedals, ARENA_WIN_MEDALS);
    EXPECT_FALSE(upset.ratingCapped);
    Fight(player, "even", "win");
    Fight(player, "even", "win");
    Fight(player, "even", "win");
    // The fourth win over this opponent on the same day. It moves no rating but still pays the
    // full medals, and the reply carries the cap so that the client can explain the zero.
    const ArenaBattleResult capped = Fight(player, "even", "win");
    EXPECT_TRUE(capped.ratingCapped);
    EXPECT_EQ(capped.ratingDelta, 0);
    EXPECT_EQ(capped.ratedWinCap, ARENA_RATED_WIN_CAP);
    EXPECT_EQ(capped.rewardMedals, ARENA_WIN_MEDALS);
    EXPECT_EQ(Profile(player).rating, capped.ratingAfter);
}

TEST(ArenaRating, GainsMoreForAnUpsetAndNeverGainsOnALoss) {
    struct Case {
        int32_t rating;
        int32_t opponent;
        bool won;
        int32_t delta;
    };
    // The figures fit the Elo formula with a factor of 32. At 1000 against 1400 the chance of
    // winning is 1 in 11, so a win brings 32 × 10/11, about 29. For 3000 beating 1000 the formula
    // rounds to 0, yet 1 is expected, so a win always moves the rating a little. A hopeless defeat
    // may cost nothing.
    for (auto [rating, opponent, won, delta] : {Case{1000, 1000, true, 16},
                                                {1000, 1000, false, -16},
                                                {1000, 1400, true, 29},
                                                {1400, 1000, false, -29},
                                                {1000, 3000, false, 0},
                                                {3000, 1000, true, 1}})
        EXPECT_EQ(ArenaRatingDelta(rating, opponent, won), delta) << rating << " against " << opponent;
}

TEST_F(ArenaServer, CancellingIsAnAnswerEvenWithoutABattleAndAnOpenOneIsADefeat) {
    Device player = NewPlayer();
    // Nothing is open, so this has to succeed without touching the rating.
    EXPECT_EQ(Post("/arena/cancel-battle", "{}", player.idToken).status, 200);
    EXPECT_EQ(Profile(player).rating, 1000);
    House("even", 1000, 500);
    ASSERT_EQ(Start(player, "even").status, 200);
    EXPECT_EQ(Post("/arena/cancel-battle", "{}", player.idToken).status, 200);
    // Between equals a defeat costs 16, so giving up the open battle leaves 984.
    EXPECT_EQ(Profile(player).rating, 1000 + ArenaRatingDelta(1000, 1000, false));
    EXPECT_EQ(Count("SELECT count(*) FROM arena_battles WHERE uid = ? AND state = 'lose'", player.uid), 1);
    // Works because cancelling closed the earlier battle; one still open would bring a conflict.
    EXPECT_EQ(Start(player, "even").status, 200);
}

TEST_F(ArenaServer, QuickBattlesSpendTicketsForMedalsAndNoRating) {
    Device player = NewPlayer();
    House("weak", 900, 100);
    House("match", 1000, 600);
    ASSERT_EQ(Snapshot(player, Build(120)).status, 200);
    // With the day's five these three stored tickets make eight, once the hand-over below has gone
    // through.
    Record(player, 0, 3, 0);
    ASSERT_EQ(Settling(player, "/arena/sync-items", R"({"tickets":3,"medals":0})").status, 200);
    // None, a negative number, and one more than the eight tickets held. The refusals must spend
    // nothing, as the seven battles that follow leave exactly one ticket.
    for (int32_t count : {0, -2, 9})
        EXPECT_EQ(Post("/arena/quick-battle", *json::Write(QuickBattleRequest{count}), player.idToken).status, 400)
            << count;
    Response fought = Post("/arena/quick-battle", *json::Write(QuickBattleRequest{7}), player.idToken);
    ASSERT_EQ(fought.status, 200) << fought.body;
    const auto quick = Read<QuickBattleResponse>(fought);
    EXPECT_EQ(quick.count, 7);
    EXPECT_EQ(quick.totalMedals, 7 * ARENA_QUICK_MEDALS);
    const ArenaProfile profile = Profile(player);
    EXPECT_EQ(profile.dailyTicket, 0);
    // Seven battles take the five daily tickets first and then two of the three stored ones.
    EXPECT_EQ(profile.arenaTicket, 1);
    EXPECT_EQ(profile.rating, 1000);
    EXPECT_EQ(profile.arenaMedal, 7 * ARENA_QUICK_MEDALS);
    // The request names no opponent, so the server picks. All seven rows are against "match",
    // whose rating equals the player's 1000, and none against "weak" at 900.
    EXPECT_EQ(
        Count("SELECT count(*) FROM arena_battles WHERE uid = ? AND quick = 1 AND opponent_id = 'match'", player.uid),
        7);
}

TEST_F(ArenaServer, ASnapshotIsCheckedBroughtInRangeAndFoughtByOthers) {
    Device player = NewPlayer("device-a");
    Device rival = NewPlayer("device-b");
    SnapshotUpload wild = Build(120);
    // Well-formed but out of range, so the upload is accepted and corrected: health rises to 0,
    // attack falls to 1e8 and the critical chance to 1, while the speed of 3 is kept.
    wild.heroStats = R"({"maxHP":-5,"attack":1e30,"critChance":7,"moveSpeed":3})";
    // Three levels go in and seven come out: 1 stays, -4 becomes 0, 5000 becomes 999 and the rest
    // are filled with 0. The six equipped slots come back as four, and the staff's slots, not sent
    // at all, get 0 to 3.
    wild.skillSnapshot = R"({"activeSkillLevels":[1,-4,5000],"swordEquippedSkills":[9,1,2,3,4,5]})";
    ASSERT_EQ(Snapshot(rival, wild).status, 200);
    // In contrast to odd numbers, text that can't be parsed, a member of the wrong type, and an
    // unknown or empty weapon name are refused outright. The member pointer lets one loop spoil a
    // different field each time.
    for (auto [member, text] : {std::pair{&SnapshotUpload::heroStats, "not json"},
                                {&SnapshotUpload::skillSnapshot, R"({"activeSkillLevels":"many"})"},
                                {&SnapshotUpload::weaponType, "Spoon"},
                                {&SnapshotUpload::weaponAffinity, ""}}) {
        SnapshotUpload broken = Build(120);
        broken.*member = text;
        EXPECT_EQ(Snapshot(player, broken).status, 400) << text;
    }
    // A player's build is fought under their uid. The challenger has no stored build, since all
    // their uploads were refused, and can start the battle all the same.
    Response started = Start(player, rival.uid);
    ASSERT_EQ(started.status, 200) << started.body;
    const GhostSnapshot ghost = Read<ArenaBattleStart>(started).opponent;
    EXPECT_EQ(ghost.displayName, "Vela");
    EXPECT_EQ(ghost.weaponType, "Staff");
    EXPECT_EQ(ghost.weaponAffinity, "Godslayer");
    // The snapshot carries its stats as JSON text, so they need a second parse after the reply's
    // own.
    const auto stats = *json::Read<GhostHeroStats>(ghost.heroStats);
    EXPECT_EQ(stats.maxHP, 0.0f);
    EXPECT_EQ(stats.attack, 1.0e8f);
    EXPECT_EQ(stats.critChance, 1.0f);
    EXPECT_EQ(stats.moveSpeed, 3.0f);
    const auto skills = *json::Read<SkillSnapshotData>(ghost.skillSnapshot);
    EXPECT_EQ(skills.activeSkillLevels, (std::vector<int32_t>{1, 0, 999, 0, 0, 0, 0}));
    EXPECT_EQ(skills.swordEquippedSkills, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(skills.staffEquippedSkills, (std::vector<int32_t>{0, 1, 2, 3}));
    // Nobody fights their own build.
    EXPECT_EQ(Start(rival, rival.uid).status, 400);
}

} // namespace
} // namespace ostras::server
