/*
 * Drives the equipment reroll endpoint through the server harness. Each test signs a player in,
 * stores a record with a known number of reroll stones, then posts a batch and checks the status,
 * the stones charged and the attributes rolled. The price comes off the stored record, so the
 * stones have to be saved before the reroll is sent.
 */
#include "server/items/RerollPaths.h"

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/Settlement.h"
#include "rules/items/OptionReroll.h"
#include "rules/items/OptionTable.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class RerollServer : public ServerHarness {
protected:
    // Ids and quantities are parallel lists, so the stones are entry 1 in both; the skill books
    // make sure the right entry is charged. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    void Stones(const Device& device, int64_t count) {
        PlayerSaveData record;
        record.itemInventoryData =
            ItemInventorySaveData{.itemIds = {"skill_book", "reroll_stone"}, .quantities = {3, count}};
        ASSERT_EQ(Save(device, *json::Write(record)).status, 200);
    }

    // With settling false the settlement header is left off, the one difference that turns a good
    // request into a 400.
    Response Reroll(const Device& device, const RerollBatchRequest& request, bool settling = true) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (settling) headers.emplace_back(SETTLEMENT_HEADER, Guid::NewV4(ids).ToString());
        return Post("/equipment/reroll", *json::Write(request), device.idToken, std::move(headers));
    }

    Random ids{11};
};

TEST_F(RerollServer, ChargesTheStoredStonesAndAlwaysSaysWhatRemains) {
    Device player = NewPlayer();
    Stones(player, 95);
    RerollBatchRequest request{.slot = 2, .preset = 3, .rolls = 10, .locked = {false, true, false, false}};
    Response reply = Reroll(player, request);
    ASSERT_EQ(reply.status, 200) << reply.body;
    RerollBatchResponse rolled = Read<RerollBatchResponse>(reply);
    // 95 stones pay for four rolls (80) and leave 15, less than a fifth costs, so the batch of ten
    // stops early.
    EXPECT_EQ(rolled.rollsUsed, 4) << "20 a roll with one line locked";
    EXPECT_TRUE(rolled.outOfStones);
    EXPECT_EQ(rolled.remaining, 15);
    // Four rolls of four lines each: the locked line is counted in the result too.
    ASSERT_EQ(rolled.attributes.size(), 16u);
    std::span<const OptionAttribute> armor = OptionTable::GetAvailableOptions(EquipSlot::Armor);
    for (int32_t attribute : rolled.attributes)
        EXPECT_NE(std::find(armor.begin(), armor.end(), static_cast<OptionAttribute>(attribute)), armor.end());

    // Nothing is kept by the server: until an upload says otherwise, the record still holds its 95.
    Stones(player, 15);
    reply = Reroll(player, request);
    ASSERT_EQ(reply.status, 200) << "too few stones is an answer, not a refusal";
    rolled = Read<RerollBatchResponse>(reply);
    EXPECT_EQ(rolled.rollsUsed, 0);
    EXPECT_EQ(rolled.remaining, 15);
    EXPECT_NE(reply.body.find("\"remaining\":15"), std::string::npos) << reply.body;
}

TEST_F(RerollServer, RefusesABadRequestAndOneOutsideASettlement) {
    Device player = NewPlayer();
    Stones(player, 500);
    // With 500 stones stored, no refusal here can come from a shortage. A slot out of range, four
    // locked lines and a missing header each fail alone; the last request repeats the third with
    // its header and passes.
    EXPECT_EQ(Reroll(player, {.slot = 7, .rolls = 1, .locked = {false, false, false, false}}).status, 400);
    EXPECT_EQ(Reroll(player, {.slot = 0, .rolls = 1, .locked = {true, true, true, true}}).status, 400);
    EXPECT_EQ(Reroll(player, {.slot = 0, .rolls = 1, .locked = {false, false, false, false}}, false).status, 400);
    EXPECT_EQ(Reroll(player, {.slot = 0, .rolls = 1, .locked = {false, false, false, false}}).status, 200);
}

} // namespace
} // namespace ostras::server
