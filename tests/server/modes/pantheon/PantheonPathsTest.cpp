/*
 * Checks that tower floors are paid strictly one after another, once per player, and that the
 * server's own progress decides and not the uploaded record. A claim that pays nothing because of
 * its floor is still a 200 reply, with the reason in its status field. Each claim carries a
 * settlement id and stays open until an upload follows. Naming it lost, or loading the player
 * again before any upload, takes the floor back.
 */
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/modes/pantheon/PantheonRequests.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// A tower of three floors, each paying a little more than the one below.
class PantheonServer : public ServerHarness {
protected:
    void SetUp() override {
        // The tests expect the first and last value of each reward back as item and amount; the
        // empty middle one has no counterpart in the reply.
        tables.pantheonPay.floors = {{.floor = 1, .rewards = {{"diamond", "", 100}, {"gold", "", 5000}}},
                                     {.floor = 2, .rewards = {{"awakening_stone", "", 40}}},
                                     {.floor = 3, .rewards = {{"diamond", "", 300}, {"skill_book", "", 1}}}};
        ServerHarness::SetUp();
    }

    // Returns the raw reply, for the tests that look at HTTP codes such as 410 and 403.
    Response Claim(const Device& device, int32_t floor, std::string settlement = {}) {
        if (settlement.empty()) settlement = Guid::NewV4(ids).ToString();
        return Post("/pantheon/clear-floor", *json::Write(ClearFloorRequest{floor}), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    // Locked, unknown and already cleared floors pass the 200 check too, so the caller must look
    // at the status field. The check is an EXPECT because gtest's ASSERT macros return without a
    // value and do not compile in a function that returns one.
    ClearFloorResponse Claimed(const Device& device, int32_t floor, std::string settlement = {}) {
        Response reply = Claim(device, floor, std::move(settlement));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<ClearFloorResponse>(reply);
    }

    ProgressResponse Progress(const Device& device) {
        Response reply = Get("/pantheon/progress", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<ProgressResponse>(reply);
    }

    Random ids{43};
};

TEST_F(PantheonServer, PaysOnlyTheFloorAfterTheHighestOnceAndAnswersTheRestWithAnotherStatus) {
    Device player = NewPlayer();
    // The upload claims the whole tower, yet the first case below still expects a highest floor of
    // 0.
    ASSERT_EQ(Save(player, R"({"pantheonHighestCleared":3})").status, 200) << "the record's own number is not trusted";

    struct Case {
        int32_t floor;
        std::string_view status;
        int32_t highest;
        std::vector<ServerReward> rewards;
    };
    // The cases build on each other. Floor 2 is locked until floor 1 is paid, and floor 3 is
    // locked again until floor 2 is. Numbers outside 1 to 3 are unknown rather than locked,
    // whatever the progress, and a refusal never moves the highest floor.
    const std::vector<Case> cases{
        {2, FLOOR_LOCKED, 0, {}},
        {0, FLOOR_UNKNOWN, 0, {}},
        {1, FLOOR_GRANTED, 1, {{"diamond", 100}, {"gold", 5000}}},
        {1, FLOOR_ALREADY_CLEARED, 1, {}},
        {3, FLOOR_LOCKED, 1, {}},
        {2, FLOOR_GRANTED, 2, {{"awakening_stone", 40}}},
        {3, FLOOR_GRANTED, 3, {{"diamond", 300}, {"skill_book", 1}}},
        {4, FLOOR_UNKNOWN, 3, {}}, // above the top of the tower
        {3, FLOOR_ALREADY_CLEARED, 3, {}},
        {-7, FLOOR_UNKNOWN, 3, {}},
    };
    for (const Case& test : cases) {
        ClearFloorResponse reply = Claimed(player, test.floor);
        EXPECT_EQ(reply.status, test.status) << "floor " << test.floor;
        EXPECT_EQ(reply.highestCleared, test.highest) << "floor " << test.floor;
        EXPECT_EQ(reply.rewards, test.rewards) << "floor " << test.floor;
    }

    ProgressResponse progress = Progress(player);
    EXPECT_EQ(progress.highestCleared, 3);
    EXPECT_FALSE(progress.hasGaps);
    ASSERT_EQ(progress.floors.size(), 3u);
    EXPECT_EQ(progress.floors[0], (ServerFloor{1, {{"diamond", 100}, {"gold", 5000}}}));
    EXPECT_EQ(progress.floors[2].floor, 3);

    // Another player climbs from the ground.
    Device other = NewPlayer("device-b");
    EXPECT_EQ(Progress(other).highestCleared, 0);
    EXPECT_EQ(Claimed(other, 2).status, FLOOR_LOCKED);
}

TEST_F(PantheonServer, AClaimWhoseReplyWasNeverAppliedIsUndone) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    ASSERT_EQ(Claimed(player, 1).status, FLOOR_GRANTED);
    // This upload names nothing lost, so it confirms floor 1, which then survives everything
    // undone below.
    ASSERT_EQ(Save(player, "{}").status, 200);

    // Named lost: the floor is owed again, and the id is refused should it arrive late.
    const std::string lost = Guid::NewV4(ids).ToString();
    ASSERT_EQ(Claimed(player, 2, lost).status, FLOOR_GRANTED);
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(Claim(player, 2, lost).status, 410);
    EXPECT_EQ(Progress(player).highestCleared, 1);

    // No upload followed before the player loaded again: never applied either.
    ASSERT_EQ(Claimed(player, 2).status, FLOOR_GRANTED);
    // Loading stands in for a client that restarted before uploading. It drops the open claim on
    // floor 2, which is why the next claim is granted and not answered as already cleared.
    Load(player);
    // Kept because this claim is named lost after floor 3 has been paid on top of it.
    const std::string second = Guid::NewV4(ids).ToString();
    ClearFloorResponse again = Claimed(player, 2, second);
    EXPECT_EQ(again.status, FLOOR_GRANTED);
    EXPECT_EQ(again.highestCleared, 2);

    // The floor above paid, and then the one below named lost: a gap, which the progress owns up to.
    ASSERT_EQ(Claimed(player, 3).status, FLOOR_GRANTED);
    // Floors 1 and 3 remain. The highest stays 3 since it is the top floor paid, not the length of
    // the unbroken row, and hasGaps reports the missing floor 2.
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, second}}).status, 200);
    ProgressResponse progress = Progress(player);
    EXPECT_EQ(progress.highestCleared, 3);
    EXPECT_TRUE(progress.hasGaps);

    EXPECT_EQ(Post("/pantheon/clear-floor", R"({"floor":2})", player.idToken).status, 400)
        << "a claim must carry its settlement id";
    EXPECT_EQ(Get("/pantheon/progress").status, 401);
    // The guest has a valid token but never logged in, so there is no player to pay. Reading
    // progress is still allowed and shows 0.
    Device stranger{.idToken = Guest().idToken, .deviceId = "other"};
    EXPECT_EQ(Claim(stranger, 1).status, 403) << "no player before the first login";
    EXPECT_EQ(Progress(stranger).highestCleared, 0);
}

} // namespace
} // namespace ostras::server
