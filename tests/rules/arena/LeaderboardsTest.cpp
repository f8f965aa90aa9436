/*
 * Reads leaderboard replies from JSON text and checks two things: that fields left out become
 * empty or zero instead of failing the read, and that very large damage survives. Guild raid
 * damage travels as text and crucible damage as a number, so each is tried separately.
 */
#include "rules/arena/Leaderboards.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

/// A board the server sends without rows reads as an empty board, its own place and value at zero, which the
/// panels show as unranked.
template <class Board>
void ReadsAsAnEmptyBoard(const char* text) {
    // Asserting inside a helper is possible because it returns void; a failure ends the helper,
    // not the calling test.
    Result<Board> board = json::Read<Board>(text);
    ASSERT_TRUE(board) << board.error;
    EXPECT_TRUE(board->leaderboard.empty());
    EXPECT_EQ(board->myRank, 0);
}

TEST(LeaderboardReplies, ABoardWithoutRowsIsEmptyAndItsOwnPlaceUnranked) {
    ReadsAsAnEmptyBoard<StageLeaderboardResponse>(R"({"myStage":3})");
    ReadsAsAnEmptyBoard<CrucibleLeaderboardResponse>(R"({})");
    ReadsAsAnEmptyBoard<PantheonLeaderboardResponse>(R"({"myFloor":0})");
    ReadsAsAnEmptyBoard<GuildRaidLeaderboardResponse>(R"({"myGuildId":""})");

    Result<CrucibleLeaderboardResponse> crucible = json::Read<CrucibleLeaderboardResponse>(R"({"myRank":4})");
    ASSERT_TRUE(crucible) << crucible.error;
    EXPECT_EQ(crucible->myBest, 0);
}

TEST(LeaderboardReplies, DamageReadsPastThe32BitRangeWithoutLoss) {
    // The first damage is the largest signed 64-bit number and the second is 2^32 + 1. Both stay
    // strings, so no digit is lost to a numeric type.
    Result<GuildRaidLeaderboardResponse> board = json::Read<GuildRaidLeaderboardResponse>(
        R"({"leaderboard":[{"name":"Tide","totalDamage":"9223372036854775807","killed":true,"actualRank":1}],)"
        R"("myGuildId":"g1","myRank":1,"myDamage":"4294967297"})");
    ASSERT_TRUE(board) << board.error;
    ASSERT_EQ(board->leaderboard.size(), 1u);
    EXPECT_EQ(board->leaderboard[0].totalDamage, "9223372036854775807");
    EXPECT_TRUE(board->leaderboard[0].killed);
    EXPECT_EQ(board->leaderboard[0].level, 0) << "an omitted field keeps its zero value";
    EXPECT_EQ(board->myDamage, "4294967297");

    Result<CrucibleLeaderboardResponse> crucible = json::Read<CrucibleLeaderboardResponse>(
        R"({"leaderboard":[{"displayName":"A","bestDamage":1400000000000,"actualRank":1}],"myBest":1400000000000})");
    ASSERT_TRUE(crucible) << crucible.error;
    // About 325 times what 32 bits can hold, so these two fields need a 64-bit integer.
    EXPECT_EQ(crucible->leaderboard[0].bestDamage, 1'400'000'000'000);
    EXPECT_EQ(crucible->myBest, 1'400'000'000'000);
}

} // namespace
} // namespace ostras
