/*
 * Drives the dungeon endpoints through the test server: floor runs and sweeps paid in tickets, and
 * Crucible scores paid by milestones and ranked on a leaderboard. Tickets and balances come from
 * the record the player uploaded last, while cleared floors, best scores and paid milestones are
 * kept by the server. So a test uploads a record with Save, settles under a settlement id and
 * compares the reply. Naming that id lost in a later upload takes back the clear or the score it
 * brought.
 */
#include "server/modes/dungeon/DungeonPaths.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/modes/dungeon/DungeonPay.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// A Vault of five floors that pays gold by 1000 × floor^1.5 and reforge stones by 3 × floor, on the Vault's own
/// ticket or universal ones.
class DungeonServer : public ServerHarness {
protected:
    void SetUp() override {
        // The entry is filled completely before the next emplace_back, which on a vector may move
        // the elements and leave this reference dangling.
        DungeonSO& vault = tables.dungeonPay.dungeons.emplace_back();
        vault.dungeonId = "gold_vault";
        vault.ticketItemId = "gold_ticket";
        vault.maxFloor = 5;
        // Floor 2 pays 1000 × 2^1.5 = 2828.4, expected as 2828 gold, and 3 × 2 = 6 stones. The
        // cases below rest on these numbers.
        vault.rewards = {{.itemId = "gold", .baseAmount = 1000, .floorExponent = 1.5f},
                         {.itemId = "reforge_stone", .baseAmount = 3, .floorExponent = 1.0f}};
        DungeonSO& crucible = tables.dungeonPay.dungeons.emplace_back();
        crucible.dungeonId = "crucible";
        crucible.dungeonType = DungeonType::Crucible;
        ServerHarness::SetUp();
    }

    /// A record with 100 gold and those tickets, as the client uploads it just before each settlement.
    static std::string Record(int64_t own, int64_t universal) {
        // Doubled braces are literal ones to fmt, and the two single pairs take the own and the
        // universal count in that order. The currencies and the level come back in the
        // expectations: 100 gold under each payout, 5 diamonds and 7 crystals untouched, level 12
        // on the leaderboard.
        return fmt::format(R"({{"gold":100,"diamond":5,"crystal":7,"level":12,"itemInventoryData":)"
                           R"({{"itemIds":["gold_ticket","universal_dungeon_ticket"],"quantities":[{},{}]}}}})",
                           own, universal);
    }

    // Posts under a fresh id unless the caller brings one, which it does only to name that
    // settlement lost afterwards.
    Response Settle(const Device& device, std::string path, std::string body, std::string settlement = {}) {
        if (settlement.empty()) settlement = NewSettlement();
        return Post(std::move(path), std::move(body), device.idToken, {{SETTLEMENT_HEADER, settlement}});
    }

    std::string NewSettlement() { return Guid::NewV4(ids).ToString(); }

    // A fixed seed makes the settlement ids the same sequence on each run of a test.
    Random ids{23};
};

// Adds up every entry of the item, so the result does not depend on whether a payout is listed in
// one piece or several. An item that was not granted gives 0.
int64_t GrantedOf(const DungeonRunResponse& reply, std::string_view itemId) {
    int64_t total = 0;
    for (const GrantedItem& item : reply.granted)
        if (item.itemId == itemId) total += item.quantity;
    return total;
}

