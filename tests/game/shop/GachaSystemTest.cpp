/*
 * Runs summons against the local server and checks what the client makes of the replies: pieces in
 * the inventory, the hero's balance, the per-type counters and the bonuses they earn. A test
 * usually sets the wallet with SignIn, loads counters through FromSaveData, summons, and reads the
 * results back. Await turns the callback style of GachaSystem into a plain return value, where
 * nullopt means refused. The hero's wallet and the stored record in partners describe the same
 * money and have to agree before a summon.
 */
#include "game/shop/GachaSystem.h"

#include <memory>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/frame/GameTime.h"
#include "game/items/EquipmentItem.h"
#include "game/items/InventoryManager.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

using Type = GachaSystem::SummonType;

/// The summon against the real local server, with the hero's wallet, the item stock and the equipment inventory.
class Gacha : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        inventory = &Object::Create("Inventory").Add<InventoryManager>();
        gacha = &Object::Create("Gacha").Add<GachaSystem>();
        Step();
    }

    /// A signed-in guest whose hero and stored record hold these diamonds and targeted tickets.
    void SignIn(int64_t diamonds, int64_t tickets = 0) {
        // The amounts go to both sides, the hero with the item stock and the record kept for the
        // server. A test that summons again with another balance writes the record anew.
        SignInGuest();
        HoldWallet(0, diamonds, 0);
        if (tickets > 0) items->AddItem("targeted_gacha", tickets);
        partners->record = fmt::format(
            R"({{"gold":0,"diamond":{},"crystal":0,"itemInventoryData":{{"itemIds":["targeted_gacha"],"quantities":[{}]}}}})",
            diamonds, tickets);
    }

    template <class Result, class Start>
    std::optional<Result> Await(Start start) {
        // Two optionals: the outer one says whether the callback ran, the inner one is its result,
        // empty for a refusal. The final double dereference goes through the pointer and the outer
        // optional and leaves the inner one.
        auto done = std::make_shared<std::optional<std::optional<Result>>>();
        start([done](std::optional<Result> result) { *done = std::move(result); });
        PlayUntil([done] { return done->has_value(); }, 15);
        EXPECT_TRUE(done->has_value()) << "no answer";
        // A wait that ran out also returns nullopt, but only after the expectation above has
        // failed, so it cannot pass for a plain refusal.
        return done->has_value() ? **done : std::nullopt;
    }

    std::optional<GachaSystem::Items> Summon(Type type, int32_t count) {
        return Await<GachaSystem::Items>([&](auto done) { gacha->Summon(type, count, done); });
    }

    // Adds up quantities, because equal pieces share a stack and the number of stacks would come
    // out too low.
    int64_t Pieces() const {
        int64_t pieces = 0;
        for (const auto& stack : inventory->AllStacks()) pieces += stack->quantity;
        return pieces;
    }

    /// A record of one type's counters.
    static GachaSaveData Counters(Type type, int32_t total, int32_t bonusLevel, int32_t repeat = 0) {
        // The four lists run in parallel: the same index in each belongs to one type.
        return {.typeKeys = {type},
                .typeSummons = {total},
                .typeBonusLevels = {bonusLevel},
                .typeRepeatCounters = {repeat}};
    }

    Ref<InventoryManager> inventory;
    Ref<GachaSystem> gacha;
};

