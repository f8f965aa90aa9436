/*
 * Exercises the server's boss-clear and stage-leaderboard routes through the test harness. A test
 * makes a player, uploads a record for it and then claims bosses through two helpers: one hands
 * back the raw reply for checks on refusals, the other insists on status 200 and reads the body. A
 * claim stays open until the player's next upload, so the order of claims, saves and loads decides
 * what remains paid.
 */
#include <array>

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/arena/Leaderboards.h"
#include "rules/stage/BossClear.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// Two chapters of ten stages, each boss paying a little more than the one before it.
class StageServer : public ServerHarness {
protected:
    // Fills the pay table before the base SetUp runs, so it is complete when the harness sets
    // itself up. Gold runs from 100 to 109 in the first chapter and from 110 to 119 in the second.
    // Each stage has a drop of 3, but only stage 2 of a chapter names the skill book.
    void SetUp() override {
        for (int chapter = 0; chapter < 2; ++chapter) {
            std::vector<BossPayBasis>& stages = tables.bossPay.chapters.emplace_back();
            for (int stage = 0; stage < STAGES_PER_CLEAR_CHAPTER; ++stage)
                stages.push_back({.baseGold = 100 + chapter * 10 + stage,
                                  .baseExp = 50,
                                  .rewardMult = 1.5f,
                                  .dropMult = 0.8f,
                                  .drops = {{stage == 2 ? "skill_book" : "", 3}}});
        }
        ServerHarness::SetUp();
    }

    // Makes up a settlement id when none is given, so each plain claim counts as a new one. A test
    // passes its own id when it has to name that claim again later.
    Response Claim(const Device& device, int chapter, int stage, std::string settlement = {}) {
        if (settlement.empty()) settlement = NewSettlement();
        return Post("/stage/boss-clear", *json::Write(BossClearRequest{chapter, stage}), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    // A boss that is not paid still answers 200, with paid false. Tests of refused requests use
    // Claim instead.
    BossClearResponse Claimed(const Device& device, int chapter, int stage, std::string settlement = {}) {
        Response reply = Claim(device, chapter, stage, std::move(settlement));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<BossClearResponse>(reply);
    }

    // The fixed seed gives the same ids on each test run, while successive calls draw further and
    // so differ.
    Random ids{41};
    std::string NewSettlement() { return Guid::NewV4(ids).ToString(); }
};

// A boss's index is chapter × 10 + stage, and each payment moves the ladder up by one index.
// bossCleared is the highest index paid, or -1 before the first.
TEST_F(StageServer, PaysEachBossOnceAndOnlyTheNextOneInLine) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":9000,"chapter":0,"stage":0})").status, 200);

    struct Case {
        int chapter, stage;
        bool paid;
        int cleared;
        int64_t gold;
    };
    auto check = [&](int chapter, int stage, bool paid, int cleared, int64_t gold) {
        BossClearResponse reply = Claimed(player, chapter, stage);
        EXPECT_EQ(reply.paid, paid) << chapter << "-" << stage;
        EXPECT_EQ(reply.bossCleared, cleared) << chapter << "-" << stage;
        EXPECT_EQ(reply.gold, gold) << chapter << "-" << stage;
        // 50 × 1.5 = 75 at each stage; an unpaid claim brings none.
        EXPECT_EQ(reply.exp, paid ? 75 : 0) << chapter << "-" << stage;
    };
    for (auto [chapter, stage, paid, cleared, gold] : {
             Case{0, 1, false, -1, 0}, // ahead of the ladder
             {0, 0, true, 0, 150},     // the first boss: 100 × 1.5, an amount to add to the 9000
             {0, 0, false, 0, 0},      // paid before
             {0, 2, false, 0, 0},
             {0, 1, true, 1, 152}, // 151.5, half to even
         })
        check(chapter, stage, paid, cleared, gold);
    // 102 × 1.5 = 153, 103 × 1.5 = 154.5, ...
    const std::array<int64_t, 8> rest{153, 154, 156, 158, 159, 160, 162, 164};
    // The list starts at stage 2, hence the offset. Halves go to the even number both ways: 105 ×
    // 1.5 = 157.5 pays 158, and 107 × 1.5 = 160.5 pays 160.
    for (int stage = 2; stage < STAGES_PER_CLEAR_CHAPTER; ++stage) check(0, stage, true, stage, rest[stage - 2]);
    for (auto [chapter, stage, paid, cleared, gold] : {
             Case{0, 10, false, 9, 0}, // index 10, but no such stage
             {1, 0, true, 10, 165},    // the next chapter starts at index 10
             {5, 0, false, 10, 0},
             {-1, 11, false, 10, 0}, // index 1, long behind
         })
        check(chapter, stage, paid, cleared, gold);
}

