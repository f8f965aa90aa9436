#include "server/items/ItemPaths.h"

#include <ostream>

#include <gtest/gtest.h>

#include "server/store/Settlements.h"
#include "tests/server/ServerHarness.h"

namespace ostras {

void PrintTo(const PassEntry& pass, std::ostream* out) {
    *out << pass.passId << " until " << pass.expiresAtUnix;
}

namespace server {
namespace {

constexpr int64_t DAY = 24 * 60 * 60;

class MonthlyPasses : public ServerHarness {
protected:
    /// Time on a pass, bought `secondsAgo` before the test's now.
    void Give(const Device& player, std::string_view passId, int64_t secondsAgo, int64_t seconds,
              std::string_view settlement = {}) {
        Store::Transaction transaction = server->GetStore().Begin();
        const DateTime at = DateTime::FromUnixSeconds(now.UnixSeconds() - secondsAgo);
        if (!settlement.empty()) settlements::Open(transaction.Db(), player.uid, settlement, at);
        AddPassTime(transaction.Db(), player.uid, passId, seconds, settlement, at);
        transaction.Commit();
    }

    std::vector<PassEntry> Passes(const Device& player) {
        Response reply = Get("/shop/passes", player.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        PassListResponse read = Read<PassListResponse>(reply);
        EXPECT_TRUE(read.passes) << "the list is always there, empty or not";
        return read.passes.value_or(std::vector<PassEntry>{});
    }

    int64_t In(int64_t days) const { return now.UnixSeconds() + days * DAY; }
};

TEST_F(MonthlyPasses, ListOnlyThePlayersPassesThatStillRunEachWithItsEnd) {
    Device player = NewPlayer();
    Device other = NewPlayer("device-b");
    EXPECT_TRUE(Passes(player).empty());

    // Bought again while it ran, the second month followed on from the first one's end.
    Give(player, "gacha_monthly_pass", 40 * DAY, 30 * DAY);
    Give(player, "gacha_monthly_pass", 30 * DAY, 30 * DAY);
    // Bought again after it had run out, it started afresh.
    Give(player, "blessing_monthly_pass", 40 * DAY, 30 * DAY);
    Give(player, "blessing_monthly_pass", 5 * DAY, 30 * DAY);
    EXPECT_EQ(Passes(player),
              (std::vector<PassEntry>{{"blessing_monthly_pass", In(25)}, {"gacha_monthly_pass", In(20)}}));

    // A pass that runs out this very second is gone; one that has a second left is not.
    Give(other, "blessing_monthly_pass", 1, 1);
    Give(other, "gacha_monthly_pass", 1, 2);
    EXPECT_EQ(Passes(other), (std::vector<PassEntry>{{"gacha_monthly_pass", now.UnixSeconds() + 1}}));
    EXPECT_EQ(Passes(player).size(), 2u) << "nobody else's passes";
}

TEST_F(MonthlyPasses, APassFromASettlementThatWasNeverAppliedGoesWithIt) {
    Device player = NewPlayer();
    Give(player, "gacha_monthly_pass", 0, 30 * DAY, "6f1e7a3c-2b8d-4e5f-9a0b-1c2d3e4f5a6b");
    EXPECT_EQ(Passes(player), (std::vector<PassEntry>{{"gacha_monthly_pass", In(30)}}));
    // Loading before any upload followed the settlement: the purchase never happened.
    Load(player);
    EXPECT_TRUE(Passes(player).empty());

    EXPECT_EQ(Get("/shop/passes").status, 401) << "a player's passes are theirs to ask for";
}

} // namespace
} // namespace server
} // namespace ostras
