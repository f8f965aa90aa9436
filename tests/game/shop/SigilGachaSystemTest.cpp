/*
 * Exercises a summon banner from saved state to paid-out runes: how pins, lock and pity counter
 * are bounded, and how a reply becomes spent tickets and rune shards. A pull that should succeed
 * needs a signed-in guest and tickets in two places, because the client looks at the hero's stock
 * and the server at the stored record. PullAndWait then plays the game until the callback answers,
 * while ApplyResponse is fed replies directly to test the parsing alone. A shared count of state
 * events shows whether a call changed anything.
 */
#include "game/shop/SigilGachaSystem.h"

#include <memory>
#include <numeric>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/items/RuneSystem.h"
#include "rules/items/RuneTable.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

using Result = SigilGachaSystem::SigilPullResult;

/// The rune-shard summon against the real local server, with the item stock and the rune stock it pays into.
class SigilSummon : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        runes = &Object::Create("Runes").Add<RuneSystem>();
        sigil = &Object::Create("Sigil").Add<SigilGachaSystem>();
        // Tests compare this count with a value taken earlier, never with zero, so events raised
        // during setup do no harm.
        sigil->OnSigilStateChanged.SubscribeForever([this] { ++changes; });
        Step();
    }

    /// The hero's stock holds these tickets, and so does the stored record.
    void HoldTickets(int64_t count) {
        // The record is written from the stock after the add, so it carries the total and not the
        // count passed in. With 50 tickets left, HoldTickets(0) adds none and writes 50.
        items->AddItem(std::string(SigilGachaSystem::TICKET_ITEM_ID), count);
        partners->record = fmt::format(R"({{"itemInventoryData":{{"itemIds":["sigil_ticket"],"quantities":[{}]}}}})",
                                       items->GetQuantity(SigilGachaSystem::TICKET_ITEM_ID));
    }

    /// A pull played to its end; none when it called back with nothing, and an unset one when it never called.
    std::optional<std::optional<Result>> PullAndWait(int count) {
        // The callback shares ownership of the answer. If the 30 seconds run out and it fires
        // later, it still writes to living memory instead of a local that is gone.
        auto answer = std::make_shared<std::optional<std::optional<Result>>>();
        sigil->Pull(count, [answer](std::optional<Result> result) { *answer = std::move(result); });
        PlayUntil([answer] { return answer->has_value(); }, 30);
        return *answer;
    }

    /// The Legend units of a type the stock holds: the first unit granted became the rune, the rest its shards.
    int LegendUnits(RuneType type) const {
        // Three units granted leave one rune with 2 shards, which reads as 3 here. Without the
        // added one, a rune just unlocked would look like nothing.
        const RuneInstance* rune = runes->GetRune(RuneTable::Key(type, RuneRarity::Legend));
        return rune ? rune->shards + 1 : 0;
    }

    Ref<RuneSystem> runes;
    Ref<SigilGachaSystem> sigil;
    int changes = 0;
};

std::vector<RuneType> Types(std::initializer_list<int> raw) {
    std::vector<RuneType> types;
    for (int type : raw) types.push_back(static_cast<RuneType>(type));
    return types;
}

TEST_F(SigilSummon, LoadsSavedPinsLockAndPityIntoTheirBounds) {
    struct Case {
        std::vector<int32_t> pins;
        int32_t locked, pity;
        std::vector<RuneType> expectPins;
        RuneType expectLocked;
        int32_t expectPity;
    };
    // In the second row seven pins are cut to six, so 12 is lost and -3 becomes 0. In the third, 0
    // and 99 are dropped, 26 and 13 stay in front, and the defaults 5, 24, 8 and 9 take the four
    // free slots.
    for (const auto& [pins, locked, pity, expectPins, expectLocked, expectPity] : {
             // Duplicates go, and the defaults fill up in their order, skipping what is pinned.
             Case{{5, 5, 24}, 24, 27, Types({5, 24, 8, 9, 6, 7}), RuneType::Vital, 27},
             // A lock that is not pinned falls to the first pin; the pity counter is bounded both ways.
             {{1, 2, 3, 4, 10, 11, 12}, 5, -3, Types({1, 2, 3, 4, 10, 11}), RuneType::CritDamage, 0},
             {{26, 0, 99, 13}, 13, 12000, Types({26, 13, 5, 24, 8, 9}), RuneType::Godslayer, 10000},
         }) {
        sigil->LoadState(pins, locked, pity);
        EXPECT_EQ(sigil->Pinned(), expectPins) << testing::PrintToString(pins);
        EXPECT_EQ(sigil->LockedType(), expectLocked) << testing::PrintToString(pins);
        EXPECT_EQ(sigil->PityCounter(), expectPity) << testing::PrintToString(pins);
    }
    const SigilGachaSaveData saved = sigil->ToSaveData();
    sigil->FromSaveData(std::nullopt);
    EXPECT_EQ(sigil->ToSaveData(), saved) << "no record keeps what is there";
    // Overwrites the state first, so the round trip below cannot pass merely because the old
    // values were still there.
    sigil->LoadState({}, 0, 0);
    sigil->FromSaveData(saved);
    EXPECT_EQ(sigil->ToSaveData(), saved);
    // The restored counter is 10000, a multiple of ten, so a full round of 10 lies ahead. At 27
    // the last round began at 20 and 3 pulls remain.
    EXPECT_EQ(sigil->PullsUntilPity(), 10);
    sigil->LoadState({}, 0, 27);
    EXPECT_EQ(sigil->PullsUntilPity(), 3);
}