TEST_F(DungeonServer, RunsAndSweepsSpendTicketsPayTheirFloorAndRaiseTheClearedFloor) {
    Device player = NewPlayer();
    // Refused cases stop at the status. Their remaining fields are zero by aggregate
    // initialization and are not compared.
    struct Case {
        const char* what;
        std::string body;
        int64_t own, universal;
        int status;
        int runs, cleared;
        int64_t gold, stones, ownLeft, universalLeft;
    };
    // The cases share one player and depend on their order, because the cleared floor carries over
    // while tickets and gold are reset before each. The lost floor 2 leaves the cleared floor at
    // 1, so floor 2 can be tried again and won. The sweep of 3 with 2 own and 5 universal tickets
    // spends both own ones and one universal, leaving 0 and 4. It pays 3 × 2828 = 8484, so the
    // amount is rounded per run and not over the sum.
    const std::vector<Case> cases{
        {"a won floor 1 pays it", DungeonRunBody("gold_vault", 1, true, 100, 100), 2, 1, 200, 1, 1, 1000, 3, 1, 1},
        {"floor 3 before floor 2 is refused", DungeonRunBody("gold_vault", 3, true, 100, 100), 1, 1, 400},
        {"a lost floor 2 pays floor 1", DungeonRunBody("gold_vault", 2, false, 37, 100), 1, 1, 200, 1, 1, 1000, 3, 0,
         1},
        {"a universal ticket once the own ones are gone", DungeonRunBody("gold_vault", 2, true, 100, 100), 0, 1, 200, 1,
         2, 2828, 6, 0, 0},
        {"no ticket, no run", DungeonRunBody("gold_vault", 3, true, 100, 100), 0, 0, 400},
        {"a lost floor 1 pays nothing but spends", DungeonRunBody("gold_vault", 1, false, 0, 100), 1, 0, 200, 1, 2, 0,
         0, 0, 0},
        {"a sweep pays the highest floor per run", DungeonSweepBody("gold_vault", 3), 2, 5, 200, 3, 2, 3 * 2828, 18, 0,
         4},
        {"a sweep is cut to the tickets of both kinds", DungeonSweepBody("gold_vault", 10), 1, 1, 200, 2, 2, 2 * 2828,
         12, 0, 0},
        {"a sweep without tickets settles no run", DungeonSweepBody("gold_vault", 2), 0, 0, 200, 0, 2, 0, 0, 0, 0},
        {"no floor past the last", DungeonRunBody("gold_vault", 6, true, 100, 100), 9, 0, 400},
    };
    for (const Case& c : cases) {
        // Uploading anew puts gold back to 100 and sets the tickets for this case, so the balance
        // expected below is 100 plus this payout alone and not a running total.
        ASSERT_EQ(Save(player, Record(c.own, c.universal)).status, 200);
        Response reply = Settle(player, "/dungeon/run", c.body);
        ASSERT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        if (c.status != 200) continue;
        // Both counts always, since a missing one would read as an empty stock.
        EXPECT_NE(reply.body.find("\"ticketsLeft\":"), std::string::npos) << c.what;
        EXPECT_NE(reply.body.find("\"universalTicketsLeft\":"), std::string::npos) << c.what;
        auto run = Read<DungeonRunResponse>(reply);
        EXPECT_EQ(run.runs, c.runs) << c.what;
        EXPECT_EQ(run.cleared, c.cleared) << c.what;
        EXPECT_EQ(GrantedOf(run, "gold"), c.gold) << c.what;
        EXPECT_EQ(run.gold, 100 + c.gold) << c.what << ": the balance is the record's with the gold paid";
        EXPECT_EQ(run.diamond, 5) << c.what;
        EXPECT_EQ(run.crystal, 7) << c.what;
        EXPECT_EQ(GrantedOf(run, "reforge_stone"), c.stones) << c.what;
        EXPECT_EQ(run.ticketsLeft, c.ownLeft) << c.what;
        EXPECT_EQ(run.universalTicketsLeft, c.universalLeft) << c.what;
    }
}

TEST_F(DungeonServer, PaysWhatTheDetailPanelPreviewsUpToTheLastFloor) {
    tables.dungeonPay.dungeons[0].maxFloor = 4;
    // Only the item is named, so amount and exponent keep their defaults. The expected value comes
    // from GetAmount itself, which keeps the test valid if those defaults change.
    tables.dungeonPay.dungeons[0].rewards = {{.itemId = "reforge_stone"}};
    // The table was changed after SetUp had run, so the server is opened again before the first
    // request.
    Open();
    Device player = NewPlayer();
    // Floors go upward from 1 because each win is what unlocks the next. Each upload brings one
    // ticket, just enough for that run.
    for (int floor = 1; floor <= 4; ++floor) {
        ASSERT_EQ(Save(player, Record(1, 0)).status, 200);
        Response reply = Settle(player, "/dungeon/run", DungeonRunBody("gold_vault", floor, true, 1, 1));
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(GrantedOf(Read<DungeonRunResponse>(reply), "reforge_stone"),
                  tables.dungeonPay.dungeons[0].rewards[0].GetAmount(floor))
            << "floor " << floor;
    }
    // A ticket is in hand and floor 4 is cleared, which leaves the last floor of 4 as the reason
    // to refuse floor 5.
    ASSERT_EQ(Save(player, Record(1, 0)).status, 200);
    EXPECT_EQ(Settle(player, "/dungeon/run", DungeonRunBody("gold_vault", 5, true, 1, 1)).status, 400);
}