TEST_F(Gacha, PaysEachMilestoneThatASummonPassesAndSavesAfterTheGrant) {
    // 600 pays for ten pulls at 60, and 18,000 for the 300 pulls further down.
    SignIn(600 + 18000);
    // 95 and ten more make 105, which passes the milestone at 100 and raises the bonus level from
    // 0 to 1.
    gacha->FromSaveData(Counters(Type::Helmet, 95, 0));
    int bonuses = 0;
    gacha->OnBonusReward.SubscribeForever([&bonuses](const auto&) { ++bonuses; });

    std::optional<GachaSystem::Items> pieces = Summon(Type::Helmet, 10);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 11u) << "ten pulls and the B1 of 100 summons";
    // Bonus pieces come after the pulled ones, so the last element is the milestone's.
    EXPECT_EQ(pieces->back()->grade, (EquipGrade{EquipTier::B, 1}));
    EXPECT_EQ(pieces->back()->slot, EquipSlot::Helmet);
    EXPECT_EQ(hero->stats.diamond, 18000) << "60 a pull, from the server's balance";
    EXPECT_EQ(gacha->GetTotalSummons(Type::Helmet), 105);
    EXPECT_EQ(gacha->GetBonusLevel(Type::Helmet), 1);
    EXPECT_EQ(Pieces(), 11);
    EXPECT_EQ(partners->calls.back(), "SaveAndSync");

    // 195 and 300 more pass 200 and 400 in one reply.
    partners->record = R"({"gold":0,"diamond":18000,"crystal":0})";
    // Starts again from 195 at level 1; 300 more make 495. That passes 200 and 400 but not 700, so
    // two bonuses are paid and 205 summons are missing for the next.
    gacha->FromSaveData(Counters(Type::Helmet, 195, 1));
    pieces = Summon(Type::Helmet, 300);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 302u);
    // The pulls take indexes 0 to 299, so the two bonuses sit at 300 and 301, in the order of
    // their milestones.
    EXPECT_EQ((*pieces)[300]->grade, (EquipGrade{EquipTier::B, 4}));
    EXPECT_EQ((*pieces)[301]->grade, (EquipGrade{EquipTier::A, 1}));
    EXPECT_EQ(gacha->GetBonusLevel(Type::Helmet), 3);
    EXPECT_EQ(gacha->GetSummonsToNextBonus(Type::Helmet), 700 - 495);
    EXPECT_EQ(bonuses, 3);
    EXPECT_EQ(hero->stats.diamond, 0);
}

TEST_F(Gacha, TheRepeatingBonusCountsOnlyPullsAfterLevelNine) {
    // A pull of type All costs 40 here, not 60, and the diamonds cover both summons of ten.
    SignIn(40 * 20);
    // 9,895 total: ten more pass 9,900 and reach level 9 without counting toward the repeat.
    gacha->FromSaveData(Counters(Type::All, 9895, 8));
    std::optional<GachaSystem::Items> pieces = Summon(Type::All, 10);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->back()->grade, (EquipGrade{EquipTier::SS, 1}));
    EXPECT_EQ(gacha->GetBonusLevel(Type::All), 9);
    // The total is 9,905, five past the milestone. Those five do not count for the repeat, or this
    // would read 5,995.
    EXPECT_EQ(gacha->GetSummonsToNextBonus(Type::All), 6000);

    partners->record = R"({"gold":0,"diamond":400,"crystal":0})";
    // 5,995 and ten more make 6,005: the repeat pays once and the 5 left over carry on, which
    // leaves 5,995 to the next.
    gacha->FromSaveData(Counters(Type::All, 15000, 9, 5995));
    pieces = Summon(Type::All, 10);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 11u);
    EXPECT_EQ(pieces->back()->grade, (EquipGrade{EquipTier::SS, 2}));
    EXPECT_EQ(gacha->GetSummonsToNextBonus(Type::All), 6000 - 5);
}

TEST_F(Gacha, BulkSummonsCountForAllWhateverTheTypeAndGroupTheirPieces) {
    // A count of 1 is raised to the bulk minimum of 300, so the wallet must hold 300 times 60; the
    // balance of 0 at the end confirms the charge.
    SignIn(60 * 300);
    std::optional<std::vector<GachaSystem::ResultGroup>> groups =
        Await<std::vector<GachaSystem::ResultGroup>>([&](auto done) { gacha->BulkSummon(Type::Weapon, 1, done); });
    ASSERT_TRUE(groups) << "clamped up to 300 pulls";
    ASSERT_GE(groups->size(), 2u);
    int64_t quantity = 0;
    for (size_t i = 0; i < groups->size(); ++i) {
        // The last two are the bonus pieces, of any slot.
        if (i + 2 < groups->size()) EXPECT_EQ((*groups)[i].item->slot, EquipSlot::Weapon);
        // Groups hold equal pieces with a quantity, so only the sum gives the number of pulls.
        // Passing 100 and 200 adds one bonus piece each.
        quantity += (*groups)[i].quantity;
    }
    EXPECT_EQ(quantity, 302) << "300 pulls and All's first two milestones";
    EXPECT_EQ(gacha->GetTotalSummons(Type::All), 300);
    EXPECT_EQ(gacha->GetTotalSummons(Type::Weapon), 0);
    EXPECT_EQ(gacha->GetBonusLevel(Type::All), 2);
    EXPECT_EQ(Pieces(), 302);
    EXPECT_EQ(hero->stats.diamond, 0);
}

