/*
 * Checks over HTTP that a tutorial quest is paid once per player, straight from the reward table.
 * Every test logs a player in, uploads a record and then posts claims, each under a settlement id.
 * That id ties a claim to later uploads: an upload that names it lost undoes the payment, so the
 * quest can be claimed again under a new id.
 */
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/Bodies.h"
#include "rules/liveops/TutorialRewards.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// A chain of three quests: the first pays gold and experience, the second nothing, the third is not in the table.
class TutorialServer : public ServerHarness {
protected:
    void SetUp() override {
        tables.tutorialRewards = {.quests = {{.id = 1, .rewards = {{"gold", 10000}, {"exp", 40000}}}, {.id = 2}}};
        ServerHarness::SetUp();
    }

    Response Claim(const Device& device, int questId, std::string settlement = {}) {
        // An empty argument gets a fresh id, so each such call is a settlement of its own. A test
        // passes its own id when it must name that claim lost later.
        if (settlement.empty()) settlement = Guid::NewV4(ids).ToString();
        return Post("/tutorial/claim", *json::Write(TutorialClaimRequest{questId}), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    Random ids{43};
};

TEST_F(TutorialServer, PaysEachQuestOnceFromTheTableAndNothingForAQuestWithoutPay) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":500})").status, 200);

    Response first = Claim(player, 1);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(Read<TutorialClaimResponse>(first).granted,
              (std::vector<TutorialGrantedReward>{{"gold", 10000}, {"exp", 40000}}))
        << "amounts to add, never a balance";
    Response again = Claim(player, 1);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(Read<ErrorReply>(again).error, TUTORIAL_ALREADY_PAID);

    // Quest 2 is in the table without rewards and quest 3 is absent from it. Both are answered
    // alike, with an empty list, and both count as claimed, so a second try gets 409.
    for (int quest : {2, 3}) {
        Response none = Claim(player, quest);
        ASSERT_EQ(none.status, 200) << quest;
        EXPECT_EQ(none.body, R"({"granted":[]})") << quest;
        EXPECT_EQ(Claim(player, quest).status, 409) << "paid, though with nothing";
    }
    EXPECT_EQ(Claim(player, 0).status, 400);

    Device other = NewPlayer("device-b");
    ASSERT_EQ(Save(other, "{}").status, 200);
    EXPECT_EQ(Claim(other, 1).status, 200) << "each player's chain is their own";
}

TEST_F(TutorialServer, AClaimWhoseReplyWasNeverAppliedIsPaidAgain) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, "{}").status, 200);
    const std::string lost = Guid::NewV4(ids).ToString();
    ASSERT_EQ(Claim(player, 1, lost).status, 200);
    // This upload has to come before the new claim, since it is what frees quest 1. Without it the
    // quest would still count as paid and answer 409.
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(Claim(player, 1, lost).status, 410) << "the lost id is refused when it turns up late";
    Response paid = Claim(player, 1);
    ASSERT_EQ(paid.status, 200);
    EXPECT_EQ(Read<TutorialClaimResponse>(paid).granted.size(), 2u);
    EXPECT_EQ(Post("/tutorial/claim", R"({"questId":2})", player.idToken).status, 400)
        << "a claim must carry its settlement id";
}

} // namespace
} // namespace ostras::server