TEST_F(DungeonServer, TheClearedFloorIsTheServersAndALostRunTakesItsClearWithIt) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, Record(5, 0)).status, 200);
    // The id is kept so that this very run can be named lost further down.
    const std::string first = NewSettlement();
    ASSERT_EQ(Settle(player, "/dungeon/run", DungeonRunBody("gold_vault", 1, true, 1, 1), first).status, 200);

    // A record that claims more progress moves nothing.
    ASSERT_EQ(Save(player, R"({"dungeonProgress":{"dungeonIds":["gold_vault"],"highestFloors":[5]},)"
                           R"("itemInventoryData":{"itemIds":["gold_ticket"],"quantities":[5]}})")
                  .status,
              200);
    // The server has only floor 1 as cleared, so floor 3 is still locked although the record
    // claims floor 5.
    EXPECT_EQ(Settle(player, "/dungeon/run", DungeonRunBody("gold_vault", 3, true, 1, 1)).status, 400);

    // The first run's reply was never applied: its clear goes, and floor 2 needs floor 1 again.
    ASSERT_EQ(Save(player, Record(5, 0), {{LOST_SETTLEMENTS_HEADER, first}}).status, 200);
    EXPECT_EQ(Settle(player, "/dungeon/run", DungeonRunBody("gold_vault", 2, true, 1, 1)).status, 400);
    // The sweep is accepted with 5 tickets in the record and still makes no run, because it
    // repeats the highest cleared floor and there is none any more.
    Response sweep = Settle(player, "/dungeon/run", DungeonSweepBody("gold_vault", 1));
    ASSERT_EQ(sweep.status, 200) << sweep.body;
    EXPECT_EQ(Read<DungeonRunResponse>(sweep).runs, 0) << "nothing cleared, nothing to sweep";
}

TEST_F(DungeonServer, RefusesWhatNoDungeonSettles) {
    Device player = NewPlayer();
    // Tickets of both kinds are in stock, so no refusal below comes from lacking them.
    ASSERT_EQ(Save(player, Record(5, 5)).status, 200);
    // In turn: a dungeon of the Crucible type, an unknown id, a floor below 1, a sweep of no runs,
    // and a mode that is neither run nor sweep.
    for (const std::string& body : {DungeonRunBody("crucible", 1, true, 1, 1), DungeonRunBody("no_such", 1, true, 1, 1),
                                    DungeonRunBody("gold_vault", 0, true, 1, 1), DungeonSweepBody("gold_vault", 0),
                                    std::string(R"({"dungeonId":"gold_vault","mode":"raid","floor":1})")}) {
        Response reply = Settle(player, "/dungeon/run", body);
        EXPECT_EQ(reply.status, 400) << body << ": " << reply.body;
    }
    EXPECT_EQ(Post("/dungeon/run", DungeonSweepBody("gold_vault", 1), player.idToken).status, 400)
        << "a settlement without its id";
    // The settlement id is present here and the token is empty, so it is the missing login that
    // answers 401.
    EXPECT_EQ(
        Post("/dungeon/run", DungeonSweepBody("gold_vault", 1), "", {{SETTLEMENT_HEADER, NewSettlement()}}).status,
        401);
}

// Milestones are judged by the best damage so far and not by each score alone, so the scores below
// must be sent in this order.
TEST_F(DungeonServer, PaysEachCrucibleMilestoneOnce) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    struct Case {
        int64_t damage;
        std::vector<int32_t> reached;
        int64_t diamonds, best;
        std::optional<int32_t> next;
    };
    std::string early;
    // 150,000 passes the first milestone at 100,000 and earns 50 diamonds. The weaker 50,000 pays
    // nothing and leaves the best as it was. One huge score can pass several at once: indexes 2 to
    // 7 together earn 2,550. After the last milestone a higher score still raises the best, but
    // has nothing left to pay.
    for (auto [damage, reached, diamonds, best, next] : {
             Case{150'000, {0}, 50, 150'000, 1},
             Case{50'000, {}, 0, 150'000, 1},
             Case{2'000'000, {1}, 100, 2'000'000, 2},
             Case{2'000'000'000'000, {2, 3, 4, 5, 6, 7}, 150 + 200 + 300 + 400 + 500 + 1000, 2'000'000'000'000, {}},
             Case{3'000'000'000'000, {}, 0, 3'000'000'000'000, {}},
         }) {
        Response reply = Settle(player, "/dungeon/submit-score", CrucibleScoreBody(damage));
        ASSERT_EQ(reply.status, 200) << reply.body;
        auto score = Read<CrucibleScoreResponse>(reply);
        std::vector<int32_t> got;
        for (const CrucibleMilestone& milestone : score.milestones) got.push_back(milestone.idx);
        EXPECT_EQ(got, reached) << damage;
        EXPECT_EQ(score.diamondEarned, diamonds) << damage;
        EXPECT_EQ(score.bestDamage, best) << damage;
        EXPECT_EQ(score.submitted, damage);
        // Reduces the optional milestone to an optional index, so that a missing one compares
        // equal to the empty value in the case.
        EXPECT_EQ(score.nextMilestone ? std::optional(score.nextMilestone->idx) : std::nullopt, next) << damage;
        // The key has to be written with an explicit null. The parsed value alone could not tell
        // that from a key left out.
        if (!next) EXPECT_NE(reply.body.find("\"nextMilestone\":null"), std::string::npos) << reply.body;
    }

    auto best = Read<CrucibleBestResponse>(Get("/dungeon/best-score", player.idToken));
    EXPECT_EQ(best.bestDamage, 3'000'000'000'000);
    EXPECT_FALSE(best.nextMilestone);
    // The best score lists no milestones one by one, only counts: the eight indexes 0 to 7 were
    // all reached above.
    EXPECT_EQ(best.milestonesCleared, 8);
    EXPECT_EQ(best.milestonesTotal, 8);

    for (const std::string& body :
         {std::string(R"({"dungeonType":"GoldVault","totalDamage":5})"), CrucibleScoreBody(-1)})
        EXPECT_EQ(Settle(player, "/dungeon/submit-score", body).status, 400) << body;
}

