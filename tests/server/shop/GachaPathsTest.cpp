/*
 * Checks summons from the request to the reply: what they cost, what they refuse, how free and
 * targeted pulls are limited, and whether the rolls match the odds shown. A test first uploads a
 * record, since diamonds, tickets and the lifetime pass are read from it, and then posts summons,
 * each under a fresh settlement id. Experience is kept by the server and grows from summon to
 * summon. Replies hold parallel lists, where one index describes one piece, or one group of alike
 * pieces in a grouped reply.
 */
#include "server/shop/GachaPaths.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/Settlement.h"
#include "rules/shop/SummonOdds.h"
#include "rules/shop/SummonRecords.h"
#include "server/items/ItemPaths.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class GachaServer : public ServerHarness {
protected:
    /// Uploads a record with these diamonds and stock.
    void Stored(const Device& device, int64_t diamonds, ItemInventorySaveData stock = {}) {
        // Gold and crystal get fixed amounts that differ from each other, so a reply that mixes up
        // the currencies or charges the wrong one is noticed.
        PlayerSaveData record;
        record.gold = 77;
        record.diamond = diamonds;
        record.crystal = 5;
        // The default stock is empty, so an upload without stock leaves the player no tickets.
        record.itemInventoryData = std::move(stock);
        ASSERT_EQ(Save(device, *json::Write(record)).status, 200);
    }

    // Every call draws a new settlement id, so two equal requests count as two summons. The raw
    // response is returned for tests that expect a refusal.
    Response Summon(const Device& device, const SummonRequest& request) {
        return Post("/gacha/summon", *json::Write(request), device.idToken,
                    {{SETTLEMENT_HEADER, Guid::NewV4(ids).ToString()}});
    }

    // For summons that must succeed. It returns a value, so it can use EXPECT but not ASSERT, and
    // reads the body even after a wrong status.
    SummonResponse Summoned(const Device& device, const SummonRequest& request) {
        Response reply = Summon(device, request);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<SummonResponse>(reply);
    }

    // A fixed seed gives the same ids on each run, while successive draws within a test differ.
    Random ids{5};
};

TEST_F(GachaServer, ChargesTheStoredDiamondsAndCountsExperienceFromItsRows) {
    Device player = NewPlayer();
    Stored(player, 1000);
    SummonResponse rolled = Summoned(player, {.summonType = "Helmet", .count = 10});
    EXPECT_EQ(rolled.currency, "Diamond");
    EXPECT_EQ(rolled.count, 10);
    // Ten pulls at 60 cost 600, and 1,000 less 600 is 400.
    EXPECT_EQ(rolled.diamond, 400) << "60 a pull for one slot";
    EXPECT_EQ(rolled.gold, 77);
    EXPECT_EQ(rolled.crystal, 5);
    EXPECT_EQ(rolled.summonExp, 10);
    ASSERT_EQ(rolled.slots.size(), 10u);
    for (size_t i = 0; i < rolled.slots.size(); ++i) {
        EXPECT_EQ(rolled.slots[i], static_cast<int32_t>(EquipSlot::Helmet)) << "Helmet is slot 1, type 2";
        EXPECT_EQ(rolled.weaponTypes[i], static_cast<int32_t>(WeaponType::Sword));
        EXPECT_LE(rolled.tiers[i], static_cast<int32_t>(EquipTier::A)) << "level 1 rolls no S";
    }

    // The record still holds its 1,000 until an upload says otherwise; the experience is the server's own.
    rolled = Summoned(player, {.summonType = "All", .count = 25});
    EXPECT_EQ(rolled.diamond, 0) << "40 a pull for All";
    // The 10 pulls before and these 25 add up, though no upload came between them.
    EXPECT_EQ(rolled.summonExp, 35);
    // One pull more than the balance covers: 26 at 40 are 1,040 against 1,000.
    Response refused = Summon(player, {.summonType = "All", .count = 26});
    EXPECT_EQ(refused.status, 400) << refused.body;
    EXPECT_NE(refused.body.find("Not enough diamonds"), std::string::npos);
}

