/*
 * Tests sigil pulls at two depths: through the server route, where stored tickets cap the pulls
 * and a pity count runs on between requests, and directly on the roll functions, where seeded
 * batches are held against the tier odds. Route tests upload tickets first, then pull with a set
 * of pinned types and one locked type. Every tenth pull overall must give shards of the locked
 * type.
 */
#include "server/shop/SigilPaths.h"

#include <array>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/Settlement.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

// Six distinct types, holding 8, 24 and 5, which the tests use as the lock.
const std::vector<int32_t> PINS{5, 24, 8, 9, 6, 7};

class SigilServer : public ServerHarness {
protected:
    void Tickets(const Device& device, int64_t count) {
        PlayerSaveData record;
        // The three reroll stones must not pass for tickets: with 7 tickets stored, 7 pulls are
        // made and not 10.
        record.itemInventoryData =
            ItemInventorySaveData{.itemIds = {"sigil_ticket", "reroll_stone"}, .quantities = {count, 3}};
        ASSERT_EQ(Save(device, *json::Write(record)).status, 200);
    }

    // With settling false the settlement header is left out, which the route must refuse.
    Response Pull(const Device& device, const SigilPullRequest& request, bool settling = true) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (settling) headers.emplace_back(SETTLEMENT_HEADER, Guid::NewV4(ids).ToString());
        return Post("/gacha/sigil", *json::Write(request), device.idToken, std::move(headers));
    }

    SigilPullResponse Pulled(const Device& device, int32_t pulls, int32_t locked = 8) {
        Response reply = Pull(device, {.pulls = pulls, .pinnedTypes = PINS, .lockedType = locked});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<SigilPullResponse>(reply);
    }

    Random ids{17};
};

// Returns the shards gained for one type, or 0 when the type is not listed. The loop stops at the
// shorter list, so uneven lists are not read past their end.
int32_t GainOf(const SigilPullResponse& reply, int32_t type) {
    for (size_t i = 0; i < reply.gainTypes.size() && i < reply.gainAmounts.size(); ++i)
        if (reply.gainTypes[i] == type) return reply.gainAmounts[i];
    return 0;
}

TEST_F(SigilServer, CapsThePullsByTheStoredTicketsAndCountsThePityItself) {
    Device player = NewPlayer();
    Tickets(player, 7);
    // The request's own pity counter is not the server's business: it counts the pulls it made.
    Response first = Pull(player, {.pulls = 100, .pinnedTypes = PINS, .lockedType = 8, .pityCounter = 9});
    ASSERT_EQ(first.status, 200) << first.body;
    const SigilPullResponse seven = Read<SigilPullResponse>(first);
    EXPECT_EQ(seven.ticketsSpent, 7);
    // The count is the 7 pulls made; the 9 sent in the request is not added.
    EXPECT_EQ(seven.pityCounter, 7);
    // A pull gives at least one shard, so seven pulls give seven or more.
    EXPECT_GE(seven.totalShards, 7);
    EXPECT_EQ(std::accumulate(seven.gainAmounts.begin(), seven.gainAmounts.end(), 0), seven.totalShards);
    for (int32_t type : seven.gainTypes) EXPECT_NE(std::ranges::find(PINS, type), PINS.end()) << type;

    // The client spent its seven and bought five more; the tenth pull overall is the locked type's.
    Tickets(player, 5);
    const SigilPullResponse five = Pulled(player, 5, 24);
    EXPECT_EQ(five.ticketsSpent, 5);
    // The count runs on from 7 to 12, so the tenth pull is the third of this batch and follows the
    // new lock, 24, not the earlier 8.
    EXPECT_EQ(five.pityCounter, 12);
    EXPECT_GE(GainOf(five, 24), 1);

    Tickets(player, 0);
    Response none = Pull(player, {.pulls = 1, .pinnedTypes = PINS, .lockedType = 8});
    EXPECT_EQ(none.status, 400);
    EXPECT_NE(none.body.find("No sigil tickets"), std::string::npos) << none.body;
}