TEST_F(DungeonServer, ALostScoreIsPaidAgainWhenItIsMadeAgain) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    const std::string lost = NewSettlement();
    ASSERT_EQ(Settle(player, "/dungeon/submit-score", CrucibleScoreBody(200'000), lost).status, 200);
    // Undoes the score as a whole: the best damage falls back to 0 and the first milestone is owed
    // again, so the same 200,000 earns its 50 diamonds a second time.
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);

    auto before = Read<CrucibleBestResponse>(Get("/dungeon/best-score", player.idToken));
    EXPECT_EQ(before.bestDamage, 0);
    EXPECT_EQ(before.milestonesCleared, 0);
    ASSERT_TRUE(before.nextMilestone);
    EXPECT_EQ(*before.nextMilestone, (CrucibleMilestoneDto{.damage = 100'000, .diamond = 50}));
    auto again = Read<CrucibleScoreResponse>(Settle(player, "/dungeon/submit-score", CrucibleScoreBody(200'000)));
    EXPECT_EQ(again.diamondEarned, 50);
}

TEST_F(DungeonServer, RanksPlayersByTheirBestCrucibleScore) {
    Device first = NewPlayer("device-a");
    Device second = NewPlayer("device-b");
    Device third = NewPlayer("device-c");
    Device none = NewPlayer("device-d");
    // All four upload a record, the last one too, so that the only thing it lacks on the board is
    // a score.
    for (const Device* device : {&first, &second, &third, &none}) ASSERT_EQ(Save(*device, Record(0, 0)).status, 200);
    // The order decides the tie: second reaches 900 before first does. The lower scores that
    // follow, 400 for third and 10 for first, must not replace the better ones. Only the first
    // pair spells out its type, from which the type of the list is deduced.
    for (auto [device, damage] : {std::pair{&third, 500}, {&second, 900}, {&third, 400}, {&first, 900}, {&first, 10}})
        ASSERT_EQ(Settle(*device, "/dungeon/submit-score", CrucibleScoreBody(damage)).status, 200);

    auto board = Read<CrucibleLeaderboardResponse>(Get("/dungeon/leaderboard", third.idToken));
    ASSERT_EQ(board.leaderboard.size(), 3u);
    EXPECT_EQ(board.leaderboard[0], (CrucibleLeaderboardEntry{second.heroName, 12, 900, 1, ""}))
        << "at equal damage, who reached it first";
    EXPECT_EQ(board.leaderboard[1], (CrucibleLeaderboardEntry{first.heroName, 12, 900, 2, ""}));
    EXPECT_EQ(board.leaderboard[2], (CrucibleLeaderboardEntry{third.heroName, 12, 500, 3, ""}));
    EXPECT_EQ(board.myRank, 3);
    EXPECT_EQ(board.myBest, 500);

    // A player without a score has rank 0 and best 0, and still sees the same three entries.
    auto unranked = Read<CrucibleLeaderboardResponse>(Get("/dungeon/leaderboard", none.idToken));
    EXPECT_EQ(unranked.myRank, 0);
    EXPECT_EQ(unranked.myBest, 0);
    EXPECT_EQ(unranked.leaderboard.size(), 3u);
}

} // namespace
} // namespace ostras::server
