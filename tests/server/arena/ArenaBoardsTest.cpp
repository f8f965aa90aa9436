/*
 * Checks the rating board, the battle history and the pantheon board as a client sees them over
 * HTTP. Each test signs players in through the harness, writes arena or pantheon rows straight
 * into the store, then reads the reply back into the shared record types. Writing rows directly
 * lets a test pick exact ratings and times, so order and ties can be worked out beforehand. Uids
 * come from the server, so where a tie falls back on them the expectation is computed at run time.
 */
#include <gtest/gtest.h>

#include "rules/arena/ArenaRecords.h"
#include "rules/arena/Leaderboards.h"
#include "server/arena/Rankings.h"
#include "tests/server/arena/ArenaHarness.h"

namespace ostras::server {
namespace {

class ArenaBoards : public ArenaHarness {
protected:
    // Stores one battle with fixed damage and medals. The rating after it is 1000 plus delta,
    // whatever the state says, so a row can be recognised by its delta. Without a closedAt the
    // battle counts as still open.
    void Battle(const Player& player, std::string_view id, std::string_view state, int64_t startedAt,
                std::optional<int64_t> closedAt, int delta = 0) {
        Exec(
            "INSERT INTO arena_battles (battle_id, uid, opponent_id, opponent_name, ticket, state, day_key, "
            "player_damage, opponent_damage, rating_before, rating_after, rating_delta, reward_medals, started_at, "
            "closed_at) VALUES (?, ?, 'house_sword_divine_2', ?, 'daily', ?, '2026-03-02', 1200, 800, 1000, ?, ?, "
            "30, ?, ?)",
            id, player.device.uid, fmt::format("Foe {}", id), state, 1000 + delta, delta, startedAt, closedAt);
    }
};

TEST_F(ArenaBoards, RatingBoardRanksProfilesWithTheCallersPlaceAndTitleColours) {
    Player champion = NewArenaPlayer(R"({"level":40,"activeTitle":"arena_champion"})");
    Player second = NewArenaPlayer(R"({"level":12,"activeTitle":"my own words"})");
    Player tied = NewArenaPlayer();
    Player outsider = NewArenaPlayer();
    GiveProfile(champion, 2400);
    GiveProfile(second, 1800);
    GiveProfile(tied, 1800);

    Response reply = Get("/arena/leaderboard", second.device.idToken);
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto board = Read<ArenaLeaderboardList>(reply);
    ASSERT_EQ(board.leaderboard.size(), 3u);
    EXPECT_EQ(board.leaderboard[0].rating, 2400);
    EXPECT_EQ(board.leaderboard[0].level, 40);
    EXPECT_EQ(board.leaderboard[0].title, "arena_champion");
    EXPECT_EQ(board.leaderboard[0].titleColor, "FFD700");
    // Both hold 1800 points, so the lower uid comes first, and either player may be second on the
    // board. A title of the player's own wording is returned as it stands, but has no colour.
    EXPECT_EQ(board.leaderboard[1].title, second.device.uid < tied.device.uid ? "my own words" : "");
    EXPECT_EQ(board.leaderboard[1].titleColor, "");
    // Ranks run on without sharing: the two players on 1800 are second and third, not both second.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board.leaderboard[static_cast<size_t>(i)].actualRank, i + 1);
    EXPECT_EQ(board.myRank, second.device.uid < tied.device.uid ? 2 : 3);

    // A player without a profile has no place; house opponents are never on the board.
    EXPECT_EQ(Read<ArenaLeaderboardList>(Get("/arena/leaderboard", outsider.device.idToken)).myRank, 0);
}

TEST_F(ArenaBoards, RatingBoardListsAHundredAndPlacesTheCallerBeyondThem) {
    Player me = NewArenaPlayer();
    GiveProfile(me, 900);
    // The recursive query counts from 1 to 150 and makes players p1 to p150, far quicker than
    // signing in that many guests.
    Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
        "INSERT INTO players (uid, user_id, created_at) SELECT 'p' || i, 'u' || i, 0 FROM n");
    // A rowid is at least 1 here and differs for each player, so all 150 ratings are distinct and
    // above 1000. The caller's 900 is therefore below them all, which makes the expected place 150
    // + 1 = 151, well outside the listed rows.
    Exec(
        "INSERT INTO arena_profiles (uid, rating, updated_at) SELECT uid, 1000 + rowid, 0 FROM players "
        "WHERE uid LIKE 'p%'");
    auto board = Read<ArenaLeaderboardList>(Get("/arena/leaderboard", me.device.idToken));
    EXPECT_EQ(board.leaderboard.size(), static_cast<size_t>(LEADERBOARD_ROWS));
    EXPECT_EQ(board.myRank, 151);
    EXPECT_GT(board.leaderboard.front().rating, board.leaderboard.back().rating);
}

TEST_F(ArenaBoards, HistoryListsClosedBattlesNewestFirstWithSnakeCaseKeys) {
    Player me = NewArenaPlayer();
    Player other = NewArenaPlayer();
    // Battle i closes at 2000 + i with a delta of i, and even numbers are defeats. The newest is
    // therefore b24, a defeat closed at 2024 with a rating of 1024. Of the 25, the latest 20 are
    // listed, so the last is b5.
    for (int i = 0; i < 25; ++i) Battle(me, fmt::format("b{}", i), i % 2 ? "win" : "lose", 1000 + i, 2000 + i, i);
    // This row and the next have later times than the 25 above, so if an open battle or another
    // player's slipped in, it would take the front place and fail the checks on the newest entry.
    Battle(me, "open", "open", 5000, std::nullopt);
    Battle(other, "theirs", "win", 6000, 6001);

    Response reply = Get("/arena/history", me.device.idToken);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Looks at the raw text, since the key's spelling is what the client depends on.
    EXPECT_NE(reply.body.find(R"("opponent_name":"Foe b24")"), std::string::npos) << reply.body;
    auto history = Read<ArenaHistoryList>(reply);
    ASSERT_TRUE(history.history);
    ASSERT_EQ(history.history->size(), 20u);
    const ArenaHistoryEntry& newest = history.history->front();
    EXPECT_EQ(newest.opponent_name, "Foe b24");
    EXPECT_EQ(newest.result, "lose");
    EXPECT_EQ(newest.player_damage, 1200);
    EXPECT_EQ(newest.opponent_damage, 800);
    EXPECT_EQ(newest.rating_after, 1024);
    EXPECT_EQ(newest.rating_delta, 24);
    EXPECT_EQ(newest.reward_medals, 30);
    // 2024 is when b24 closed, not when it started, which was 1024. Comparing parsed times leaves
    // the exact ISO spelling free.
    EXPECT_EQ(DateTime::ParseIso8601(newest.created_at), DateTime::FromUnixSeconds(2024));
    EXPECT_EQ(history.history->back().opponent_name, "Foe b5");

    // Someone without battles gets an empty list, not a missing one.
    Player fresh = NewArenaPlayer();
    auto none = Read<ArenaHistoryList>(Get("/arena/history", fresh.device.idToken));
    ASSERT_TRUE(none.history);
    EXPECT_TRUE(none.history->empty());
}

TEST_F(ArenaBoards, PantheonBoardRanksTheHighestFloorPaidFirstComeFirst) {
    Player early = NewArenaPlayer(R"({"activeTitle":"arena_gladiator"})");
    Player late = NewArenaPlayer();
    Player top = NewArenaPlayer();
    Player none = NewArenaPlayer();
    auto clear = [this](const Player& player, int floor, int64_t at) {
        Exec("INSERT INTO pantheon_clears (uid, floor, at) VALUES (?, ?, ?)", player.device.uid, floor, at);
    };
    // Two players reach floor 3, early at time 3 and late at time 13, so the earlier one ranks
    // higher. The third clears after both but gets to floor 5, which shows that time counts only
    // between equal floors.
    for (int floor = 1; floor <= 3; ++floor) clear(early, floor, floor);
    for (int floor = 1; floor <= 3; ++floor) clear(late, floor, 10 + floor);
    for (int floor = 1; floor <= 5; ++floor) clear(top, floor, 20 + floor);

    auto board = Read<PantheonLeaderboardResponse>(Get("/pantheon/leaderboard", late.device.idToken));
    ASSERT_EQ(board.leaderboard.size(), 3u);
    EXPECT_EQ(board.leaderboard[0].floor, 5);
    EXPECT_EQ(board.leaderboard[1].floor, 3);
    EXPECT_EQ(board.leaderboard[1].title, "arena_gladiator");
    EXPECT_EQ(board.leaderboard[1].titleColor, "C0C0C0");
    EXPECT_EQ(board.leaderboard[2].actualRank, 3);
    EXPECT_EQ(board.myRank, 3);
    EXPECT_EQ(board.myFloor, 3);

    // A player with no cleared floor still gets a good reply, with zero for both place and floor.
    auto mine = Read<PantheonLeaderboardResponse>(Get("/pantheon/leaderboard", none.device.idToken));
    EXPECT_EQ(mine.myRank, 0);
    EXPECT_EQ(mine.myFloor, 0);
}

} // namespace
} // namespace ostras::server