TEST_F(SigilSummon, PinsStayDistinctAndTheLockStaysPinned) {
    ASSERT_EQ(sigil->Pinned(), Types({5, 24, 8, 9, 6, 7})) << "the default pins, in order";
    EXPECT_EQ(sigil->LockedType(), RuneType::AttackPower);
    const int before = changes;
    EXPECT_FALSE(sigil->SetPin(3, RuneType::Vital)) << "held by slot 1";
    EXPECT_FALSE(sigil->SetPin(6, RuneType::Bleed));
    EXPECT_FALSE(sigil->SetPin(-1, RuneType::Bleed));
    EXPECT_TRUE(sigil->SetPin(1, RuneType::Vital)) << "the slot already holds it";
    // None of the four calls raises the event, not even the one that returns true, since it leaves
    // the pins as they were.
    EXPECT_EQ(changes, before);

    ASSERT_TRUE(sigil->SetLockedType(RuneType::Defense));
    EXPECT_FALSE(sigil->SetLockedType(RuneType::Bleed)) << "not pinned";
    ASSERT_TRUE(sigil->SetPin(2, RuneType::Bleed)) << "replaces the locked pin";
    EXPECT_EQ(sigil->Pinned(), Types({5, 24, 22, 9, 6, 7}));
    EXPECT_EQ(sigil->LockedType(), RuneType::AttackPower) << "the lock moves to the first pin";
    // One event for the new lock and one for the new pin. The lock moving to the first pin is part
    // of the second change and raises no event of its own.
    EXPECT_EQ(changes, before + 2);
}

TEST_F(SigilSummon, PullsAreRolledByTheServerCappedAndPaidIntoTheRuneStock) {
    SignInGuest();
    HoldTickets(150);
    ASSERT_TRUE(sigil->SetLockedType(RuneType::Defense));
    std::optional<std::optional<Result>> hundred = PullAndWait(500);
    ASSERT_TRUE(hundred.has_value() && hundred->has_value()) << "called back with a result";
    const Result& result = **hundred;
    EXPECT_EQ(result.ticketsSpent, 100) << "500 asked is 100 sent";
    EXPECT_EQ(items->GetQuantity(SigilGachaSystem::TICKET_ITEM_ID), 50);
    EXPECT_EQ(sigil->PityCounter(), 100);
    EXPECT_GE(result.totalShards, 100);
    EXPECT_GE(result.bestPull, 1);
    int stocked = 0;
    // The sum covers only Legend runes of pinned types, so a shard paid to another type or rarity
    // would make it fall short of the total.
    for (RuneType type : sigil->Pinned()) stocked += LegendUnits(type);
    EXPECT_EQ(stocked, result.totalShards) << "every shard is a Legend shard of a pin";
    const int listed = std::accumulate(result.gains.begin(), result.gains.end(), 0,
                                       [](int sum, const auto& gain) { return sum + gain.second; });
    EXPECT_EQ(listed, result.totalShards);
    // From a counter of 0, a hundred pulls pass a multiple of ten 10 times. The check is a lower
    // bound, which leaves room for other pulls that land on the same type.
    EXPECT_GE(LegendUnits(RuneType::Defense), 10) << "every tenth pull goes to the locked type";
    EXPECT_FALSE(sigil->IsPulling());
    EXPECT_NE(std::ranges::find(partners->calls, "SaveAndSync"), partners->calls.end())
        << "the summon is saved once its shards are in";

    // Adds no ticket, but brings the stored record in line with the 50 left in the stock.
    HoldTickets(0);
    std::optional<std::optional<Result>> one = PullAndWait(0);
    ASSERT_TRUE(one.has_value() && one->has_value());
    EXPECT_EQ((*one)->ticketsSpent, 1) << "0 asked is 1 sent";
    EXPECT_EQ(sigil->PityCounter(), 101) << "the server counts the pulls";
}