TEST_F(GachaServer, RefusesWhatNoSummonIs) {
    Device player = NewPlayer();
    // Plenty of diamonds and tickets, so that no case is refused for want of them: even 10,001
    // pulls at 40 cost only 400,040.
    Stored(player, 10'000'000, {.itemIds = {"targeted_gacha"}, .quantities = {50}});
    struct Case {
        SummonRequest request;
        const char* why;
    };
    for (const auto& [request, why] : {
             Case{{.summonType = "Divine", .count = 1}, "no such type"},
             Case{{.summonType = "All", .count = 0}, "no pull"},
             Case{{.summonType = "All", .count = 10001}, "past the largest summon"},
             Case{{.summonType = "Weapon", .count = 299, .grouped = true}, "a bulk summon under 300"},
             Case{{.summonType = "Targeted", .count = 3, .targetedType = 5}, "the Divine scythe does not exist"},
             Case{{.summonType = "Targeted", .count = 3, .targetedType = -1}, "no such target"},
         })
        EXPECT_EQ(Summon(player, request).status, 400) << why;
    // Outside a settlement nothing is rolled.
    EXPECT_NE(Post("/gacha/summon", R"({"summonType":"All","count":1})", player.idToken).status, 200);
}

TEST_F(GachaServer, GivesTwoFreeSummonsAGameDay) {
    SignInReply guest = Guest();
    Device player{.idToken = guest.idToken, .deviceId = "device-a"};
    ASSERT_EQ(Login(player).status, 200);
    // Moves the clock and then renews the ID token. Both calls present the guest's first refresh
    // token, so it has to stay good after one use.
    auto later = [&](double seconds) {
        Advance(seconds);
        player.idToken =
            Read<SignInReply>(Post("/identity/refresh", *json::Write(RefreshRequest{guest.refreshToken}))).idToken;
    };
    // With no diamonds stored, a free summon that charged anything could not succeed.
    Stored(player, 0);
    EXPECT_EQ(Read<FreeStateResponse>(Get("/gacha/free-state", player.idToken)).used, 0);
    for (int32_t used = 1; used <= 2; ++used) {
        SummonResponse rolled = Summoned(player, {.summonType = "Free"});
        EXPECT_EQ(rolled.freeUsed, used);
        EXPECT_EQ(rolled.slots.size(), static_cast<size_t>(SummonOdds::FREE_SUMMON_PULLS))
            << "a free summon is thirty pulls";
        EXPECT_EQ(rolled.currency, "") << "nothing was paid";
        EXPECT_EQ(rolled.diamond, 0);
    }
    // The third summon of the day is refused, and the refusal must not raise the count read next.
    EXPECT_EQ(Summon(player, {.summonType = "Free"}).status, 409);
    EXPECT_EQ(Read<FreeStateResponse>(Get("/gacha/free-state", player.idToken)).used, 2);

    // The game day turns at 09:00 UTC; the harness starts at 10:00.
    later(22 * 3600.0);
    EXPECT_EQ(Read<FreeStateResponse>(Get("/gacha/free-state", player.idToken)).used, 2) << "08:00, the same day";
    // This reaches 09:00 exactly, which already belongs to the new game day.
    later(3600.0);
    EXPECT_EQ(Read<FreeStateResponse>(Get("/gacha/free-state", player.idToken)).used, 0);
    EXPECT_EQ(Summoned(player, {.summonType = "Free"}).freeUsed, 1);
}

TEST_F(GachaServer, TargetedPullsAreCappedByTheTicketsHeldAndHitTheirAim) {
    Device player = NewPlayer();
    Stored(player, 0, {.itemIds = {"targeted_gacha"}, .quantities = {3}});
    SummonResponse rolled = Summoned(player, {.summonType = "Targeted", .count = 10, .targetedType = 1});
    // Ten pulls were asked for and three tickets are held, so the request is cut to three instead
    // of being refused.
    EXPECT_EQ(rolled.count, 3);
    ASSERT_EQ(rolled.slots.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rolled.slots[i], static_cast<int32_t>(EquipSlot::Weapon));
        EXPECT_EQ(rolled.affinities[i], static_cast<int32_t>(WeaponAffinity::Divine));
        EXPECT_EQ(rolled.weaponTypes[i], static_cast<int32_t>(WeaponType::Staff));
    }
    // Holding no ticket is a refusal, not a summon cut down to zero pulls.
    Stored(player, 0);
    EXPECT_EQ(Summon(player, {.summonType = "Targeted", .count = 1, .targetedType = 3}).status, 400)
        << "no tickets, no pull";
}