TEST_F(Gacha, TargetedSummonsSpendTheTicketsThatWerePulledAndSave) {
    SignIn(0, 3);
    // Ten are asked for with three tickets and no diamonds. The answer is three pieces, and the
    // client must take away the three pulled, not the ten requested.
    std::optional<GachaSystem::Items> pieces = Await<GachaSystem::Items>(
        [&](auto done) { gacha->TargetedSummon(GachaSystem::TargetedWeaponType::GodslayerScythe, 10, done); });
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 3u) << "the server pulls only the tickets held";
    for (const auto& piece : *pieces) {
        EXPECT_EQ(piece->affinity, WeaponAffinity::Godslayer);
        EXPECT_EQ(piece->weaponType, WeaponType::Scythe);
    }
    EXPECT_EQ(gacha->GetTargetedTicketCount(), 0);
    EXPECT_EQ(gacha->GetTotalSummons(Type::Weapon), 0) << "a targeted summon adds no Weapon summons";
    EXPECT_EQ(Pieces(), 3);
    EXPECT_EQ(partners->calls.back(), "SaveAndSync") << "paid goods are saved";
}

TEST_F(Gacha, GivesTwoFreeSummonsThenNone) {
    SignIn(0);
    gacha->FromSaveData(GachaSaveData{});
    EXPECT_EQ(gacha->FreeSummonsRemaining(), 2) << "an empty day key starts today with none used";
    for (int left : {1, 0}) {
        ASSERT_TRUE(Await<GachaSystem::Items>([&](auto done) { gacha->FreeSummon(done); }));
        EXPECT_EQ(gacha->FreeSummonsRemaining(), left);
    }
    EXPECT_FALSE(Await<GachaSystem::Items>([&](auto done) { gacha->FreeSummon(done); }));
    EXPECT_FALSE(gacha->HasFreeSummon());
    // Free pulls count toward All like paid ones.
    EXPECT_EQ(gacha->GetTotalSummons(Type::All), 2 * SummonOdds::FREE_SUMMON_PULLS);

    // Five is above the daily two and is stored as 2, so the remaining count cannot turn negative.
    gacha->SetFreeUsedFromServer(5);
    EXPECT_EQ(gacha->ToSaveData().freeSummonsUsed, 2);
    // A new day is told once, though its listener reads the count, which checks the day again.
    auto told = std::make_shared<int>(0);
    // The listener asks for the free summons again while the event is being raised. The new day
    // has to be noted before the listeners are told, or each check would raise the event once
    // more.
    gacha->OnFreeSummonsChanged.SubscribeForever([this, told] {
        ++*told;
        gacha->HasFreeSummon();
    });
    gacha->FromSaveData(GachaSaveData{.freeSummonDateKey = "2026-03-01", .freeSummonsUsed = 2});
    EXPECT_EQ(*told, 1);
    // The old day key gives a fresh count at first. Playing on leaves time for the server's count,
    // which includes the two used above, to arrive and bring the rest back to 0.
    Play(1.0);
    EXPECT_EQ(gacha->FreeSummonsRemaining(), 0) << "yesterday's two were taken back by the server's count";
}

TEST_F(Gacha, AnswersNothingWhenItCannotSummon) {
    // Not signed in.
    EXPECT_FALSE(Summon(Type::All, 1));
    EXPECT_TRUE(logged.Contains("[Gacha] Not logged in — cannot summon."));
    // One pull costs 40, so 39 is the highest balance that must fail. The refusal has to leave
    // both the diamonds and the counters alone.
    SignIn(39);
    EXPECT_FALSE(Summon(Type::All, 1)) << "one diamond short";
    EXPECT_TRUE(logged.Contains("[Gacha] Summon failed:"));
    EXPECT_EQ(hero->stats.diamond, 39);
    EXPECT_EQ(gacha->GetTotalSummons(Type::All), 0);

    // One at a time.
    partners->record = R"({"gold":0,"diamond":400,"crystal":0})";
    // The first summon is left unanswered on purpose. While it is under way a second gets nullopt,
    // and the wait at the end lets the first finish before the fixture goes.
    gacha->Summon(Type::All, 1, [](auto) {});
    EXPECT_TRUE(gacha->IsSpending());
    EXPECT_FALSE(Summon(Type::All, 1));
    PlayUntil([this] { return !gacha->IsSpending(); }, 15);
}