TEST_F(SigilSummon, RefusalsAndFailuresChangeNothing) {
    // No ticket: answered at once, nothing sent.
    std::optional<std::optional<Result>> none = PullAndWait(10);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());

    // With tickets in stock, the refusal that follows comes from the missing login and not from an
    // empty stock.
    HoldTickets(5);
    std::optional<std::optional<Result>> guest = PullAndWait(10);
    ASSERT_TRUE(guest.has_value());
    EXPECT_FALSE(guest->has_value());
    EXPECT_TRUE(logged.Contains("[SigilGacha] Not logged in — cannot pull."));

    SignInGuest();
    HoldTickets(0);
    // Must come after HoldTickets, which has just written 5 into the record. The client now sees 5
    // tickets and sends the pull, and the server finds none.
    partners->record = R"({"itemInventoryData":{"itemIds":[],"quantities":[]}})";
    std::optional<std::optional<Result>> refused = PullAndWait(10);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->has_value()) << "the stored record holds no ticket";
    EXPECT_TRUE(logged.Contains("[SigilGacha] Pull failed: "));
    EXPECT_TRUE(logged.Contains("No sigil tickets"));
    EXPECT_EQ(items->GetQuantity(SigilGachaSystem::TICKET_ITEM_ID), 5);
    EXPECT_EQ(sigil->PityCounter(), 0);

    const int before = changes;
    // The first reply is well formed but spends no ticket, so it is refused whole: neither its 5
    // shards nor its pity of 4 may arrive.
    for (const char* reply :
         {R"({"ticketsSpent":0,"totalShards":5,"pityCounter":4,"gainTypes":[5],"gainAmounts":[5]})", "not json"}) {
        EXPECT_FALSE(sigil->ApplyResponse(reply).has_value()) << reply;
    }
    EXPECT_EQ(changes, before);
    EXPECT_EQ(LegendUnits(RuneType::AttackPower), 0);
    EXPECT_EQ(items->GetQuantity(SigilGachaSystem::TICKET_ITEM_ID), 5);

    // Parallel lists are read as far as both go; a number that is no rune type is no rune.
    std::optional<Result> applied = sigil->ApplyResponse(
        R"({"ticketsSpent":2,"totalShards":3,"jackpotCount":0,"bestPull":2,"pityCounter":-5,"gainTypes":[5,0,8],"gainAmounts":[2,1]})");
    // The pairs are 5 with 2 and 0 with 1, and the 8 has no amount. Type 0 is dropped, which
    // leaves 2 AttackPower. The tickets go from 5 to 3, and the pity of -5 is raised to 0.
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->gains, (std::map<RuneType, int32_t>{{RuneType::AttackPower, 2}}));
    EXPECT_EQ(LegendUnits(RuneType::AttackPower), 2);
    EXPECT_EQ(items->GetQuantity(SigilGachaSystem::TICKET_ITEM_ID), 3);
    EXPECT_EQ(sigil->PityCounter(), 0);
}

TEST_F(SigilSummon, ATableThatDoesNotSumToOneIsReportedWhenTheServiceStarts) {
    EXPECT_EQ(logged.Count(log::Level::Error), 0) << "the default table sums to 1";
    struct Case {
        std::vector<SigilPullTier> tiers;
        const char* error;
    };
    for (const auto& [tiers, error] :
         {Case{{}, "[SigilGacha] No pull tiers configured — the banner cannot roll."},
          {{{.probability = 0.5f}, {.probability = 0.4f, .shards = 2}},
           "[SigilGacha] Tier probabilities sum to 0.9000, not 1. Fix the table — the odds shown to players will not "
           "match the rolls."}}) {
        logged.Clear();
        Object& object = Object::Create("Banner");
        // Kept inactive so that the service does not start before its tiers are set; the table is
        // checked at the start.
        object.SetActive(false);
        auto& banner = object.Add<SigilGachaSystem>();
        banner.tiers = tiers;
        // The running service has to go and the instance be cleared first, or the new banner would
        // count as a second service and be removed.
        Destroy(*sigil);
        SigilGachaSystem::Instance.Reset();
        object.SetActive(true);
        EXPECT_TRUE(logged.Contains(error)) << error;
        // The next round destroys whatever this points to, and the check after the loop compares
        // it with the instance.
        sigil = banner;
    }
    Object& second = Object::Create("Second");
    second.Add<SigilGachaSystem>();
    EXPECT_EQ(SigilGachaSystem::Instance.Get(), sigil.Get()) << "a second service goes";
}

} // namespace
} // namespace ostras