TEST_F(SigilServer, RefusesPinsThatAreNotSixDistinctRuneTypesHoldingTheLock) {
    Device player = NewPlayer();
    // Enough tickets that no case is refused for lack of them.
    Tickets(player, 50);
    struct Case {
        std::vector<int32_t> pins;
        int32_t locked;
    };
    for (const auto& [pins, locked] :
         {Case{{}, 5}, {{5, 5, 8}, 5}, {{5, 27}, 5}, {{0, 5}, 5}, {{5, 24, 8}, 9}, {{1, 2, 3, 4, 5, 6, 7}, 1}}) {
        Response reply = Pull(player, {.pulls = 1, .pinnedTypes = pins, .lockedType = locked});
        EXPECT_EQ(reply.status, 400) << testing::PrintToString(pins) << " locked " << locked;
    }
    EXPECT_EQ(Pull(player, {.pulls = 1, .pinnedTypes = PINS, .lockedType = 5}, false).status, 400)
        << "only as a settlement";
    // The count starts from zero here, so it equals the three pulls just made.
    EXPECT_EQ(Pulled(player, 3, 5).pityCounter, 3) << "the refusals counted nothing";
}

TEST(SigilRolls, AreTrueToThePublishedOdds) {
    Random random{2024};
    constexpr int32_t PULLS = 100;
    constexpr int BATCHES = 2000;
    std::array<int64_t, DEFAULT_SIGIL_TIERS.size()> landed{};
    int64_t pityPulls = 0, lockedGains = 0;
    for (int batch = 0; batch < BATCHES; ++batch) {
        // Each pull's shards tell its tier: the tiers give 1, 2, 3, 10 and 25.
        for (int32_t pull = 0; pull < PULLS; ++pull) {
            // Pulls one at a time, passing the number of pulls already made as the pity count. In
            // batch 2, pull 5 that is 205.
            const SigilPullResponse one =
                RollSigilPulls(DEFAULT_SIGIL_TIERS, PINS, 8, 1, int64_t{batch} * PULLS + pull, random);
            for (size_t tier = 0; tier < DEFAULT_SIGIL_TIERS.size(); ++tier)
                if (one.totalShards == DEFAULT_SIGIL_TIERS[tier].shards) ++landed[tier];
            // Adding one turns the pulls made before into this pull's own number: with 9 made
            // before, this is the tenth.
            if ((int64_t{batch} * PULLS + pull + 1) % 10 == 0) {
                ++pityPulls;
                lockedGains += GainOf(one, 8) > 0 ? 1 : 0;
            }
        }
    }
    const double total = double{BATCHES} * PULLS;
    for (size_t tier = 0; tier < DEFAULT_SIGIL_TIERS.size(); ++tier) {
        const double p = static_cast<double>(DEFAULT_SIGIL_TIERS[tier].probability);
        // Four standard deviations of the count.
        const double slack = 4.0 * std::sqrt(total * p * (1.0 - p));
        EXPECT_NEAR(static_cast<double>(landed[tier]), total * p, slack) << "tier " << tier;
    }
    EXPECT_EQ(lockedGains, pityPulls) << "every tenth pull is the locked type's";

    const SigilPullResponse batch = RollSigilPulls(DEFAULT_SIGIL_TIERS, PINS, 8, 100, 0, random);
    EXPECT_EQ(batch.ticketsSpent, 100);
    // A hundred pulls from zero hold ten pity pulls, each worth at least one shard of type 8.
    EXPECT_GE(GainOf(batch, 8), 10);
    // Pulls of 10 or 25 shards count as jackpots, so the two fields must agree in both directions.
    EXPECT_EQ(batch.jackpotCount > 0, batch.bestPull >= 10);
}

TEST(SigilRolls, LandOnTheTierWhoseRunningSumPassesTheDraw) {
    struct Case {
        double draw;
        size_t tier;
    };
    // 0.8929 and 0.8931 lie on either side of the first boundary. A draw of 1.0 must still land on
    // the last tier and not run past the table.
    for (auto [draw, tier] : {Case{0.0, 0}, {0.8929, 0}, {0.8931, 1}, {0.9791, 2}, {0.9891, 3}, {0.9995, 4}, {1.0, 4}})
        EXPECT_EQ(SigilTierOf(DEFAULT_SIGIL_TIERS, draw), tier) << draw;
}

} // namespace
} // namespace ostras::server