TEST_F(Gacha, LevelsRiseWithExperienceAndPassesAndNeverFall) {
    // At level 11 no experience is missing for a next level, so any level above 11 comes from
    // passes.
    gacha->FromSaveData(GachaSaveData{.summonLevel = 11, .summonExp = 60000});
    EXPECT_EQ(gacha->SummonLevel(), 11);
    EXPECT_EQ(gacha->ExpToNextLevel(), 0);
    EXPECT_TRUE(gacha->ApplyPassItem("gacha_lifetime_pass"));
    EXPECT_FALSE(gacha->ApplyPassItem("gacha_lifetime_pass")) << "held already";
    // The monthly pass is not taken in this way; it counts through its expiry time.
    EXPECT_FALSE(gacha->ApplyPassItem("gacha_monthly_pass"));
    // Each running pass adds one level: 11 plus the lifetime pass plus the monthly one is 13. With
    // the expiry in the past, or at 0 for none, only the lifetime pass counts.
    gacha->SetMonthlyPassExpiry(DateTime::FromCalendar(2026, 4, 1)->UnixSeconds());
    EXPECT_EQ(gacha->SummonLevel(), 13);
    EXPECT_EQ(gacha->BuffBonus(), 2);
    gacha->SetMonthlyPassExpiry(DateTime::FromCalendar(2026, 3, 1)->UnixSeconds());
    EXPECT_EQ(gacha->BuffBonus(), 1) << "a pass that ran out yesterday";
    gacha->SetMonthlyPassExpiry(0);
    EXPECT_EQ(gacha->SummonLevel(), 12);

    // The stock hands the lifetime pass on.
    gacha->FromSaveData(GachaSaveData{.summonLevel = 3, .summonExp = 1600});
    EXPECT_EQ(gacha->ExpToNextLevel(), 3000 - 1600);
    items->AddItem("gacha_lifetime_pass", 1);
    EXPECT_TRUE(gacha->HasLifetimePass());
    EXPECT_EQ(gacha->SummonLevel(), 4);

    // A reply's experience (the server counts 1) never lowers the level a record had.
    SignIn(40);
    ASSERT_TRUE(Summon(Type::All, 1));
    // One experience point alone would mean a lower level. The experience follows the reply down
    // to 1, while the base level keeps the record's 3.
    EXPECT_EQ(gacha->BaseSummonLevel(), 3);
    EXPECT_EQ(gacha->SummonExp(), 1);
}

TEST_F(Gacha, TheRecordRoundTrips) {
    GachaSaveData saved = gacha->ToSaveData();
    ASSERT_EQ(saved.typeKeys.size(), 7u) << "every type, All..Boots";
    EXPECT_EQ(saved.typeKeys.front(), Type::All);
    EXPECT_EQ(saved.typeKeys.back(), Type::Boots);

    // The day key is today's, so the one used free summon is not reset on loading. Type 40 lies
    // outside the enum, and its entries in the parallel lists have to be dropped with it.
    GachaSaveData record{.freeSummonDateKey = GameTime::TodayKey(),
                         .freeSummonsUsed = 1,
                         .summonLevel = 4,
                         .summonExp = 3500,
                         .hasLifetimePass = true,
                         .typeKeys = {Type::Ring, static_cast<Type>(40)},
                         .typeSummons = {420, 9},
                         .typeBonusLevels = {3, 1},
                         .typeRepeatCounters = {0, 0}};
    gacha->FromSaveData(record);
    saved = gacha->ToSaveData();
    EXPECT_EQ(saved.buffBonus, 1) << "worked out again from the passes";
    EXPECT_EQ(gacha->GetTotalSummons(Type::Ring), 420);
    EXPECT_EQ(gacha->GetBonusLevel(Type::Ring), 3);
    EXPECT_EQ(saved.typeKeys.size(), 7u) << "an unknown type is not taken in";
    // The first record cannot equal what is saved, since the save lists all seven types and a
    // computed bonus. Loading the saved form once more has to give back exactly the same.
    gacha->FromSaveData(saved);
    EXPECT_EQ(gacha->ToSaveData(), saved);
}

} // namespace
} // namespace ostras