TEST_F(GachaServer, BulkRepliesGroupEveryPull) {
    Device player = NewPlayer();
    // Exactly the price: 300 pulls at 40 are 12,000, which leaves 0.
    Stored(player, 12000);
    SummonResponse rolled = Summoned(player, {.summonType = "All", .count = 300, .grouped = true});
    EXPECT_EQ(rolled.count, 300);
    EXPECT_EQ(rolled.diamond, 0);
    // The loops below pair counts with the other lists by index, so the lengths must agree first.
    ASSERT_EQ(rolled.counts.size(), rolled.slots.size());
    int32_t pieces = 0;
    for (int32_t count : rolled.counts) pieces += count;
    EXPECT_EQ(pieces, 300);
    EXPECT_LT(rolled.slots.size(), 300u) << "alike pieces come as one line";
    for (size_t i = 0; i < rolled.slots.size(); ++i)
        if (rolled.affinities[i] == static_cast<int32_t>(WeaponAffinity::Divine))
            EXPECT_NE(rolled.weaponTypes[i], static_cast<int32_t>(WeaponType::Scythe)) << "no Divine scythe";
}

/// Pearson's chi-square of the tiers seen against the odds shown at a level. Tiers expected fewer than five times
/// are pooled into one bin; a tier the table never gives must never come.
double ChiSquare(const std::array<int64_t, SummonOdds::TIERS>& seen, int64_t pulls, int32_t level) {
    double chiSquare = 0;
    double pooledExpected = 0;
    int64_t pooledSeen = 0;
    for (int32_t tier = 0; tier < SummonOdds::TIERS; ++tier) {
        // The table gives percentages: 2 % of 10,000 pulls is an expected 200, and 0.04 % is 4,
        // which goes into the pool.
        const double expected = SummonOdds::TierPercent(level, tier) / 100.0 * static_cast<double>(pulls);
        const auto count = static_cast<double>(seen[static_cast<size_t>(tier)]);
        // Tested before the pool, because zero is also below five and a forbidden tier would
        // otherwise be blended in with the rare ones.
        if (expected == 0) {
            EXPECT_EQ(count, 0) << "tier " << tier << " at level " << level;
        } else if (expected < 5) {
            pooledExpected += expected;
            pooledSeen += seen[static_cast<size_t>(tier)];
        } else {
            chiSquare += (count - expected) * (count - expected) / expected;
        }
    }
    // Skipped when nothing was pooled, which would divide by zero.
    if (pooledExpected > 0) {
        const double apart = static_cast<double>(pooledSeen) - pooledExpected;
        chiSquare += apart * apart / pooledExpected;
    }
    return chiSquare;
}

/// The level comes from the rows and the passes the server knows, and the seeded rolls keep to the published odds
/// of that level, round after round as the experience climbs through rows that differ.
TEST_F(GachaServer, RollsAreTrueToTheOddsShownAtThePlayersLevel) {
    Device player = NewPlayer();
    // Rolls 10,000 pulls at the player's present level and compares them with the odds of the
    // level passed in. Each call also adds 10,000 experience, so the order of the calls decides
    // the levels.
    auto round = [&](int32_t level) {
        SummonResponse rolled = Summoned(player, {.summonType = "All", .count = 10000, .grouped = true});
        std::array<int64_t, SummonOdds::TIERS> seen{};
        int64_t grades = 0;
        for (size_t i = 0; i < rolled.tiers.size(); ++i) {
            // A line stands for several alike pieces, so it is weighted by its count.
            seen[static_cast<size_t>(rolled.tiers[i])] += rolled.counts[i];
            if (rolled.subLevels[i] == 1) grades += rolled.counts[i];
        }
        // The 99.9th percentile of chi-square with at most five degrees of freedom is 20.5.
        EXPECT_LT(ChiSquare(seen, rolled.count, level), 20.5) << "at level " << level;
        // The standard deviation of this share over 10,000 pulls is about 0.005, so 0.02 allows
        // about four of them.
        EXPECT_NEAR(static_cast<double>(grades) / rolled.count, 0.40, 0.02) << "grade level 1 is 40 %";
    };
    // Pays for six rounds of 10,000 pulls at 40 diamonds with a single upload.
    Stored(player, 40 * 60000);
    // Each round adds 10,000 experience: 0, 10,000, ... reach base levels 1, 6, 7, 9, 9 and 10.
    for (int32_t level : {1, 6, 7, 9, 9, 10}) round(level);

    // 60,000 experience is base level 11; the lifetime pass in the record and a running monthly pass make 13.
    {
        Store::Transaction transaction = server->GetStore().Begin();
        AddPassTime(transaction.Db(), player.uid, "gacha_monthly_pass", 30 * 86400, {}, now);
        transaction.Commit();
    }
    // Comes after the six rounds, as the lifetime pass would have raised their levels. The new
    // balance of 400,000 pays for exactly one more round.
    Stored(player, 40 * 10000, {.itemIds = {"gacha_lifetime_pass"}, .quantities = {1}});
    round(13);
}

} // namespace
} // namespace ostras::server