TEST_F(StageServer, PaysTheDropAndNamesTheItem) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    // Bosses pay in order, so these two must go first to reach the one with the book. Their amount
    // is 0 although their rows say 3 as well.
    for (int stage = 0; stage < 2; ++stage) {
        BossClearResponse reply = Claimed(player, 0, stage);
        EXPECT_EQ(reply.itemId, "");
        EXPECT_EQ(reply.amount, 0);
    }
    BossClearResponse third = Claimed(player, 0, 2);
    EXPECT_EQ(third.itemId, "skill_book");
    EXPECT_EQ(third.amount, 2) << "3 × 0.8 = 2.4";
}

TEST_F(StageServer, AClaimWhoseReplyWasNeverAppliedIsUndone) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    ASSERT_TRUE(Claimed(player, 0, 0).paid);
    // This upload settles the first claim, so the load further down leaves boss 0 cleared and the
    // last claim reports index 1.
    ASSERT_EQ(Save(player, "{}").status, 200);

    // Named lost: the boss is owed again, and the id is refused should it arrive late.
    std::string lost = NewSettlement();
    ASSERT_TRUE(Claimed(player, 0, 1, lost).paid);
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(Claim(player, 0, 1, lost).status, 410);

    // No upload followed before the player loaded again: never applied either.
    ASSERT_TRUE(Claimed(player, 0, 1).paid);
    Load(player);
    BossClearResponse again = Claimed(player, 0, 1);
    EXPECT_TRUE(again.paid);
    EXPECT_EQ(again.bossCleared, 1);

    // Stage 2 is next in line by now, so it is the missing header that earns the 400.
    EXPECT_EQ(Post("/stage/boss-clear", R"({"chapter":0,"stage":2})", player.idToken).status, 400)
        << "a claim must carry its settlement id";
    Device stranger{.idToken = Guest().idToken, .deviceId = "other"};
    EXPECT_EQ(Claim(stranger, 0, 0).status, 403) << "no player before the first login";
}

// Ranks go by bosses paid, then by who got there first: early and late both have 3, and the minute
// between them puts early ahead. The stage shown is a count, so index 2 reads as 3.
TEST_F(StageServer, RanksPlayersByTheBossesTheyWerePaid) {
    Device early = NewPlayer("device-a");
    Device few = NewPlayer("device-b");
    Device late = NewPlayer("device-c");
    Device none = NewPlayer("device-d");
    for (const Device* device : {&early, &few, &late, &none}) ASSERT_EQ(Save(*device, R"({"level":7})").status, 200);
    for (int stage = 0; stage < 3; ++stage) ASSERT_TRUE(Claimed(early, 0, stage).paid);
    ASSERT_TRUE(Claimed(few, 0, 0).paid);
    Advance(60);
    for (int stage = 0; stage < 3; ++stage) ASSERT_TRUE(Claimed(late, 0, stage).paid);

    auto board = Read<StageLeaderboardResponse>(Get("/player/stage-leaderboard", few.idToken));
    ASSERT_EQ(board.leaderboard.size(), 3u);
    struct Row {
        const Device* device;
        int stage;
    };
    const std::array<Row, 3> expected{{{&early, 3}, {&late, 3}, {&few, 1}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(board.leaderboard[i].displayName, expected[i].device->heroName) << i;
        EXPECT_EQ(board.leaderboard[i].stage, expected[i].stage) << i;
        EXPECT_EQ(board.leaderboard[i].actualRank, static_cast<int>(i) + 1);
        EXPECT_EQ(board.leaderboard[i].level, 7);
    }
    EXPECT_EQ(board.myRank, 3);
    EXPECT_EQ(board.myStage, 1);

    // This player saved a record but was paid for no boss, which means rank 0 and no row in the
    // list of three.
    auto unranked = Read<StageLeaderboardResponse>(Get("/player/stage-leaderboard", none.idToken));
    EXPECT_EQ(unranked.myRank, 0);
    EXPECT_EQ(unranked.myStage, 0);
}

} // namespace
} // namespace ostras::server
